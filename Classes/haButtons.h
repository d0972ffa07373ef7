#pragma once
#include <functional>
#include <string>
#include <vector>

#include "scene/Geometry.h"

namespace eng {
class Label;
class Menu;
class MenuItem;
class Node;
class Sprite;
}  // namespace eng

// What every screen repeats: the click, buttons with a localized caption, the back and next
// buttons at their standard places, the title and the background.
//
// How to write a screen
// ---------------------
// 1. Derive from eng::Layer; give it `static haFooScreen* create() { return eng::create<haFooScreen>(); }`
//    and build everything in `bool init()`, starting with `if (!eng::Layer::init()) return false;`.
// 2. Lay out at fractions of the design size: haAligmentManager::Instance()->At(0.5f, 0.91f);
//    multiply picture scales and font sizes by haAligmentManager::Instance()->scale.
// 3. Typical init:
//        haButtons::AddBackground(this);                      // "interface/background.png", z 0
//        haButtons::AddTitle(this, 3);                        // string 3 at (0.5 W, 0.91 H), z 2
//        eng::Menu* menu = haButtons::AddMenu(this);          // z 2
//        haButtons::AddBackButton(menu, [this] { backCallback(); });
//        haButtons::AddNextButton(menu, [this] { nextCallback(); });
//        setBackKeyEnabled(true);
// 4. Buttons made here play the click before their action, so a callback never clicks again.
//    The back key is no button: `void keyBackClicked() override { haButtons::Click(); backCallback(); }`.
// 5. Navigate only through haScreenManager::Instance()->SetScene(...), renewing the target
//    first (RenewScene) when it must show new settings.
// 6. Add the screen's line to the table of screens at the top of haScreenManager.cpp.
// Headless tests of a screen: tests/support/haScreenTest.h (a fixture with the director,
// a temporary store, the game's assets, taps at design coordinates and frame steps).
class haButtons {
public:
    static constexpr const char* kTitleFont = "fonts/Lombardina Initial One.ttf";
    static constexpr const char* kLabelFont = "fonts/conkordia.ttf";
    static constexpr const char* kTextFont = "fonts/BrushType-SemiBold.ttf";
    static constexpr const char* kSmallButton = "interface/smallButton.png";
    static constexpr const char* kSmallButtonPressed = "interface/smallButtonOver.png";
    static constexpr const char* kBigButton = "interface/bigButton.png";
    static constexpr const char* kBigButtonPressed = "interface/bigButtonOver.png";
    static constexpr const char* kBackground = "interface/background.png";
    static constexpr int kBackCaption = 6;
    static constexpr int kNextCaption = 7;
    // Texts keep this fraction of the screen's width from either side, clear of the frame.
    static constexpr float kFrameMarginFraction = 0.05f;
    // Titles stand between the frame's corner ornaments (66 units from either side), whose tips
    // reach down beside them.
    static constexpr float kTitleWidthFraction = 0.79f;
    // A button's caption keeps inside its picture's rim.
    static constexpr float kCaptionWidthFraction = 0.8f;
    // The names of choices too long for the serif face at a readable size (the controllers, the
    // animation speeds) stand in the narrow label face at this size, before fitting.
    static constexpr float kChoiceFontSize = 48;
    // Layers that follow a finger (the board, panels, scroll lists, rows of beings) hear a touch
    // before the menus (-128) and do not swallow it, so the buttons still get every touch.
    static constexpr int kDragTouchPriority = -150;
    // Layers that animate by hand update once a frame.
    static constexpr float kFrameInterval = 0.016f;

    // The click sound, when sound is on.
    static void Click();

    // A button with the two pictures and the string as its caption (label font, label size,
    // shrunk to fit the button). Activating it plays the click, then runs `action`.
    static eng::MenuItem* MakeButton(const std::string& normalPicture, const std::string& pressedPicture,
                                     int captionStringId, std::function<void()> action);
    static eng::MenuItem* MakeSmallButton(int captionStringId, std::function<void()> action);
    static eng::MenuItem* MakeBigButton(int captionStringId, std::function<void()> action);

    // A menu added to `parent`; menus sit at the centre, so their items are placed with MenuPoint.
    static eng::Menu* AddMenu(eng::Node* parent, int zOrder = 2);
    // A point given in screen fractions, as the position of an item of a menu.
    static eng::Vec2 MenuPoint(float widthFraction, float heightFraction);
    // Small buttons at (0.25 W, 0.06 H) with caption 6 and at (0.75 W, 0.06 H) with caption 7.
    static eng::MenuItem* AddBackButton(eng::Menu* menu, std::function<void()> action);
    static eng::MenuItem* AddNextButton(eng::Menu* menu, std::function<void()> action);

    // A localized label in the given font, its size multiplied by the layout scale.
    static eng::Label* MakeLabel(int stringId, const char* font, float fontSize);
    // The screen title in the title font at the title size, shrunk to kTitleWidthFraction of
    // the screen's width.
    static eng::Label* AddTitle(eng::Node* parent, int stringId, float heightFraction = 0.91f, int zOrder = 2);
    // A picture centred on the screen, scaled by the layout scale. A full-screen picture on a
    // screen taller than 2:3 fills it: the band between these fractions of its height (from
    // its top; the ground, quiet in every background) is repeated over the extra height.
    static constexpr float kBackgroundBandTop = 0.82f;
    static constexpr float kBackgroundBandBottom = 0.865f;
    static eng::Sprite* AddBackground(eng::Node* parent, const std::string& picture = kBackground, int zOrder = 0);

    // Fitting texts. A text that is too long in some language is scaled down, keeping its
    // proportions and its place, instead of running into the frame or its neighbours; a text
    // that fits keeps its scale.
    //
    // At most `room` wide, in the units of the node's parent.
    static void ShrinkToFit(eng::Node* node, float room);
    // Within `left` .. `right` of its parent, about the point it stands at; shrinks nothing
    // when that point lies outside the two.
    static void ShrinkToFitBetween(eng::Node* node, float left, float right);
    // The caption within `fraction` of the button's picture (square buttons have their studs
    // further in, so they pass a smaller fraction).
    static void FitCaption(eng::MenuItem* button, float fraction = kCaptionWidthFraction);
    // The captions of a row of choices, made at one font size, at one scale: the largest at
    // which the longest fits.
    static void FitCaptionsAlike(const std::vector<eng::MenuItem*>& buttons, float fraction = kCaptionWidthFraction);
    // The font size, at most `fontSize`, at which every word of `text` is at most `room` wide:
    // for a text that wraps in a box of that width, where scaling would shrink the box too.
    static float FittingFontSize(const std::string& text, const char* font, float fontSize, float room);

    // A dark plate under `label`, as its child, so that it reads over a busy picture. It spans
    // the label's width with a margin, and its height from the fraction `bottom` to `top`.
    static eng::Sprite* AddBacking(eng::Label* label, float bottom = 0, float top = 1);
    // A dark rim around the letters of `label` (copies of it behind it, as its children), so
    // that a coloured number reads on any picture; the rim is `widthFraction` of the font size.
    static void AddOutline(eng::Label* label, float widthFraction = kOutlineWidthFraction);
    static constexpr float kOutlineWidthFraction = 0.07f;
};
