#pragma once
#include "haPosition.h"

// The 7 x 9 board of a battle, with the lists the turn controller fills for the acting being.
class haMap {
public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 9;
    static constexpr int kCells = kColumns * kRows;
    // Where every search for the nearest or cheapest cell starts: no pair of cells is this far
    // apart (the farthest are 6² + 8² = 100), and a path total of it is never chosen.
    static constexpr int kSearchBound = 130;
    // The eight neighbours of a cell in the order every search visits them: sides first, then
    // corners. It decides which of equally good cells wins, so searches must not reorder it.
    static constexpr int kNeighbourSteps[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

    // One battle map as the content describes it.
    struct Info {
        int number = -1;
        int id = -1;
        // Position-kind id of every cell, at column * 9 + row.
        int cells[kCells] = {};
    };

    haMap();
    // Copied only as part of its whole model.
    haMap(const haMap&) = delete;
    haMap& operator=(const haMap&) = delete;

    void Init(const Info* record);
    // Null off the board. Inline, like the list operations: the search calls them for every cell of every node.
    haPosition* GetPosition(int column, int row) {
        if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return nullptr;
        return &positions[column][row];
    }
    const haPosition* GetPosition(int column, int row) const {
        return const_cast<haMap*>(this)->GetPosition(column, row);
    }
    // No cell marked as reached and the list empty; marking each through SetMoveable would only
    // fill the list that is emptied here.
    void ClearMoveable() {
        for (auto& column : positions)
            for (haPosition& position : column) position.moveable = false;
        moveableCount = 0;
    }
    void ClearTargets(int slot) {
        if (slot == 0 || slot == 1) targetCount[slot] = 0;
    }
    // Whether the cell is in the slot's target list of the acting being.
    bool IsTarget(int slot, const haPosition* position) const {
        if (slot != 0 && slot != 1) return false;
        for (int i = 0; i < targetCount[slot]; ++i)
            if (targetPositions[slot][i] == position) return true;
        return false;
    }
    void AddTargetPoint(int slot, haPosition* position) {
        if ((slot == 0 || slot == 1) && targetCount[slot] < kCells)
            targetPositions[slot][targetCount[slot]++] = position;
    }
    // Takes over the acting being's reach (marks and list) and target lists from `other`,
    // as positions of this map.
    void CopyTurnLists(const haMap& other);
    // The first flag position, column by column; null when the map has none.
    haPosition* GetFlagPosition();
    // Counts the turn starts at which the same living being held the flag.
    void UpdateCaptureFlag();

    haPosition positions[kColumns][kRows];
    int captureCounter = 0;
    int flagHolder = -1;
    int targetCount[2] = {0, 0};
    int moveableCount = 0;
    haRelativePointer<haPosition> flagPosition;
    // Bad cells in force, so that turn starts on a board without any need not look at each cell.
    int badCells = 0;
    // The board's listeners of every cell, at column * 9 + row; only the live model has any.
    haPositionlListener* listeners[kCells] = {};
    haPositionHistoryListener* historyListeners[kCells] = {};
    // Filled for the acting being. A copy of the model starts with both lists empty and leaves
    // out their bytes, so they stay last and may be plain pointers into the map they were filled in.
    haPosition* moveablePositions[kCells] = {};
    haPosition* targetPositions[2][kCells] = {};
    int CellIndex(const haPosition* cell) const { return static_cast<int>(cell - &positions[0][0]); }
};
