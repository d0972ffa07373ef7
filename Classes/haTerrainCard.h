#pragma once
#include <string>

#include "haPosition.h"
#include "scene/Node.h"

namespace eng {
class Label;
}  // namespace eng

// A short card about one kind of cell, opened by holding the cell: its name, what it does to a
// being that steps in or begins its turn there, and by how much. The card is centred on its
// own origin; its content size is the plate's.
//
//     haTerrainCard* card = haTerrainCard::create(position->info->id);
class haTerrainCard : public eng::Node {
public:
    // The card's width as a fraction of the screen's; the texts wrap inside it.
    static constexpr float kWidthFraction = 0.66f;
    static constexpr int kLostString = 1976;
    static constexpr int kGainedString = 1977;

    // Null, with a log line, for a kind the content or the strings lack.
    static haTerrainCard* create(int kindId);
    bool init(int kindId);

    // The name's and the text's string ids; false for a kind the game has no words for.
    static bool StringsOf(int kindId, int& name, int& text);
    // The change a being takes each time, as the card prints it ("Health lost each time: 9-12");
    // empty for a kind whose cells change nothing.
    static std::string EffectLine(const haPosition::Info& kind);

    eng::Label* title = nullptr;
    eng::Label* text = nullptr;
    // Null for a kind whose cells change nothing.
    eng::Label* effect = nullptr;
};
