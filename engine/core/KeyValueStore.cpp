#include "KeyValueStore.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "Log.h"

namespace eng {
namespace {

bool isKey(const std::string& key) {
    if (key.empty()) return false;
    for (char c : key)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

bool isValue(const std::string& value) {
    if (value == "true" || value == "false") return true;
    if (value.empty() || value.size() > 11) return false;
    size_t start = value[0] == '-' ? 1 : 0;
    if (start == value.size()) return false;
    for (size_t i = start; i < value.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(value[i]))) return false;
    long long number = std::atoll(value.c_str());
    return number >= INT32_MIN && number <= INT32_MAX;
}

// Keys are the game's own names; one that could not be written back is refused with a line.
bool isStorableKey(const std::string& key) {
    if (isKey(key)) return true;
    Log::error("settings key \"%s\" has characters the settings file cannot hold; not stored", key.c_str());
    return false;
}

}  // namespace

KeyValueStore& KeyValueStore::shared() {
    static KeyValueStore store(defaultPath());
    return store;
}

std::string KeyValueStore::defaultPath() {
    std::string dir;
    if (const char* data = std::getenv("HA_DATA_DIR"); data && *data) {
        dir = data;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dir = std::string(xdg) + "/ha-tactics";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = std::string(home) + "/.local/share/ha-tactics";
    } else {
        dir = ".";
    }
    return dir + "/store.txt";
}

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) { load(); }

void KeyValueStore::setPath(const std::string& path) {
    path_ = path;
    values_.clear();
    load();
}

void KeyValueStore::load() {
    std::ifstream in(path_);
    if (!in) return;  // a first start: nothing stored yet
    std::map<std::string, std::string> read;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        size_t eq = line.find('=');
        std::string key = eq == std::string::npos ? line : line.substr(0, eq);
        std::string value = eq == std::string::npos ? "" : line.substr(eq + 1);
        if (eq == std::string::npos || !isKey(key) || !isValue(value)) {
            // Keep the unreadable file for whoever wants to look at it, and start from the defaults.
            // A name of its own, so a second bad file within the same second does not replace the first.
            const std::string stem = path_ + ".corrupt-" + std::to_string(std::time(nullptr));
            std::string aside = stem;
            std::error_code error;
            for (int copy = 1; std::filesystem::exists(aside, error); ++copy) aside = stem + "-" + std::to_string(copy);
            std::filesystem::rename(path_, aside, error);
            if (error)
                Log::error("settings file %s is corrupt at line %d; using defaults (it could not be moved aside: %s)",
                           path_.c_str(), number, error.message().c_str());
            else
                Log::error("settings file %s is corrupt at line %d; using defaults, the bad file is kept as %s",
                           path_.c_str(), number, aside.c_str());
            return;
        }
        read[key] = value;
    }
    values_ = std::move(read);
}

int KeyValueStore::getInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->second == "true" || it->second == "false") return defaultValue;
    return std::atoi(it->second.c_str());
}

bool KeyValueStore::getBool(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->second == "true") return true;
    if (it->second == "false") return false;
    return defaultValue;
}

void KeyValueStore::setInt(const std::string& key, int value) {
    if (isStorableKey(key)) values_[key] = std::to_string(value);
}

void KeyValueStore::setBool(const std::string& key, bool value) {
    if (isStorableKey(key)) values_[key] = value ? "true" : "false";
}

bool KeyValueStore::flush() {
    std::error_code error;
    std::filesystem::path target(path_);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    std::string temporary = path_ + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        if (!out) {
            Log::error("cannot write settings file %s: %s", temporary.c_str(), std::strerror(errno));
            return false;
        }
        for (const auto& [key, value] : values_) out << key << '=' << value << '\n';
        out.flush();
        if (!out) {
            Log::error("cannot write settings file %s", temporary.c_str());
            return false;
        }
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        Log::error("cannot replace settings file %s: %s", path_.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

}  // namespace eng
