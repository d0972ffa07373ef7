#include "SafeFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A writer takes well under a second; an hour-old temporary belongs to a process that died even
// if its number has since gone to another process.
constexpr auto kStaleAge = std::chrono::hours(1);

std::string temporaryPrefix(const fs::path& target) { return target.filename().string() + ".tmp-"; }

// Whether the process that named a temporary "<prefix><pid>-<counter>" has ended.
bool writerIsGone(const std::string& name, const std::string& prefix) {
#ifdef __EMSCRIPTEN__
    // One page runs the game at a time, and it has not written yet: any temporary is an earlier page's.
    (void)name;
    (void)prefix;
    return true;
#else
    char* end = nullptr;
    const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
    if (end == name.c_str() + prefix.size() || *end != '-' || pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
#endif
}

bool writeAll(int fd, const std::string& contents) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// A folder sync makes the rename itself survive a power loss. Some file systems (the
// browser's) cannot sync a folder; the rename has still happened, so that is no failure.
void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& contents, const char* what) {
    static std::atomic<unsigned> counter{0};
    const fs::path target(path);
    const fs::path folder = target.parent_path();
    std::error_code error;
    if (!folder.empty()) fs::create_directories(folder, error);

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = (folder / (temporaryPrefix(target) + std::to_string(::getpid()) + "-" +
                               std::to_string(counter.fetch_add(1))))
                        .string();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int problem = errno;
        Log::error("cannot write %s %s: %s", what, temporary.c_str(), std::strerror(problem));
        errno = problem;
        return false;
    }
    errno = 0;
    bool written = writeAll(fd, contents) && ::fsync(fd) == 0;
    struct stat status {};
    // The size on disk is checked, not trusted: a short file must never replace a whole one.
    written = written && ::fstat(fd, &status) == 0 && static_cast<std::size_t>(status.st_size) == contents.size();
    int problem = written ? 0 : (errno != 0 ? errno : EIO);
    if (::close(fd) != 0 && written) {
        written = false;
        problem = errno;
    }
    if (!written) {
        Log::error("cannot write %s %s: %s", what, temporary.c_str(), std::strerror(problem));
        ::unlink(temporary.c_str());
        errno = problem;
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int problem = errno;
        Log::error("cannot replace %s %s: %s", what, path.c_str(), std::strerror(problem));
        ::unlink(temporary.c_str());
        errno = problem;
        return false;
    }
    syncFolder(folder);
    return true;
}

std::string moveFileAside(const std::string& path) {
    // A name of its own, so a second bad file within the same second does not replace the first.
    const std::string stem = path + ".corrupt-" + std::to_string(std::time(nullptr));
    std::string aside = stem;
    std::error_code error;
    for (int copy = 1; fs::exists(aside, error); ++copy) aside = stem + "-" + std::to_string(copy);
    fs::rename(path, aside, error);
    return error ? std::string() : aside;
}

void removeStaleTemporaries(const std::string& path) {
    const fs::path target(path);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string prefix = temporaryPrefix(target);
    std::error_code error;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        std::error_code ignored;
        auto changed = fs::last_write_time(it->path(), ignored);
        if (writerIsGone(name, prefix) || (!ignored && now - changed > kStaleAge)) fs::remove(it->path(), ignored);
    }
}

}  // namespace eng
