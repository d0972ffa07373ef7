#pragma once
// Collects what the game logs while it lives, and puts the previous sink back afterwards.
#include <algorithm>
#include <string>
#include <vector>

#include "core/Log.h"

class haLogCapture {
public:
    haLogCapture() {
        previous_ = eng::Log::setSink([this](eng::LogPriority, const std::string& line) { lines.push_back(line); });
    }
    ~haLogCapture() { eng::Log::setSink(std::move(previous_)); }
    haLogCapture(const haLogCapture&) = delete;
    haLogCapture& operator=(const haLogCapture&) = delete;

    int CountContaining(const std::string& text) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    std::vector<std::string> lines;

private:
    eng::Log::Sink previous_;
};
