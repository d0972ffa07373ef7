/*
 * Sends touches and the back key straight to the director and checks which layers and menu items
 * receive them. Layers write into one journal shared by the fixture, so the order of calls between
 * them can be compared as well as the calls themselves. A touch is offered to handlers by priority
 * when it begins; what each handler answers then decides who sees the rest of it. Menus take part
 * in the same dispatch, which is why several tests put a plain layer beside a button.
 */
#include <string>
#include <vector>

#include "EngineTest.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "scene/Touch.h"

namespace {

// Logs every touch call as "<name> <phase> <id>" into a shared journal.
class JournalLayer : public eng::Layer {
public:
    // The claim is fixed per layer and answers every began call alike. The journal must outlive
    // the layer; the fixture's own journal does, since TearDown clears the director before the
    // fixture's members are destroyed.
    static JournalLayer* create(std::vector<std::string>* journal, const std::string& name, bool claims) {
        auto* layer = eng::create<JournalLayer>();
        layer->journal_ = journal;
        layer->name_ = name;
        layer->claims_ = claims;
        return layer;
    }
    bool ccTouchBegan(eng::Touch* touch) override {
        note("began", touch);
        return claims_;
    }
    void ccTouchMoved(eng::Touch* touch) override { note("moved", touch); }
    void ccTouchEnded(eng::Touch* touch) override { note("ended", touch); }
    void ccTouchCancelled(eng::Touch* touch) override { note("cancelled", touch); }
    void keyBackClicked() override { journal_->push_back(name_ + " back"); }

private:
    void note(const char* phase, const eng::Touch* touch) {
        journal_->push_back(name_ + " " + phase + " " + std::to_string(touch->getId()));
    }
    std::vector<std::string>* journal_ = nullptr;
    std::string name_;
    bool claims_ = false;
};

using Journal = std::vector<std::string>;

}  // namespace

class EngineTouchTest : public EngineTest {
protected:
    // Gives back a pointer owned by the scene. A lower priority number is asked earlier;
    // swallowing has an effect only for touches the layer also claims.
    JournalLayer* AddLayer(const std::string& name, bool claims, int priority, bool swallows) {
        JournalLayer* layer = JournalLayer::create(&journal, name, claims);
        scene->addChild(layer);
        layer->registerTouchHandler(priority, swallows);
        return layer;
    }
    // Positions are design coordinates with y pointing up, not SDL's. Touches with different ids
    // are tracked apart.
    static void Touch(eng::TouchPhase phase, eng::Vec2 at, int id = 0) { director().sendTouch(phase, id, at); }

    // A 16 x 16 button at the centre of the design area (the menu's origin).
    eng::MenuItem* AddButton() {
        // The menu is reached through the scene alone, so the returned item goes away with it.
        // Each activation adds to the fixture's counter until a test replaces the callback.
        eng::MenuItem* item = eng::MenuItem::create("quadrants.png", "frames.png", [this](eng::MenuItem*) { ++activations; });
        scene->addChild(eng::Menu::createWithItems({item}));
        return item;
    }

    Journal journal;
    int activations = 0;
    const eng::Vec2 centre{320, 480};
    const eng::Vec2 away{100, 100};
};

TEST_F(EngineTouchTest, HandlersAreAskedInPriorityOrder) {
    // Added out of order on purpose: the result has to come from sorting -150, -128, -128, 10, and
    // the two equal priorities have to keep the order in which they were registered.
    AddLayer("late", false, 10, false);
    AddLayer("early", false, -150, false);
    AddLayer("middle", false, -128, false);
    AddLayer("middle-second", false, -128, false);
    Touch(eng::TouchPhase::Began, centre);
    EXPECT_EQ(journal, (Journal{"early began 0", "middle began 0", "middle-second began 0", "late began 0"}));
}

