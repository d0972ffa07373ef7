#pragma once
#include <map>
#include <string>

namespace eng {

// The small persisted store of ints and bools. One text file of `key=value` lines,
// written to a temporary file and renamed into place so a crash mid-save leaves the old file.
class KeyValueStore {
public:
    // The process-wide store at defaultPath(); tests may point it elsewhere with setPath.
    static KeyValueStore& shared();

    // $HA_DATA_DIR, else $XDG_DATA_HOME/ha-tactics, else ~/.local/share/ha-tactics; then "/store.txt".
    static std::string defaultPath();

    explicit KeyValueStore(std::string path);

    // Re-reads from another file (the --data flag, tests). Unsaved values are dropped.
    void setPath(const std::string& path);
    const std::string& path() const { return path_; }

    int getInt(const std::string& key, int defaultValue) const;
    bool getBool(const std::string& key, bool defaultValue) const;
    void setInt(const std::string& key, int value);
    void setBool(const std::string& key, bool value);
    // Writes every value; false (logged) when the file cannot be written.
    bool flush();

private:
    void load();

    std::string path_;
    std::map<std::string, std::string> values_;
};

}  // namespace eng
