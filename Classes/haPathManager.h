#pragma once
#include "haMap.h"
#include "haSingleton.h"

// Best-first search over the board for walkers: eight-way steps costing 1 straight and 2
// diagonal, squared distance to the goal as the estimate. One instance serves the live model
// and its copies on a thread (the computer's search has its own); the scratch of every cell
// lives here, not in the model, so a model copy carries none of it.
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
    void AddToOpened(haPosition* position, const haPosition* goal, haPosition* from);
    void ClearLists();
    // What the last search noted for a cell: the cost of the way to it, its cost plus the
    // estimate, and the cell it was reached from.
    float GetCost(const haPosition* position) const { return cost[Cell(position)]; }
    float GetTotal(const haPosition* position) const { return total[Cell(position)]; }
    haPosition* GetParent(const haPosition* position) const { return parent[Cell(position)]; }

    haPosition* opened[haMap::kCells] = {};
    haPosition* closed[haMap::kCells] = {};
    haPosition* path[haMap::kCells] = {};
    int openedCount = 0;
    int closedCount = 0;
    int pathCount = 0;

private:
    static int Cell(const haPosition* position) { return position->x * haMap::kRows + position->y; }

    float cost[haMap::kCells] = {};
    float total[haMap::kCells] = {};
    haPosition* parent[haMap::kCells] = {};
    static thread_local haPathManager* threadFinder;
};
