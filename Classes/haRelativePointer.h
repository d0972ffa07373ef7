#pragma once
#include <cstdint>

// A pointer kept as the distance from itself to what it points at. A model holds these for
// every link between its own parts (a cell to its beings, a being to its cell and army), so a
// byte-for-byte copy of the whole model links the copy's parts to each other with no fix-up.
// It cannot be copied to another place on its own, where the distance would lead astray: read
// it into a plain pointer instead. Assigning one to another stores the same target.
template <typename T>
class haRelativePointer {
public:
    haRelativePointer() = default;
    haRelativePointer(const haRelativePointer&) = delete;
    haRelativePointer& operator=(const haRelativePointer& other) { return *this = other.get(); }
    haRelativePointer& operator=(T* target) {
        // Null is distance 0: nothing in the model points at its own pointer.
        distance = target ? reinterpret_cast<std::intptr_t>(target) - reinterpret_cast<std::intptr_t>(this) : 0;
        return *this;
    }

    T* get() const {
        return distance ? reinterpret_cast<T*>(reinterpret_cast<std::intptr_t>(this) + distance) : nullptr;
    }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

private:
    std::intptr_t distance = 0;
};
