#pragma once
#include <map>
#include <string>

namespace eng {

// The small persisted store of ints and bools. One text file of `key=value` lines, replaced
// whole (writeFileAtomically) so a crash or a second copy of the game never leaves it empty
// or mixed. Reading keeps every good line: one damaged line costs one value, not all of them.
class KeyValueStore {
public:
    // The process-wide store, at the path given to useSharedPath if that came first, else at
    // defaultPath(); tests may point it elsewhere with setPath.
    static KeyValueStore& shared();
    // Chooses the shared store's file before anything opens it (the --data flag), so the
    // default file is neither read nor moved aside; once open, the same as setPath.
    static void useSharedPath(const std::string& path);

    // $HA_DATA_DIR, else $XDG_DATA_HOME/ha-tactics, else ~/.local/share/ha-tactics; then "/store.txt".
    static std::string defaultPath();

    explicit KeyValueStore(std::string path);

    // Re-reads from another file (the --data flag, tests). Unsaved values are dropped.
    void setPath(const std::string& path);
    const std::string& path() const { return path_; }
    // The folder of the store, where the game keeps its other files too.
    std::string folder() const;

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
