/*
 * Turns battle callbacks into strings that a test can compare with an expected sequence. Attach
 * hands the controllers one set of pointers, covering the recorder itself and its nested History
 * object. Each callback formats its arguments through haTest::Args and passes them to Record,
 * which appends to one shared list, so presentation and history events stay in the order they
 * arrived. A test attaches, plays, then reads the list directly or empties it with Take, and
 * detaches with the same set of pointers.
 */
#pragma once
// Records every battle event with its arguments as a readable line, e.g.
// "OnHealthChanged(3,-5,0,201)" (bools as 0/1, floats as %g). History events carry the
// prefix "History.", so the presentation's and the history's OnTrap stay apart.
#include <cstdio>
#include <string>
#include <vector>

#include "haAIControllerListener.h"
#include "haAbilityControllerHistoryListener.h"
#include "haAbilityControllerListener.h"
#include "haAbilityListener.h"
#include "haBeingHistoryListener.h"
#include "haBeingListener.h"
#include "haGameController.h"
#include "haGameListener.h"
#include "haGameModel.h"
#include "haHistoryListener.h"
#include "haPositionHistoryListener.h"
#include "haPositionlListener.h"

namespace haTest {

inline std::string Arg(int value) { return std::to_string(value); }
inline std::string Arg(bool value) { return value ? "1" : "0"; }
// %g keeps six significant digits and drops trailing zeros, so -5.0f reads "-5" and 0.25f reads
// "0.25". Floats that differ only beyond the sixth digit give the same text.
inline std::string Arg(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
// Ends the recursion of the template below, and has to be declared before it to be found there.
inline std::string Args() { return ""; }
// Formats the first argument and recurses on the rest: Args(3, -5.0f, false, 201) gets the tail
// "-5,0,201" and returns "3,-5,0,201". An empty tail adds no comma. An Arg overload for another
// built-in type must stand above this template, because calls with built-in types see only what is
// declared before it.
template <typename First, typename... Rest>
std::string Args(First first, Rest... rest) {
    std::string tail = Args(rest...);
    return Arg(first) + (tail.empty() ? "" : "," + tail);
}

}  // namespace haTest

class haRecordingListener : public haPositionlListener,
                            public haBeingListener,
                            public haAbilityListener,
                            public haAbilityControllerListener,
                            public haGameListener,
                            public haAIControllerListener,
                            public haHistoryListener {
public:
    // The three history interfaces, recording into the same list.
    class History : public haPositionHistoryListener,
                    public haBeingHistoryListener,
                    public haAbilityControllerHistoryListener {
    public:
        explicit History(haRecordingListener& owner) : owner_(owner) {}
        void OnPush(int id) override { owner_.Record("History.OnPush", haTest::Args(id)); }
        // Has the same parameters as the outer OnTrap; a single class deriving from both
        // interfaces would override both with one function and could not tell the callers apart.
        void OnTrap(int trapAbility, int x, int y, bool valid) override {
            owner_.Record("History.OnTrap", haTest::Args(trapAbility, x, y, valid));
        }
        void OnDead(int id, bool dead) override { owner_.Record("History.OnDead", haTest::Args(id, dead)); }
        void OnValid(int id, bool valid) override { owner_.Record("History.OnValid", haTest::Args(id, valid)); }
        void OnTransform(int id) override { owner_.Record("History.OnTransform", haTest::Args(id)); }

    private:
        // Refers to the recorder that contains this object, so it stays valid as long as the
        // History does.
        haRecordingListener& owner_;
    };

    std::vector<std::string> events;
    // Bound to this very recorder; a copied reference would still write into the original's list,
    // hence the deleted copies below.
    History history{*this};

    haRecordingListener() = default;
    haRecordingListener(const haRecordingListener&) = delete;
    haRecordingListener& operator=(const haRecordingListener&) = delete;

    // Every position, being and ability of the live model, and the controllers that exist
    // already (none is created here).
    void Attach() { haGameController::Attach(Everything()); }
    // The destructor does not call this, so whoever attached the recorder detaches it while it
    // still lives.
    void Detach() { haGameController::Detach(Everything()); }

    // Swapping leaves the list empty, so each call returns only what was recorded since the
    // previous one.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }

    // An event without arguments still gets its brackets, as in "OnGameEnd()".
    void Record(const char* name, const std::string& args) { events.push_back(std::string(name) + "(" + args + ")"); }

    void OnTarget(int x, int y, int id, bool target, float purePower, float addinPower, int abilityId) override {
        Record("OnTarget", haTest::Args(x, y, id, target, purePower, addinPower, abilityId));
    }
    void OnTrap(int trapAbility, int x, int y, bool valid) override {
        Record("OnTrap", haTest::Args(trapAbility, x, y, valid));
    }
    void OnMove(int x, int y, int id, float duration) override { Record("OnMove", haTest::Args(x, y, id, duration)); }
    void OnSelected(int id, bool selected, bool computerSide) override {
        Record("OnSelected", haTest::Args(id, selected, computerSide));
    }
    void OnShadow(int id, bool shadow) override { Record("OnShadow", haTest::Args(id, shadow)); }
    void OnHealthChanged(int id, float delta, bool dead, int sourceAbilityId) override {
        Record("OnHealthChanged", haTest::Args(id, delta, dead, sourceAbilityId));
    }
    void OnPostEffect(int id, float power, int abilityId) override {
        Record("OnPostEffect", haTest::Args(id, power, abilityId));
    }
    void OnValid(int id, int x, int y, bool valid) override { Record("OnValid", haTest::Args(id, x, y, valid)); }
    // Shared by the being, game, ability controller and computer opponent interfaces.
    void OnNewEffectsLayer() override { Record("OnNewEffectsLayer", ""); }
    void OnAbilitySelected(int abilityId, bool selected) override {
        Record("OnAbilitySelected", haTest::Args(abilityId, selected));
    }
    // Arg has no overload for the enum, so the effect is recorded as its number; renumbering the
    // enumerators changes the expected lines.
    void OnAbilityEffect(int fromId, int toId, haAbility::Effect effect) override {
        Record("OnAbilityEffect", haTest::Args(fromId, toId, static_cast<int>(effect)));
    }
    void OnTransform(int id) override { Record("OnTransform", haTest::Args(id)); }
    void OnGameEnd() override { Record("OnGameEnd", ""); }
    void OnSwitchMove() override { Record("OnSwitchMove", ""); }
    void OnInfoScreen(int beingKindId, int id) override { Record("OnInfoScreen", haTest::Args(beingKindId, id)); }
    void OnBlockInput(bool block) override { Record("OnBlockInput", haTest::Args(block)); }
    void OnAttackSideMode(bool on) override { Record("OnAttackSideMode", haTest::Args(on)); }
    void OnMoveable(bool show) override { Record("OnMoveable", haTest::Args(show)); }
    void OnRollBackMove(int x, int y, int id) override { Record("OnRollBackMove", haTest::Args(x, y, id)); }
    void OnRollBackValid(int x, int y, int id, bool valid) override {
        Record("OnRollBackValid", haTest::Args(x, y, id, valid));
    }
    void OnRollBackTrap(int trapAbility, int x, int y, bool valid) override {
        Record("OnRollBackTrap", haTest::Args(trapAbility, x, y, valid));
    }
    void OnRollBackTransform(int id) override { Record("OnRollBackTransform", haTest::Args(id)); }
    void OnRollBackDead(int id) override { Record("OnRollBackDead", haTest::Args(id)); }
    void OnRollBack() override { Record("OnRollBack", ""); }

private:
    // Attach and Detach both build their set here, so they cannot drift apart. The three history
    // fields take the same object, each through a different base class.
    haGameController::Listeners Everything() {
        auto listeners = haGameController::Listeners::AllPresentation(this);
        listeners.positionHistory = &history;
        listeners.beingHistory = &history;
        listeners.abilityHistory = &history;
        return listeners;
    }
};