TEST_F(EngineTouchTest, OnlyTheClaimersFollowATouch) {
    AddLayer("claims", true, 0, false);
    AddLayer("declines", false, 1, false);
    Touch(eng::TouchPhase::Began, centre);
    Touch(eng::TouchPhase::Moved, away);
    Touch(eng::TouchPhase::Ended, away);
    // Declining does not stop the touch from being offered to the next handler; it just ends the
    // decliner's own part in it, so the moved and ended calls reach one layer.
    EXPECT_EQ(journal, (Journal{"claims began 0", "declines began 0", "claims moved 0", "claims ended 0"}));
}

TEST_F(EngineTouchTest, SwallowingHidesOnlyTheTouchesItClaims) {
    AddLayer("board", true, -150, false);
    // The board comes earlier and claims without swallowing, so the menu is still asked. The menu
    // claims and swallows, which hides the touch from the layer at priority 0, while both claimers
    // get the end.
    JournalLayer* swallower = AddLayer("menu", true, -128, true);
    AddLayer("after", true, 0, false);
    Touch(eng::TouchPhase::Began, centre);
    Touch(eng::TouchPhase::Ended, centre);
    EXPECT_EQ(journal, (Journal{"board began 0", "menu began 0", "board ended 0", "menu ended 0"}));

    journal.clear();
    swallower->removeFromParent();  // a swallowing handler that does not claim hides nothing
    AddLayer("swallows-but-declines", false, -128, true);
    Touch(eng::TouchPhase::Began, centre, 1);
    EXPECT_EQ(journal, (Journal{"board began 1", "swallows-but-declines began 1", "after began 1"}));
}

TEST_F(EngineTouchTest, TouchesAreTrackedPerId) {
    AddLayer("a", true, 0, false);
    // Two touches overlap, and ending 3 must leave 5 being followed. Id 9 has no began call, so
    // its end is dropped without reaching the layer.
    Touch(eng::TouchPhase::Began, centre, 3);
    Touch(eng::TouchPhase::Began, away, 5);
    Touch(eng::TouchPhase::Ended, centre, 3);
    Touch(eng::TouchPhase::Moved, away, 5);
    Touch(eng::TouchPhase::Ended, centre, 9);  // never began
    EXPECT_EQ(journal, (Journal{"a began 3", "a began 5", "a ended 3", "a moved 5"}));
}

TEST_F(EngineTouchTest, TouchReportsViewAndDesignLocations) {
    class Probe : public eng::Layer {
    public:
        bool ccTouchBegan(eng::Touch* touch) override {
            // Both positions are copied during the call, so the test never needs the touch object
            // afterwards. Declining is enough here, as just the began call is examined.
            view = touch->getLocationInView();
            design = touch->getLocation();
            return false;
        }
        eng::Vec2 view, design;
    };
    auto* probe = eng::create<Probe>();
    scene->addChild(probe);
    probe->registerTouchHandler(0, false);
    Touch(eng::TouchPhase::Began, {100, 900});
    // On a height of 960, the design y of 900 lies 960 - 900 = 60 below the top, which is the view
    // y. The x value is the same in both.
    EXPECT_EQ(probe->view, eng::Vec2(100, 60));
    EXPECT_EQ(probe->design, eng::Vec2(100, 900));
}

TEST_F(EngineTouchTest, LayerLeavingTheSceneStopsGettingTouches) {
    JournalLayer* layer = AddLayer("gone", true, 0, false);
    // No frame has run since the layer was made, so the pool still keeps it alive. It is leaving
    // the scene, and not being destroyed, that has to end its touches.
    layer->removeFromParent();
    Touch(eng::TouchPhase::Began, centre);
    EXPECT_TRUE(journal.empty());
}

struct MenuCase {
    const char* name;
    // Needs at least the two ends; a path of two points sends no moved call.
    std::vector<eng::Vec2> path;  // began, moves..., ended
    int activations;
};

