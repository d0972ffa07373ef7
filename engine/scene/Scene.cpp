/*
 * Makes a scene as large as the director's window size on init.
 */
#include "scene/Scene.h"

#include "scene/Director.h"

namespace eng {

Scene* Scene::create() { return eng::create<Scene>(); }

bool Scene::init() {
    setContentSize(Director::shared().getWinSize());
    return true;
}

}  // namespace eng
