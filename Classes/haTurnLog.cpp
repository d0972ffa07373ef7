/*
 * Holds two turns, the one being heard and the one before it. BeginTurn moves the first into the
 * second, and Walked and Changed fill the new one until the next BeginTurn. Text is composed only
 * when LastTurn asks for it, so the names come in the language set at that moment.
 */
#include "haTurnLog.h"

#include <cmath>
#include <cstdio>

#include "haLocalizationManager.h"

namespace {

std::string Words(int id) { return haLocalizationManager::Instance()->GetString(id); }

}  // namespace

void haTurnLog::BeginTurn(int actorKind, int firstAbility, int secondAbility) {
    // Before the first turn there is nothing to keep, so last stays empty and HasLastTurn false.
    // The move leaves current unusable until the reset below.
    if (current.actor >= 0) last = std::move(current);
    current = Turn{};
    current.actor = actorKind;
    current.abilities[0] = firstAbility;
    current.abilities[1] = secondAbility;
}

void haTurnLog::Walked() { current.walked = true; }

void haTurnLog::Changed(int beingKind, float delta, bool dead, int abilityId) {
    // A change without a cause has no words to tell it by.
    if (current.actor < 0 || abilityId < 0) return;
    current.changes.push_back({beingKind, delta, dead, abilityId});
}

void haTurnLog::Clear() {
    current = Turn{};
    last = Turn{};
}

std::string haTurnLog::LastTurn() const { return HasLastTurn() ? Describe(last) : Words(kNoTurnString); }

std::string haTurnLog::Group(const Turn& turn, int ability) {
    std::string text = Words(ability) + std::string(":");
    bool first = true;
    for (const Change& change : turn.changes) {
        if (change.ability != ability) continue;
        text += first ? " " : ", ";
        first = false;
        text += Words(change.being);
        // A change of -13.6 prints as -14 and one of 0.3 prints no number, only the name.
        const long rounded = std::lround(change.delta);
        if (rounded != 0) {
            char number[16];
            std::snprintf(number, sizeof number, " %+ld", rounded);
            text += number;
        }
        if (change.dead) text += " " + Words(kFallsString);
    }
    return text;
}

std::string haTurnLog::Describe(const Turn& turn) {
    // The abilities in the order they first changed something, the actor's own first.
    std::vector<int> own;
    std::vector<int> others;
    for (const Change& change : turn.changes) {
        // An ability missing as -1 matches nothing, since Changed drops negative ids.
        const bool isOwn = change.ability == turn.abilities[0] || change.ability == turn.abilities[1];
        std::vector<int>& list = isOwn ? own : others;
        bool listed = false;
        for (int ability : list) listed = listed || ability == change.ability;
        if (!listed) list.push_back(change.ability);
    }
    std::string text = Words(turn.actor);
    if (turn.walked) text += " " + Words(kWalksString);
    // A being that only suffers from others' abilities still counts as waiting.
    if (!turn.walked && own.empty()) text += " " + Words(kWaitsString);
    for (int ability : own) text += ", " + Group(turn, ability);
    for (int ability : others) text += "; " + Group(turn, ability);
    return text;
}
