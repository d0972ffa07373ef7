/*
 * Sets up the shared army screen for the humans side.
 */
#include "haHumansScreen.h"

haHumansScreen* haHumansScreen::create() { return eng::create<haHumansScreen>(); }

bool haHumansScreen::init() { return InitForSide(haBeing::Side::Humans); }
