#pragma once
#include <cstddef>
#include <cstring>

// A word of a content file and the value it stands for. Words match exactly, case and all.
template <typename E>
struct haKeyword {
    const char* text;
    E value;
};

// Writes the value of `text` into `out`; false, leaving `out` alone, for a word the table lacks.
template <typename E, size_t N>
bool haParseKeyword(const char* text, const haKeyword<E> (&table)[N], E& out) {
    for (const haKeyword<E>& entry : table) {
        if (std::strcmp(text, entry.text) == 0) {
            out = entry.value;
            return true;
        }
    }
    return false;
}
