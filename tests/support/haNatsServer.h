#pragma once
// A real message server for a test: nats-server with JetStream on a free loopback port, its
// configuration and store in the test's own folder, stopped by its id. It can be killed and
// started again on the same port and store, as a server that crashed and came back.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>
#include <fstream>
#include <string>
#include <thread>

class haNatsServer {
public:
    // `more` is added to the configuration as it is: a cluster block, a server name.
    explicit haNatsServer(std::string folder, const std::string& more = "")
        : folder_(std::move(folder)), port_(FreePort()) {
        {
            std::ofstream config(folder_ + "/nats.conf");
            config << "host: 127.0.0.1\nport: " << port_ << "\n"
                   << "jetstream { store_dir: \"" << folder_ << "/store\" }\n"
                   << more;
        }
        Start();
    }
    ~haNatsServer() { Stop(SIGTERM); }
    haNatsServer(const haNatsServer&) = delete;
    haNatsServer& operator=(const haNatsServer&) = delete;

    std::string Url() const { return "nats://127.0.0.1:" + std::to_string(port_); }
    // True once the server greets a client and says its JetStream is on.
    bool Ready() const { return ready_; }

    void Start() {
        pid_ = ::fork();
        if (pid_ == 0) {
            std::FILE* sink = std::freopen((folder_ + "/nats.log").c_str(), "a", stdout);
            if (sink) ::dup2(::fileno(stdout), STDERR_FILENO);
            const std::string config = folder_ + "/nats.conf";
            ::execlp("nats-server", "nats-server", "-c", config.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ready_ = false;
        for (int attempt = 0; attempt < 200 && !ready_; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ready_ = Greets();
        }
    }
    void Stop(int signal) {
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    static int FreePort() {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(s);
        return ntohs(address.sin_port);
    }
private:
    bool Greets() const {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port_));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval timeout{1, 0};
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        std::string greeting;
        if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            char buffer[2048];
            ssize_t got = ::recv(s, buffer, sizeof buffer, 0);
            if (got > 0) greeting.assign(buffer, static_cast<size_t>(got));
        }
        ::close(s);
        return greeting.find("\"jetstream\":true") != std::string::npos;
    }

    std::string folder_;
    int port_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

// Three servers of one cluster on this machine, each with its own store under `folder`, routed
// to the other two. Empty when one did not start.
inline std::vector<std::unique_ptr<haNatsServer>> haNatsCluster(const std::string& folder) {
    const int routes[3] = {haNatsServer::FreePort(), haNatsServer::FreePort(), haNatsServer::FreePort()};
    std::vector<std::unique_ptr<haNatsServer>> nodes;
    for (int n = 0; n < 3; ++n) {
        const std::string node = folder + "/n" + std::to_string(n);
        std::filesystem::create_directories(node);
        std::string more = "server_name: n" + std::to_string(n) + "\ncluster { name: ha, host: 127.0.0.1, port: " +
                           std::to_string(routes[n]) + ", routes: [";
        for (int other = 0; other < 3; ++other)
            if (other != n) more += " \"nats-route://127.0.0.1:" + std::to_string(routes[other]) + "\",";
        more += " ] }\n";
        nodes.push_back(std::make_unique<haNatsServer>(node, more));
        if (!nodes.back()->Ready()) return {};
    }
    return nodes;
}

