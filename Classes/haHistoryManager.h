#pragma once
#include <vector>

#include "haAbilityControllerHistoryListener.h"
#include "haBeingHistoryListener.h"
#include "haGameModel.h"
#include "haPositionHistoryListener.h"
#include "haSingleton.h"

class haHistoryListener;

// Lets a person take back their last turn. Keeps the live model as it was when each of the
// last two person's turns began, and a log of the visible changes since the older one, so a
// rollback restores the older model and walks the board's pictures back without a rebuild.
class haHistoryManager : public haSingleton<haHistoryManager>,
                         public haBeingHistoryListener,
                         public haPositionHistoryListener,
                         public haAbilityControllerHistoryListener {
public:
    struct Event {
        enum Type { Push = 0, Trap = 1, Valid = 2, Dead = 3, Transform = 4 };
        int type;
        // The runtime id, or the trap's ability for a trap event.
        int a;
        // The trap's cell; -1 otherwise.
        int b;
        int c;
        bool flag;
    };
    static constexpr int MaxLayers = 2;

    haHistoryManager();
    ~haHistoryManager() override;

    // A person's turn begins: the live model becomes the newer snapshot.
    void NewLayer();
    // The battle's first turn start has run: the newer snapshot takes it in, so every snapshot
    // holds a model whose turn start is done.
    void RefreshLayer();
    // Takes back everything since the older snapshot and begins that turn again.
    void RollBack();
    // The board enables its back button while this is above 1.
    int GetLayerCount() const { return layerCount; }
    // The take-back state as a saved battle keeps it: both snapshots and both logs.
    const haGameModel& GetOlderSnapshot() const { return olderSnapshot; }
    const haGameModel& GetNewerSnapshot() const { return newerSnapshot; }
    const std::vector<Event>& GetPreviousEvents() const { return previousEvents; }
    const std::vector<Event>& GetCurrentEvents() const { return currentEvents; }
    // Puts that state back in a resumed battle, so its last turn can still be taken back.
    void RestoreLayers(const haGameModel& older, const haGameModel& newer, std::vector<Event> previous,
                       std::vector<Event> current, int layers);
    void SetListener(haHistoryListener* historyListener) { listener = historyListener; }
    haHistoryListener* GetListener() const { return listener; }

    void OnDead(int id, bool dead) override;
    void OnValid(int id, bool valid) override;
    void OnPush(int id) override;
    void OnTrap(int trapAbility, int x, int y, bool valid) override;
    void OnTransform(int id) override;

private:
    void Record(int type, int a, int b, int c, bool flag);
    // Tells the board how to undo one recorded change, `restored` being the live model.
    void Replay(const Event& event, haGameModel& restored);
    // The being at the cursor starts its turn again, as after a turn switch.
    void RestartTurn(haGameModel& restored);

    std::vector<Event> previousEvents;
    std::vector<Event> currentEvents;
    haGameModel newerSnapshot;
    haGameModel olderSnapshot;
    bool replaying;
    int layerCount;
    haHistoryListener* listener;
};
