#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the tests of the web-facing services: each path is a
// route that answers as told (a body, a status, a redirect, a body that never comes, a slow drip
// of bytes, a huge body). It runs on its own threads from construction to destruction.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testutil {

struct Route {
    enum class Kind { Body, Hang, Drip, Huge, Redirect };
    Kind kind = Kind::Body;
    int status = 200;
    std::string body;
    std::string location;          // Redirect
    double dripSeconds = 0.2;      // Drip: one byte of `body` this often
    unsigned long long hugeBytes = 100ull << 20;  // Huge: declared and sent (zeros) until the client leaves

    static Route Answer(int status, std::string body) {
        Route r;
        r.status = status;
        r.body = std::move(body);
        return r;
    }
    static Route Hang() { return Of(Kind::Hang); }
    static Route Huge() { return Of(Kind::Huge); }
    static Route Drip(std::string body, double seconds) {
        Route r = Of(Kind::Drip);
        r.body = std::move(body);
        r.dripSeconds = seconds;
        return r;
    }
    static Route RedirectTo(std::string location) {
        Route r = Of(Kind::Redirect);
        r.location = std::move(location);
        return r;
    }

private:
    static Route Of(Kind kind) {
        Route r;
        r.kind = kind;
        return r;
    }
};

class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void Set(const std::string& path, Route route);
    std::string Url(const std::string& path) const;
    int Port() const { return port_; }
    int Requests() const { return requests_.load(); }
    // The method of the last request ("GET", "POST").
    std::string LastMethod() const;

    // A URL on this machine where nothing listens (the port was bound and released).
    static std::string DeadUrl(const std::string& path);

private:
    void Accept();
    void Serve(int fd);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::string lastMethod_;
    std::thread acceptor_;
    std::vector<std::thread> workers_;
};

}  // namespace testutil
