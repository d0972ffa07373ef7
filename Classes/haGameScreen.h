#pragma once
#include "scene/Layer.h"

class haBoard;

// The battle: holds the board, the menu button and the frames under the two ability buttons.
// Kept in its scene while the player pauses, so the battle resumes where it stood.
class haGameScreen : public eng::Layer {
public:
    static constexpr int kMenuCaption = 5;
    static constexpr float kMenuCaptionSizeFactor = 0.7f;

    static haGameScreen* create();
    bool init();
    // Closes what the board has open over the battle, else pauses, as the menu button does.
    void keyBackClicked() override;
    void menuCallback();

    haBoard* board = nullptr;
};
