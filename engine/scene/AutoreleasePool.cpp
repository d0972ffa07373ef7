#include "scene/AutoreleasePool.h"

#include "scene/Ref.h"

namespace eng {
namespace {

// Never destroyed: objects still pending at exit stay reachable instead of dangling.
std::vector<Ref*>& pending() {
    static auto* objects = new std::vector<Ref*>;
    return *objects;
}

}  // namespace

void AutoreleasePool::add(Ref* object) { pending().push_back(object); }

void AutoreleasePool::drain() {
    // A destructor run by a release may autorelease new objects; they are drained in the same call.
    while (!pending().empty()) {
        std::vector<Ref*> batch;
        batch.swap(pending());
        for (Ref* object : batch) object->release();
    }
}

}  // namespace eng
