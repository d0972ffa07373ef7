#pragma once
#include <map>
#include <set>
#include <string>

namespace eng {

// The small persisted store of ints and bools. One text file of `key=value` lines, replaced
// whole (writeFileAtomically) so a crash or a second copy of the game never leaves it empty
// or mixed. Reading keeps every good line: one damaged line costs one value, not all of them.
// A flush carries only the values this copy changed since it read or flushed, merged into the
// file as it is then (under a lock beside it), so two copies of the game on one folder never
// undo each other's changes.
class KeyValueStore {
public:
    // The value kept when a flush meets `stored` in the file (empty when the file has none) for a
    // key this copy set to `mine`.
    using MergeRule = std::string (*)(const std::string& stored, const std::string& mine);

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
    // Keys starting with `prefix` merge by `rule` from now on (the later of two rules for one
    // prefix replaces the earlier).
    void setMergeRule(const std::string& prefix, MergeRule rule);
    // Writes the file again as it is now (without its damaged lines) with what this copy changed
    // merged in; false (logged) when the file cannot be written, and the changes are tried again
    // at the next flush.
    bool flush();

private:
    void load();
    void set(const std::string& key, const std::string& value);
    std::string merged(const std::string& key, const std::string& stored, const std::string& mine) const;

    std::string path_;
    std::map<std::string, std::string> values_;
    // Keys set to a value other than the one read or last flushed.
    std::set<std::string> changed_;
    std::map<std::string, MergeRule> rules_;
};

}  // namespace eng
