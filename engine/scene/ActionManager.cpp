/*
 * Keeps the list of running actions and steps them, while allowing a step to change that list.
 * Removal flags an entry and stops its action; the entry itself is erased only when no update is
 * walking the list, so lookups and counts skip flagged ones. An entry holds a reference to its
 * action but a plain pointer to its node, so a node's actions must be removed before the node is
 * destroyed.
 */
#include "scene/ActionManager.h"

#include <algorithm>

#include "scene/Action.h"
#include "scene/Node.h"

namespace eng {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() = default;

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    // Start values are read here, at the moment of adding, not at the first step.
    action->startWithTarget(target);
    entries_.push_back(Entry{RefPtr<Action>(action), target});
}

template <typename Match>
void ActionManager::stopWhere(Match matches) {
    bool any = false;
    for (Entry& entry : entries_)
        if (!entry.removed && matches(entry)) {
            entry.removed = true;
            entry.action->stop();
            any = true;
        }
    if (any && !updating_) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

void ActionManager::removeAction(Action* action) {
    stopWhere([action](const Entry& entry) { return entry.action.get() == action; });
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    // When several actions on the node share the tag, only the one added first is removed.
    if (Action* action = getActionByTag(tag, target)) removeAction(action);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    stopWhere([target](const Entry& entry) { return entry.target == target; });
}

void ActionManager::removeAllActions() {
    stopWhere([](const Entry&) { return true; });
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& entry : entries_)
        if (!entry.removed && entry.target == target && entry.action->getTag() == tag) return entry.action.get();
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActions(const Node* target) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [target](const Entry& e) {
        return !e.removed && e.target == target;
    }));
}

void ActionManager::update(float dt) {
    // An update called from inside a step must not erase entries, since that would shift the
    // indexes the outer loop is using; only the outermost call cleans up.
    bool outer = !updating_;
    updating_ = true;
    // By index and up to the count at the start: a step may add actions, which moves the
    // entries and must wait for the next update.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].removed) continue;
        Node* target = entries_[i].target;
        if (!target->isRunning() || target->isPaused()) continue;
        // Both held: a step may remove the node from its parent, or stop the action.
        RefPtr<Action> action = entries_[i].action;
        RefPtr<Node> keepTarget(target);
        action->step(dt);
        // The step may have removed this action already, and stopWhere then called its stop; the
        // check avoids stopping it twice.
        if (!entries_[i].removed && action->isDone()) {
            entries_[i].removed = true;
            action->stop();
        }
    }
    if (outer) {
        updating_ = false;
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    }
}

}  // namespace eng
