#pragma once
#include "haArmyScreen.h"

// The humans army of a quick game.
class haHumansScreen : public haArmyScreen {
public:
    static haHumansScreen* create();
    bool init();
};
