#pragma once
#include "haBeingRow.h"

class BeingSelectedListener;

// The army strip of an army screen: the army's beings in a row centred on the screen. A
// being follows the finger and flies back when let go, unless the screen takes it out.
class haBeingSelectedMenu : public haBeingRow {
public:
    static haBeingSelectedMenu* create();

    // Orders the beings and centres the strip.
    void ReorderItems(float duration) override;

    bool ccTouchBegan(eng::Touch* touch) override;
    void ccTouchMoved(eng::Touch* touch) override;
    void ccTouchEnded(eng::Touch* touch) override;
    void ccTouchCancelled(eng::Touch* touch) override;

    BeingSelectedListener* listener = nullptr;
};
