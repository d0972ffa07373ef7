#pragma once
#include <string>
#include <vector>

#include "scene/Geometry.h"
#include "scene/Layer.h"

namespace eng {
class Sprite;
}

// The carousel of the maps that suit the game mode: one preview per map, swiped one map at
// a time; the centred one is the current map.
class haMapMenu : public eng::Layer {
public:

    static haMapMenu* create();
    bool init();
    void onEnter() override;
    void onExit() override;

    // The id of the centred map; -1 when the content offers no map for the mode.
    int GetCurrentMap() const;
    // Centres the current map; a swipe of more than a fifth of the screen (from the last touch)
    // first moves one map on or back, unless `instant`.
    void Move(float duration, bool instant);

    bool ccTouchBegan(eng::Touch* touch) override;
    void ccTouchMoved(eng::Touch* touch) override;
    void ccTouchEnded(eng::Touch* touch) override;
    void ccTouchCancelled(eng::Touch* touch) override;

    // The map's picture with a sprite for each of its special positions, in the picture's own
    // coordinates (one cell of the common size); the line-up screen draws its map the same way.
    static eng::Sprite* CreateMapPicture(int mapId);
    // The background picture of a map, the battle's as well as the preview's.
    static std::string MapPicturePath(int mapId);

    const std::vector<eng::Sprite*>& GetPreviews() const { return previews; }
    int currentIndex = 0;

private:
    void SettleScale(int previousIndex);

    int touchId = -1;
    eng::Vec2 startTouchPoint;
    eng::Vec2 lastTouchPoint;
    std::vector<int> mapIds;
    std::vector<eng::Sprite*> previews;
};
