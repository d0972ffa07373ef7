/*
 * Runs file writes and removals on one worker thread, or in the caller when threading is off. Add
 * queues jobs in waiting_, Run takes them out one by one from the front, and flush sleeps on idle_
 * until none is queued or running. While the worker lives, mutex_ guards waiting_, busy_ and
 * stopping_; threaded_ is read without it.
 */
#include "FileWriter.h"

#include <cstdio>

#include "SafeFile.h"

namespace eng {
namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHasThreads = false;
#else
constexpr bool kHasThreads = true;
#endif

}  // namespace

FileWriter& FileWriter::shared() {
    static FileWriter writer;
    return writer;
}

FileWriter::~FileWriter() { Stop(); }

void FileWriter::setThreaded(bool threaded) {
    threaded = threaded && kHasThreads;
    if (threaded == threaded_) return;
    if (!threaded) Stop();
    threaded_ = threaded;
    if (threaded) {
        stopping_ = false;
        thread_ = std::thread([this] { Run(); });
    }
}

void FileWriter::write(std::string path, std::string contents, std::string what, std::function<void(bool)> done) {
    Add({false, std::move(path), std::move(contents), std::move(what), std::move(done)});
}

void FileWriter::remove(std::string path) { Add({true, std::move(path), {}, {}, {}}); }

void FileWriter::flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return waiting_.empty() && !busy_; });
}

void FileWriter::Do(const Job& job) {
    if (job.removal) {
        std::remove(job.path.c_str());
        return;
    }
    const bool written = writeFileAtomically(job.path, job.contents, job.what.c_str());
    if (job.done) job.done(written);
}

void FileWriter::Add(Job job) {
    if (!threaded_) {
        Do(job);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void FileWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        // Reached with an empty queue only when stopping, so jobs still queued at Stop are done
        // before the thread ends.
        if (waiting_.empty()) return;
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        // Marks the job that has left waiting_ but is not finished; without it flush could return
        // in the middle of a write.
        busy_ = true;
        // The disk work runs unlocked, so Add does not wait for it.
        lock.unlock();
        Do(job);
        lock.lock();
        busy_ = false;
        if (waiting_.empty()) idle_.notify_all();
    }
}

void FileWriter::Stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    threaded_ = false;
}

}  // namespace eng
