#pragma once
// The room service for a test: its keys and the server's trust in them made in the test's
// folder (the server's configuration includes auth.conf from there), then the service itself
// on a free loopback port, read from the line it prints when it listens; stopped by its id.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

class haRoomServiceProcess {
public:
    // Makes the keys and auth.conf; call before the message server starts.
    static bool Prepare(const std::string& folder) {
        const std::string command = "node " + Script() + " init '" + folder + "'";
        return std::system(command.c_str()) == 0;
    }

    // `natsUrl`, when given, is the message server the service names in its seats.
    explicit haRoomServiceProcess(const std::string& folder, const std::string& natsUrl = "")
        : log_(folder + "/room-service.log") {
        pid_ = ::fork();
        if (pid_ == 0) {
            std::FILE* sink = std::freopen(log_.c_str(), "w", stdout);
            if (sink) ::dup2(::fileno(stdout), STDERR_FILENO);
            const std::string script = Script();
            ::execlp("node", "node", script.c_str(), "serve", folder.c_str(), "--port", "0", "--nats", natsUrl.c_str(),
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const std::string mark = "room service on ";
        for (int attempt = 0; attempt < 200 && url_.empty(); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            std::ifstream in(log_);
            for (std::string line; std::getline(in, line);)
                if (line.rfind(mark, 0) == 0) url_ = line.substr(mark.size());
        }
    }
    ~haRoomServiceProcess() {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    haRoomServiceProcess(const haRoomServiceProcess&) = delete;
    haRoomServiceProcess& operator=(const haRoomServiceProcess&) = delete;

    // Empty when the service did not start; its log says why.
    const std::string& Url() const { return url_; }
    const std::string& Log() const { return log_; }

private:
    static std::string Script() { return std::string(HA_ONLINE_TOOLS) + "/room-service.mjs"; }

    std::string log_;
    std::string url_;
    pid_t pid_ = -1;
};
