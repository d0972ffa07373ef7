#pragma once
#include <cstdlib>
#include <string>

// A string the page's JavaScript copied into the module's memory (allocateUTF8), taken over and
// freed; null, when the page had nothing, is empty.
inline std::string TakeWebString(char* copy) {
    if (!copy) return {};
    std::string text = copy;
    std::free(copy);
    return text;
}
