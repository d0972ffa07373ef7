/*
 * Counts references: a new object starts at one, retain adds one, and the release that reaches
 * zero deletes it.
 */
#include "scene/Ref.h"

#include "core/Log.h"
#include "scene/AutoreleasePool.h"

namespace eng {

Ref::~Ref() = default;

void Ref::retain() { ++referenceCount_; }

void Ref::release() {
    ENG_CHECK(referenceCount_ > 0, "release() on an object that no one holds");
    if (referenceCount_ <= 0) return;
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

}  // namespace eng
