#pragma once
#include "scene/Node.h"

namespace eng {

// The root of a tree the director runs. Its content size is the design size.
class Scene : public Node {
public:
    static Scene* create();
    bool init();
};

}  // namespace eng
