/*
 * Binds the shared army screen to the afoul side.
 */
#include "haAfoulScreen.h"

haAfoulScreen* haAfoulScreen::create() { return eng::create<haAfoulScreen>(); }

bool haAfoulScreen::init() { return InitForSide(haBeing::Side::Afoul); }
