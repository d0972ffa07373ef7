#pragma once
#include <string>

#include "scene/Geometry.h"
#include "scene/Node.h"

namespace eng {
class Label;
}  // namespace eng

// A short card over the board: a title, a text wrapped to the card's width and an optional
// coloured line, stacked on one dark plate. Its content size is the plate's, its anchor the
// centre; whoever shows it places it.
//
//     haCard* card = haCard::create("Last turn", "Goblin, Rusty Knife: Archer -14");
class haCard : public eng::Node {
public:
    // The card's width as a fraction of the screen's.
    static constexpr float kWidthFraction = 0.66f;

    static haCard* create(const std::string& title, const std::string& text, const std::string& line = "",
                          eng::Color3B lineColour = eng::Color3B{255, 255, 255});
    bool init(const std::string& title, const std::string& text, const std::string& line, eng::Color3B lineColour);

    eng::Label* title = nullptr;
    eng::Label* text = nullptr;
    // Null without a line.
    eng::Label* line = nullptr;
};
