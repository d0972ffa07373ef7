#pragma once
#include <vector>

namespace eng {

class Ref;

// Holds the references handed over by autorelease() until the end of the frame.
class AutoreleasePool {
public:
    static void add(Ref* object);
    // Releases everything added so far (objects released meanwhile may add more; those go too).
    static void drain();
};

}  // namespace eng