TEST_F(EngineTouchTest, MenuItemActivatesOnlyWhenReleasedOverIt) {
    // The 16 x 16 button is centred on (320, 480) and covers x 312 to 328 and y 472 to 488. This
    // point is off centre but inside, while x 400 is well outside.
    const eng::Vec2 onItem{322, 478};
    const MenuCase cases[] = {
        {"tap", {onItem, onItem}, 1},
        {"slide off and lift", {onItem, {400, 480}, {400, 480}}, 0},
        {"slide off and back", {onItem, {400, 480}, onItem, onItem}, 1},
        {"began beside it", {{400, 480}, onItem, onItem}, 0},
    };
    eng::MenuItem* item = AddButton();
    int id = 0;
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The button is reused for all cases, so the counter starts again to give each case its
        // own count. The id changes too, so no case can lean on tracking left by the one before.
        activations = 0;
        Touch(eng::TouchPhase::Began, c.path.front(), id);
        // Sends the points between the first and the last. For "slide off and back" with four
        // points, these are indexes 1 and 2: off the item, then on it again.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) Touch(eng::TouchPhase::Moved, c.path[i], id);
        Touch(eng::TouchPhase::Ended, c.path.back(), id);
        EXPECT_EQ(activations, c.activations);
        // Whatever the path, the item must not stay drawn as pressed once the touch is over.
        EXPECT_FALSE(item->isSelected());
        ++id;
    }
}

TEST_F(EngineTouchTest, MenuShowsThePressedItemSelected) {
    eng::MenuItem* item = AddButton();
    Touch(eng::TouchPhase::Began, centre);
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(item->getVisibleImage(), item->getSelectedImage());
    // Sliding off already clears the selection while the touch is still followed; the cancel then
    // ends it without running the callback.
    Touch(eng::TouchPhase::Moved, away);
    EXPECT_FALSE(item->isSelected());
    Touch(eng::TouchPhase::Cancelled, away);
    EXPECT_EQ(activations, 0);
}

TEST_F(EngineTouchTest, DisabledOrHiddenItemIgnoresTouches) {
    eng::MenuItem* item = AddButton();
    AddLayer("behind", true, 0, false);
    for (int hidden = 0; hidden < 2; ++hidden) {
        SCOPED_TRACE(hidden ? "hidden" : "disabled");
        // The first pass disables a visible item and the second hides an enabled one, so each
        // property has to block touches by itself.
        item->setEnabled(hidden == 1);
        item->setVisible(hidden == 0);
        journal.clear();
        Touch(eng::TouchPhase::Began, centre, hidden);
        Touch(eng::TouchPhase::Ended, centre, hidden);
        EXPECT_EQ(activations, 0);
        EXPECT_EQ(journal, (Journal{"behind began " + std::to_string(hidden), "behind ended " + std::to_string(hidden)}))
            << "the menu did not claim it, so it was not swallowed";
    }
}

TEST_F(EngineTouchTest, MenuSwallowsWhatItClaims) {
    AddButton();
    AddLayer("behind", true, 0, false);
    // The layer behind would claim the touch if it were asked, so an empty journal shows that the
    // menu came first and kept it.
    Touch(eng::TouchPhase::Began, centre);
    Touch(eng::TouchPhase::Ended, centre);
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(EngineTouchTest, CallbackMayTearDownItsOwnMenu) {
    eng::MenuItem* item = AddButton();
    // Replaces the callback set by AddButton, so the count has to be raised here again. The scene
    // is emptied while the menu is still handling the end of the touch.
    item->setCallback([this](eng::MenuItem*) {
        ++activations;
        scene->removeAllChildren();
    });
    Touch(eng::TouchPhase::Began, centre);
    Touch(eng::TouchPhase::Ended, centre);
    // Runs a whole frame after the teardown, so that a leftover use of the removed menu would show
    // up inside this test.
    Step();
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(EngineTouchTest, BackKeyReachesRunningLayersThatEnabledIt) {
    JournalLayer* listening = AddLayer("listening", false, 0, false);
    listening->setBackKeyEnabled(true);
    AddLayer("deaf", false, 0, false);
    JournalLayer* detached = JournalLayer::create(&journal, "detached", false);
    detached->setBackKeyEnabled(true);
    // The layer has no parent to hold it, so the test takes its own reference for the length of
    // the call and gives it back below. Back is enabled on it, which leaves being outside the
    // scene as the one reason for its silence.
    detached->retain();
    director().sendBackKey();
    EXPECT_EQ(journal, (Journal{"listening back"}));
    detached->release();
}
