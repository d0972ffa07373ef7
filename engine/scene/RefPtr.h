#pragma once
#include "scene/Ref.h"

namespace eng {

// A strong reference held outside the node tree (a scene kept by the screen manager while
// another one runs, a cached frame list).
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : object_(object) {
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr other) noexcept {
        T* previous = object_;
        object_ = other.object_;
        other.object_ = previous;
        return *this;
    }
    void reset() {
        T* previous = object_;
        object_ = nullptr;
        if (previous) previous->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

}  // namespace eng
