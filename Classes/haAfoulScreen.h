#pragma once
#include "haArmyScreen.h"

// The afoul army of a quick game.
class haAfoulScreen : public haArmyScreen {
public:
    static haAfoulScreen* create();
    bool init();
};
