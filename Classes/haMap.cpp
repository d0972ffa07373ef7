/*
 * Fills the board's cells from a content record, carries the acting being's reach and targets from
 * one board to another, and counts how long one being holds the flag. Init gives the cells the
 * coordinates and kinds the other methods read, so it comes first.
 */
#include "haMap.h"

#include "core/Log.h"
#include "haBeing.h"
#include "haResourceManager.h"
#include "haSettingsManager.h"

haMap::haMap() {
    for (auto& column : positions)
        for (haPosition& position : column) position.map = this;
}

void haMap::CopyTurnLists(const haMap& other) {
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y) positions[x][y].moveable = other.positions[x][y].moveable;
    // The other board's lists point at its own cells, so each pointer is exchanged for this
    // board's cell at the same coordinates; copied unchanged, it would still lead to the other
    // board.
    auto same = [this](const haPosition* position) { return &positions[position->x][position->y]; };
    moveableCount = other.moveableCount;
    for (int i = 0; i < moveableCount; ++i) moveablePositions[i] = same(other.moveablePositions[i]);
    for (int slot = 0; slot < 2; ++slot) {
        targetCount[slot] = other.targetCount[slot];
        for (int i = 0; i < targetCount[slot]; ++i) targetPositions[slot][i] = same(other.targetPositions[slot][i]);
    }
}

void haMap::Init(const Info* record) {
    if (!record) {
        eng::Log::error("the battle map is not in the content; the board has no kinds of positions");
        return;
    }
    const haResourceManager* content = haResourceManager::Instance();
    for (int x = 0; x < kColumns; ++x) {
        for (int y = 0; y < kRows; ++y) {
            haPosition& position = positions[x][y];
            // Nine rows to a column: cell (2, 3) is read from index 2 * 9 + 3 = 21.
            int kind = record->cells[x * kRows + y];
            position.info = content->GetPositionInfo(kind);
            if (!position.info) {
                eng::Log::error("map %d names position kind %d at (%d,%d), which the content lacks; it is plain",
                                record->id, kind, x, y);
                position.info = content->GetPositionInfo(haResourceManager::kPlainPosition);
            }
            position.x = x;
            position.y = y;
            position.map = this;
        }
    }
    moveableCount = 0;
    flagPosition = nullptr;
    badCells = 0;
}

// Remembers a flag once found, until Init; on a map without one, each call walks the whole board
// again.
haPosition* haMap::GetFlagPosition() {
    if (flagPosition) return flagPosition;
    for (auto& column : positions) {
        for (haPosition& position : column) {
            if (position.info && position.info->type == haPosition::Type::Flag) {
                flagPosition = &position;
                return flagPosition;
            }
        }
    }
    return nullptr;
}

void haMap::UpdateCaptureFlag() {
    if (haSettingsManager::Instance()->gameMode != haSettingsManager::Mode::CaptureFlag) return;
    haPosition* flag = GetFlagPosition();
    const haBeing* holder = flag ? flag->GetBeing() : nullptr;
    if (!IsAlive(holder)) {
        flagHolder = -1;
        captureCounter = 0;
    } else if (holder->runtimeId == flagHolder) {
        ++captureCounter;
    } else {
        // A new holder starts at 0, so the same living being found by three calls in a row gives
        // 0, 1, 2; an empty cell or a dead holder starts the count over.
        flagHolder = holder->runtimeId;
        captureCounter = 0;
    }
}
