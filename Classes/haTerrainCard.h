#pragma once
#include <string>

#include "haCard.h"
#include "haPosition.h"

// The card a held cell opens: the name of its kind of ground, what it does to a being that
// steps in or begins its turn there, and by how much (the coloured line, none for a kind
// whose cells change nothing).
//
//     haTerrainCard* card = haTerrainCard::create(position->info->id);
class haTerrainCard : public haCard {
public:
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
};
