#pragma once
// A real message server for a test: nats-server with JetStream on loopback, its configuration,
// store and log in the test's own folder, stopped by its id. The server picks its own free
// ports (a port a test picks may be taken by a test running beside it before the server binds
// it) and the fixture reads them from the server's log. It can be killed and started again on
// the same ports and store, as a server that crashed and came back.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class haNatsServer {
public:
    // `more` is added to the configuration as it is. A WebSocket listener given there as
    // `websocket { host: 127.0.0.1, port: -1 ...` gets a free port too (WebSocketPort).
    explicit haNatsServer(std::string folder, std::string more = "") : folder_(std::move(folder)), more_(std::move(more)) {
        Start();
    }
    ~haNatsServer() { Stop(SIGTERM); }
    haNatsServer(const haNatsServer&) = delete;
    haNatsServer& operator=(const haNatsServer&) = delete;

    std::string Url() const { return "nats://127.0.0.1:" + std::to_string(port_); }
    int WebSocketPort() const { return webSocketPort_; }
    // True once the server says it is ready and on which port.
    bool Ready() const { return ready_; }

    void Start() {
        {
            // Started again, it takes the ports it had, so its clients find it where it was.
            std::string more = more_;
            if (webSocketPort_ > 0) Replace(more, "websocket { host: 127.0.0.1, port: -1", webSocketPort_);
            std::ofstream config(folder_ + "/nats.conf");
            config << "host: 127.0.0.1\nport: " << (port_ > 0 ? port_ : -1) << "\n"
                   << "jetstream { store_dir: \"" << folder_ << "/store\" }\n"
                   << more;
        }
        const std::string log = folder_ + "/nats.log";
        std::filesystem::remove(log);
        pid_ = ::fork();
        if (pid_ == 0) {
            std::FILE* sink = std::freopen(log.c_str(), "w", stdout);
            if (sink) ::dup2(::fileno(stdout), STDERR_FILENO);
            const std::string config = folder_ + "/nats.conf";
            ::execlp("nats-server", "nats-server", "-c", config.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ready_ = false;
        for (int attempt = 0; attempt < 400 && !ready_; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::ifstream in(log);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (text.find("Server is ready") == std::string::npos) {
                int status = 0;
                if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                    pid_ = -1;
                    return;  // it could not start; its log says why
                }
                continue;
            }
            port_ = PortAfter(text, "Listening for client connections on 127.0.0.1:");
            const int webSocket = PortAfter(text, "Listening for websocket clients on ws://127.0.0.1:");
            if (webSocket > 0) webSocketPort_ = webSocket;
            ready_ = port_ > 0;
        }
    }
    void Stop(int signal) {
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    static int PortAfter(const std::string& text, const std::string& mark) {
        const size_t at = text.rfind(mark);
        return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + mark.size());
    }
    static void Replace(std::string& text, const std::string& what, int port) {
        const size_t at = text.find(what);
        if (at != std::string::npos)
            text.replace(at, what.size(), what.substr(0, what.size() - 2) + std::to_string(port));
    }

    std::string folder_;
    std::string more_;
    int port_ = -1;
    int webSocketPort_ = -1;
    pid_t pid_ = -1;
    bool ready_ = false;
};

// Three servers of one cluster on this machine, each with its own store under `folder`, routed
// to the other two. JetStream wants every node's routes in its configuration, so their ports
// are picked beforehand; one taken meanwhile by a test running beside this one stops that node,
// and the cluster is made again on other ports. Empty when it never started.
inline int haFreePort() {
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

inline std::vector<std::unique_ptr<haNatsServer>> haNatsCluster(const std::string& folder) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int routes[3] = {haFreePort(), haFreePort(), haFreePort()};
        std::vector<std::unique_ptr<haNatsServer>> nodes;
        for (int n = 0; n < 3; ++n) {
            const std::string node = folder + "/try" + std::to_string(attempt) + "/n" + std::to_string(n);
            std::filesystem::create_directories(node);
            std::string more = "server_name: n" + std::to_string(n) + "\ncluster { name: ha, host: 127.0.0.1, port: " +
                               std::to_string(routes[n]) + ", routes: [";
            for (int other = 0; other < 3; ++other)
                if (other != n) more += " \"nats-route://127.0.0.1:" + std::to_string(routes[other]) + "\",";
            more += " ] }\n";
            nodes.push_back(std::make_unique<haNatsServer>(node, more));
            if (!nodes.back()->Ready()) break;
        }
        if (nodes.size() == 3 && nodes.back()->Ready()) return nodes;
    }
    return {};
}
