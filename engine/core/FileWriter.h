#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace eng {

// Writes (writeFileAtomically) and removes the player's files in the order they were asked
// for. Threaded, it does so on a thread of its own, so that a frame never waits for the disk
// to sync a file; otherwise, and in a build without threads, each is done at once.
class FileWriter {
public:
    static FileWriter& shared();
    FileWriter() = default;
    // Finishes what was asked.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Off by default; turning it off finishes what was asked first.
    void setThreaded(bool threaded);
    bool threaded() const { return threaded_; }

    // `done` is told whether the file was written, on the writer's thread when threaded.
    void write(std::string path, std::string contents, std::string what, std::function<void(bool)> done = {});
    void remove(std::string path);
    // Returns once everything asked so far is done: before a file is read back, or when the
    // program may be stopped.
    void flush();

private:
    struct Job {
        bool removal = false;
        std::string path;
        std::string contents;
        std::string what;
        std::function<void(bool)> done;
    };
    static void Do(const Job& job);
    void Add(Job job);
    void Run();
    void Stop();

    bool threaded_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> waiting_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace eng
