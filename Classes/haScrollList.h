#pragma once
#include <span>
#include <string>
#include <vector>

#include "scene/Geometry.h"
#include "scene/Layer.h"

// The vertically scrolling column of paragraphs and pictures that the rules, the briefings and
// the ending pages show. The owner fills it, places it and calls ReorderItems once; from then on
// the column follows the finger, glides on after a flick and eases back inside its bounds.
class haScrollList : public eng::Layer {
public:
    static constexpr float kReturnSeconds = 0.2f;
    // Finger movements below this fraction of the height (the buttons' band) do not scroll.
    static constexpr float kScrollBandFraction = 0.86f;
    // Heights owners clip to: the top of the back and next buttons, the frame's inner edges.
    static constexpr float kButtonsTopFraction = 0.12f;
    static constexpr float kFrameBottomFraction = 0.015f;
    static constexpr float kFrameTopFraction = 0.985f;

    // One piece of a campaign story: a paragraph of a string or a picture of the scenario.
    struct StoryItem {
        enum class Kind { Paragraph, Picture };
        Kind kind;
        int number;
    };

    static haScrollList* create();
    bool init();

    // A paragraph of the string in the body font, in a box sized after the string's length.
    void AddParagraph(int stringId);
    // A picture, scaled by the layout scale.
    void AddPicture(const std::string& path);
    // Paragraphs and "scenario/scenario_pic_N.jpg" pictures, in order.
    void AddStory(std::span<const StoryItem> items);
    static std::string ScenarioPicture(int number);

    // Stacks the items top-down, 0.02 H apart, and puts the first item's top at the lower bound.
    void ReorderItems();
    // Draws only what lies between the two heights of the screen (fractions of H), so that the
    // column never runs behind the owner's buttons or over the frame.
    void ClipTo(float bottomFraction, float topFraction);
    bool IsClipped() const { return clipped; }
    // The items in the order added: every child but the one that ends the clip.
    std::vector<eng::Node*> Items() const;
    eng::Rect ClipArea() const;
    // Eases the column back inside its bounds once it has stopped gliding.
    void Return();
    // The list's y with its first item at the top, and with its content scrolled to the end.
    // On content shorter than the screen the two cross.
    float LowestY() const;
    float HighestY() const;

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(eng::Touch* touch) override;
    void ccTouchMoved(eng::Touch* touch) override;
    void ccTouchEnded(eng::Touch* touch) override;
    void ccTouchCancelled(eng::Touch* touch) override;

    int touchId = -1;
    // In view coordinates (origin top left, y down).
    eng::Vec2 lastTouchPoint;
    // Design units per second; positive while the column moves down.
    float velocity = 0;
    // Wall-clock seconds of the last update.
    double lastUpdateTime = 0;
    // The items' heights added up, without the gaps.
    float total = 0;

protected:
    // Starts the clip; the last child ends it.
    void draw(eng::RenderBackend& renderer, const eng::AffineTransform& nodeToWorld, float opacity) override;

private:
    bool IsEmpty() const;
    bool clipped = false;
    float clipBottom = 0;
    float clipTop = 1;
    eng::Node* clipEnd = nullptr;
    void EndTouch(eng::Touch* touch);
};
