#pragma once
#include <utility>

namespace eng {

// Intrusive reference count: the one ownership scheme of every node, action, frame and texture.
//   - create() hands back an object owned by the autorelease pool, which lets go of it at the
//     end of the frame (AutoreleasePool::drain, run by Director::step) unless someone retained it.
//   - A parent retains its children, the action manager its actions, a sprite its texture.
//   - Code that keeps an object beyond the frame without making it a child holds a RefPtr
//     (or calls retain/release in pairs).
// Raw pointers to children are observers: valid while the child stays in the tree.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    // Hands one reference to the pool; returns this for chaining.
    Ref* autorelease();
    int getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    int referenceCount_ = 1;
};

// Builds T, runs its init with the given arguments and hands it to the pool; null when init
// fails. Screens write `static haBoard* create() { return eng::create<haBoard>(); }`.
template <typename T, typename... Args>
T* create(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace eng
