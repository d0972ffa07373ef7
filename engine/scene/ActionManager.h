#pragma once
#include <cstddef>
#include <vector>

#include "scene/RefPtr.h"

namespace eng {

class Action;
class Node;

// Steps the actions of every running, unpaused node. Owned by the director; nodes reach it
// through runAction and friends.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();

    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActions(const Node* target) const;

    // Actions added during an update start with the next one.
    void update(float dt);

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target;
        bool removed = false;
    };
    // Stops and flags the live entries that match; they are erased at once unless update is
    // walking the list, which erases them when it is done.
    template <typename Match>
    void stopWhere(Match matches);

    std::vector<Entry> entries_;
    bool updating_ = false;
};

}  // namespace eng
