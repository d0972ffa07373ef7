/*
 * Finds a way over the board by repeatedly closing the opened cell with the lowest total and
 * opening its free neighbours. Costs and parents are kept per cell, and the path is read back from
 * the parents at the end. A search overwrites the previous one's results.
 */
#include "haPathManager.h"

#include "haBeing.h"

thread_local haPathManager* haPathManager::threadFinder = nullptr;

void haPathManager::ClearLists() {
    openedCount = 0;
    closedCount = 0;
    pathCount = 0;
}

void haPathManager::AddToOpened(haPosition* position, const haPosition* goal, haPosition* from) {
    if (openedCount >= haMap::kCells) return;
    bool straight = from->x == position->x || from->y == position->y;
    const int cell = Cell(position);
    cost[cell] = cost[Cell(from)] + (straight ? 1.0f : 2.0f);
    // The squared distance outweighs the cost (three cells straight ahead: cost 3, estimate 9), so
    // the search heads for the goal and its path need not be the cheapest.
    total[cell] = cost[cell] + static_cast<float>(SquaredDistance(position, goal));
    parent[cell] = from;
    opened[openedCount++] = position;
}

void haPathManager::FindPath(haMap& map, haPosition* start, haPosition* goal) {
    ClearLists();
    if (!start || !goal) return;
    // In the opened or the closed list: a cell taken from the opened list is closed before the
    // next neighbour is looked at, so one mark per cell answers both without scanning them.
    bool listed[haMap::kColumns][haMap::kRows] = {};
    listed[start->x][start->y] = true;
    haPosition* current = start;
    cost[Cell(start)] = 0.0f;
    total[Cell(start)] = static_cast<float>(SquaredDistance(start, goal));
    parent[Cell(start)] = nullptr;

    while (closedCount < haMap::kCells) {
        closed[closedCount++] = current;
        if (current == goal) break;

        for (const auto& step : haMap::kNeighbourSteps) {
            haPosition* neighbour = map.GetPosition(current->x + step[0], current->y + step[1]);
            if (!neighbour || listed[neighbour->x][neighbour->y]) continue;
            // A living being blocks its cell, except on the goal, so a path can lead to a being.
            if (neighbour->TopBeingAlive() && neighbour != goal) continue;
            const int openedBefore = openedCount;
            AddToOpened(neighbour, goal, current);
            // AddToOpened drops a cell when the list is full; only one really added is marked.
            listed[neighbour->x][neighbour->y] = openedCount > openedBefore;
        }

        int chosen = -1;
        float bestTotal = haMap::kSearchBound;
        for (int i = 0; i < openedCount; ++i) {
            if (total[Cell(opened[i])] < bestTotal) {
                bestTotal = total[Cell(opened[i])];
                chosen = i;
            }
        }
        // Nothing is left to open, so the goal is out of reach and the path leads to the last
        // closed cell.
        if (chosen < 0) break;
        current = opened[chosen];
        // Shifting keeps the order of opening, which decides between equal totals; moving the last
        // entry here would change paths.
        for (int i = chosen + 1; i < openedCount; ++i) opened[i - 1] = opened[i];
        --openedCount;
    }

    for (haPosition* step = current; step && pathCount < haMap::kCells; step = parent[Cell(step)])
        path[pathCount++] = step;
}
