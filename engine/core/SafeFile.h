#pragma once
#include <string>

namespace eng {

// Replaces `path` with `contents` so that a reader, a second writer or a crash at any moment
// sees either the old file or the whole new one, never an empty or a partial one: the bytes go
// to a temporary file of this process's own (pid and counter, created exclusively) in the same
// folder, are synced, renamed over `path`, and the folder is synced. Every writer of the
// player's files goes through here. False, with one log line naming `what` and errno saying
// why, when it fails; the old file is then untouched.
bool writeFileAtomically(const std::string& path, const std::string& contents, const char* what);

// Renames an unreadable file to `path.corrupt-<time>` (a suffix more when that name is taken)
// so it is kept for whoever wants to look at it; the new name, or empty when it stays.
std::string moveFileAside(const std::string& path);

// Removes temporary files that writeFileAtomically left beside `path` when a process died
// mid-write: those whose writer has ended, and any an hour old.
void removeStaleTemporaries(const std::string& path);

}  // namespace eng
