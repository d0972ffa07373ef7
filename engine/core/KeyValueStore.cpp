#include "KeyValueStore.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "FileLock.h"
#include "Log.h"
#include "SafeFile.h"

namespace eng {
namespace {

// Leaving out "=" and line breaks is what lets a written line be split again at its first "=".
bool isKey(const std::string& key) {
    if (key.empty()) return false;
    for (char c : key)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

bool isBool(const std::string& value) { return value == "true" || value == "false"; }

bool isValue(const std::string& value) {
    if (isBool(value)) return true;
    // The longest int, -2147483648, has 11 characters. The limit also keeps atoll below from
    // overflowing.
    if (value.empty() || value.size() > 11) return false;
    size_t start = value[0] == '-' ? 1 : 0;
    // A lone "-" has no digits.
    if (start == value.size()) return false;
    for (size_t i = start; i < value.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(value[i]))) return false;
    long long number = std::atoll(value.c_str());
    // Length and digits alone would let 2147483648 through; this refuses it.
    return number >= INT32_MIN && number <= INT32_MAX;
}

// A value of the other kind (a hand-edited file, a key whose kind changed) reads as absent.
template <typename T>
T kindMismatch(const std::string& key, const std::string& value, const char* expected, T defaultValue) {
    Log::error("settings value %s=%s is not %s; the default is used", key.c_str(), value.c_str(), expected);
    return defaultValue;
}

// Keys are the game's own names; one that could not be written back is refused with a line.
bool isStorableKey(const std::string& key) {
    if (isKey(key)) return true;
    Log::error("settings key \"%s\" has characters the settings file cannot hold; not stored", key.c_str());
    return false;
}

std::string& sharedPathChoice() {
    static std::string path;
    return path;
}

bool& sharedStoreOpen() {
    static bool open = false;
    return open;
}

}  // namespace

KeyValueStore& KeyValueStore::shared() {
    // The path choice is read once, when the static is built; changing it afterwards has no
    // effect, hence the flag set on the next line.
    static KeyValueStore store(sharedPathChoice().empty() ? defaultPath() : sharedPathChoice());
    sharedStoreOpen() = true;
    return store;
}

void KeyValueStore::useSharedPath(const std::string& path) {
    if (sharedStoreOpen())
        shared().setPath(path);
    else
        sharedPathChoice() = path;
}

std::string KeyValueStore::defaultPath() {
    std::string dir;
    // Here and below, a variable that is set but empty is passed over like a missing one.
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
    changed_.clear();
    load();
}

std::string KeyValueStore::folder() const {
    std::string parent = std::filesystem::path(path_).parent_path().string();
    return parent.empty() ? "." : parent;
}

namespace {

// Every good line of the file; the numbers of the bad ones in `badLines`. False when there is no file.
bool readLines(const std::string& path, std::map<std::string, std::string>& read, std::vector<int>& badLines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Files edited by hand or copied between systems end lines in CRLF or trailing spaces.
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (line.empty()) continue;
        size_t eq = line.find('=');
        std::string key = eq == std::string::npos ? line : line.substr(0, eq);
        std::string value = eq == std::string::npos ? "" : line.substr(eq + 1);
        if (eq == std::string::npos || !isKey(key) || !isValue(value)) {
            badLines.push_back(number);
            continue;
        }
        read[key] = value;
    }
    return true;
}

}  // namespace

void KeyValueStore::load() {
    removeStaleTemporaries(path_);
    std::map<std::string, std::string> read;
    std::vector<int> badLines;
    if (!readLines(path_, read, badLines)) return;  // a first start: nothing stored yet
    if (read.empty()) {
        // Nothing at all to keep: the file is kept aside, not overwritten by the next save.
        std::string aside = moveFileAside(path_);
        if (aside.empty())
            Log::error("settings file %s has no readable line; using defaults (it could not be moved aside)",
                       path_.c_str());
        else
            Log::error("settings file %s has no readable line; using defaults, the bad file is kept as %s",
                       path_.c_str(), aside.c_str());
        return;
    }
    for (int bad : badLines)
        Log::error("settings file %s line %d is unreadable; that value keeps its default", path_.c_str(), bad);
    values_ = std::move(read);
}

int KeyValueStore::getInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Without this check atoi would turn "true" into 0 instead of giving the default.
    if (isBool(it->second)) return kindMismatch(key, it->second, "a number", defaultValue);
    return std::atoi(it->second.c_str());
}

bool KeyValueStore::getBool(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->second == "true") return true;
    if (it->second == "false") return false;
    // Numbers are not taken as booleans: a stored 1 is logged and gives the default.
    return kindMismatch(key, it->second, "true or false", defaultValue);
}

void KeyValueStore::setInt(const std::string& key, int value) { set(key, std::to_string(value)); }

void KeyValueStore::setBool(const std::string& key, bool value) { set(key, value ? "true" : "false"); }

void KeyValueStore::set(const std::string& key, const std::string& value) {
    if (!isStorableKey(key)) return;
    auto [it, added] = values_.try_emplace(key, value);
    if (!added && it->second == value) return;
    it->second = value;
    changed_.insert(key);
}

void KeyValueStore::setMergeRule(const std::string& prefix, MergeRule rule) { rules_[prefix] = rule; }

std::string KeyValueStore::merged(const std::string& key, const std::string& stored, const std::string& mine) const {
    for (const auto& [prefix, rule] : rules_)
        if (key.rfind(prefix, 0) == 0) return rule(stored, mine);
    return mine;
}

bool KeyValueStore::flush() {
    // Another copy may have written since this one read: its values stay, this copy's changes go in.
    std::error_code ignored;
    std::filesystem::create_directories(folder(), ignored);
    FileLock lock(path_ + ".lock");
    std::map<std::string, std::string> file;
    std::vector<int> badLines;
    readLines(path_, file, badLines);
    for (const std::string& key : changed_) {
        auto stored = file.find(key);
        file[key] = merged(key, stored == file.end() ? std::string() : stored->second, values_[key]);
    }
    std::string contents;
    for (const auto& [key, value] : file) contents += key + '=' + value + '\n';
    // Nothing good to keep is the same as no file: an empty file would read as a damaged one.
    if (contents.empty()) return true;
    if (!writeFileAtomically(path_, contents, "settings file")) return false;
    changed_.clear();
    return true;
}

}  // namespace eng
