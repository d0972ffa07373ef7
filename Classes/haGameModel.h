#pragma once
#include <cstdint>

#include "haMap.h"
#include "haPlayer.h"
#include "haQueue.h"
#include "haSingleton.h"

// The whole rules state of one battle. The live model is the single instance; any number of
// plain copies (the computer opponent, the history) behave the same but have no listeners.
class haGameModel : public haSingleton<haGameModel> {
public:
    static constexpr int kBeings = 3 * haPlayer::kSlots;

    // Builds the battle from the match settings and the content.
    haGameModel();
    haGameModel(const haGameModel& source);
    // Copies the battle; the destination's positions and beings keep their listeners.
    haGameModel& operator=(const haGameModel& source);

    // By runtime id, valid or not; null for an id no being has. Ids follow the slots, so the
    // slot is tried first, inline: the search looks beings up at every node.
    haBeing* GetBeing(int runtimeId) {
        if (runtimeId >= 0 && runtimeId < kBeings) {
            haPlayer& army = runtimeId < haPlayer::kSlots       ? humans
                             : runtimeId < 2 * haPlayer::kSlots ? afoul
                                                                : summoned;
            haBeing& guess = army.beings[runtimeId % haPlayer::kSlots];
            if (guess.runtimeId == runtimeId) return &guess;
        }
        return FindBeing(runtimeId);
    }
    // Whether this is the live model. Never creates it: a model under construction is not yet live.
    bool IsRoot() const;

    // The nearest living being of the other side; null when none is left.
    haBeing* GetNearestEnemy(haBeing* being);
    // The moveable position not held by a living being nearest to `enemy`.
    haPosition* GetNearestPosition(haBeing* being, haBeing* enemy);
    // The moveable position not held by a living being farthest from `enemy`; the first of
    // equals wins.
    haPosition* GetFarthestPosition(haBeing* enemy);
    // The first moveable position with no living neighbour other than `being` itself.
    haPosition* GetFreePosition(haBeing* being);

    // Each in a union of its own, so a copy can leave them unbuilt: it writes every byte of them
    // at once, and building them first would cost several times that write.
    union { haMap map; };
    union { haPlayer humans; };
    union { haPlayer afoul; };
    union { haPlayer summoned; };
    union { haQueue queue; };
    // Where the battle's rules draw from: its seed, drawn once when it begins, and the number of
    // the turn it is in (1 for the first), which a take-back and a resume bring back with the rest.
    uint64_t seed = 0;
    int turn = 0;

private:
    // A copy into a new model drops the listeners and the queue's removed-cursor flag; an
    // assignment keeps the destination's listeners and takes the source's flag.
    enum class Into { NewModel, ExistingModel };
    void CopyFlat(const haGameModel& source, Into into);
    // What the live model keeps across an assignment into it.
    struct Listeners {
        haPositionlListener* position[haMap::kCells];
        haPositionHistoryListener* positionHistory[haMap::kCells];
        haBeingListener* being[kBeings];
        haBeingHistoryListener* beingHistory[kBeings];
    };
    void TakeListeners(Listeners& kept) const;
    void GiveListeners(const Listeners& kept);
    void DropListeners();
    // Selection, shadows, the abilities' listeners and the marks of reach and targets: the
    // board's, not the rules'.
    void ClearBoardState();
    haBeing* FindBeing(int runtimeId);
    // The free moveable position whose squared distance to `enemy` is `better` than every other's
    // and than `bound`.
    template <typename Better>
    haPosition* FreePositionBy(haBeing* enemy, int bound, Better better);
    void PlaceArmy(haPlayer& army, const int* beingIds, int kingId, int homeRow);
    void AssignRuntimeIds();
};
