#pragma once
#include "haMap.h"
#include "haSingleton.h"

// Best-first search over the board for walkers: eight-way steps costing 1 straight and 2
// diagonal, squared distance to the goal as the estimate. One instance serves the live model
// and every copy; its scratch values live in the positions of the map being searched.
class haPathManager : public haSingleton<haPathManager> {
public:
    // This thread's finder: the shared one, unless a search running here set up its own.
    static haPathManager* Instance() { return threadFinder ? threadFinder : haSingleton::Instance(); }
    // Makes `finder` this thread's finder for as long as the scope lasts.
    class Scope {
    public:
        explicit Scope(haPathManager& finder) : previous(threadFinder) { threadFinder = &finder; }
        ~Scope() { threadFinder = previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        haPathManager* previous;
    };

    // Fills `path`: path[0] is where the search ended (the goal when it was reached), the last
    // entry the start. Callers read it and then clear the lists (ClearLists).
    void FindPath(haMap& map, haPosition* start, haPosition* goal);
    bool IsInOpened(const haPosition* position) const;
    bool IsInClosed(const haPosition* position) const;
    void AddToOpened(haPosition* position, const haPosition* goal, haPosition* parent);
    void ClearLists();

    haPosition* opened[haMap::kCells] = {};
    haPosition* closed[haMap::kCells] = {};
    haPosition* path[haMap::kCells] = {};
    int openedCount = 0;
    int closedCount = 0;
    int pathCount = 0;

private:
    static thread_local haPathManager* threadFinder;
};
