#pragma once
// The real desktop program as a child process: started headless on a data folder of the
// test's own, its output collected in a file, stopped by a signal or left to finish.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class haGameProcess {
public:
    // `output` receives the program's stdout and stderr.
    haGameProcess(std::vector<std::string> arguments, std::string output, std::vector<std::string> environment = {})
        : haGameProcess("ha-game", Headless(std::move(arguments)), std::move(output), std::move(environment)) {}
    // Another program of the build (one of HA_BIN_DIR's), with its arguments as they are.
    haGameProcess(const std::string& program, std::vector<std::string> arguments, std::string output,
                  std::vector<std::string> environment = {})
        : output_(std::move(output)) {
        arguments.insert(arguments.begin(), std::string(HA_BIN_DIR) + "/" + program);
        pid_ = ::fork();
        if (pid_ != 0) return;
        for (std::string& variable : environment) ::putenv(variable.data());
        std::FILE* sink = std::freopen(output_.c_str(), "w", stdout);
        if (sink) ::dup2(::fileno(stdout), STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ~haGameProcess() {
        if (pid_ > 0 && !finished_) Kill();
    }
    haGameProcess(const haGameProcess&) = delete;
    haGameProcess& operator=(const haGameProcess&) = delete;

    // Waits for the end; the exit code, or -1 when a signal ended it.
    int Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        finished_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Kill() {
        ::kill(pid_, SIGKILL);
        Wait();
    }
    bool Running() {
        if (finished_) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == 0) return true;
        finished_ = true;
        return false;
    }
    std::string Output() const {
        std::ifstream file(output_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // The output's lines that contain `text`.
    std::vector<std::string> LinesWith(const std::string& text) const {
        std::vector<std::string> found;
        std::string all = Output();
        for (std::size_t start = 0; start < all.size();) {
            std::size_t end = all.find('\n', start);
            if (end == std::string::npos) end = all.size();
            std::string line = all.substr(start, end - start);
            if (line.find(text) != std::string::npos) found.push_back(line);
            start = end + 1;
        }
        return found;
    }

    // Whether a "battle resumed at turn T, fingerprint F" line takes up the last "battle saved"
    // line of a killed process: the same turn and fingerprint, or the turn after it when the
    // kill came after that turn was written but before its line was.
    static bool ResumesLastSave(const std::string& resumed, const std::string& lastSave) {
        const auto turnAndRest = [](const std::string& line) { return line.substr(line.find("turn ")); };
        const auto turnOf = [](const std::string& line) { return std::atoi(line.c_str() + line.find("turn ") + 5); };
        if (resumed.find("battle resumed at ") == std::string::npos) return false;
        return turnAndRest(resumed) == turnAndRest(lastSave) || turnOf(resumed) == turnOf(lastSave) + 1;
    }

private:
    static std::vector<std::string> Headless(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "--headless");
        return arguments;
    }

    std::string output_;
    pid_t pid_ = -1;
    bool finished_ = false;
};
