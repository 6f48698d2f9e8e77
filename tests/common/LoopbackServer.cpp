/*
 * Answers HTTP requests on a free loopback port with whatever a test has set for each path. The
 * constructor binds, listens and starts a thread that accepts connections; each connection gets a
 * worker that reads the request head, copies the matching route and replies in the way its kind
 * asks for. Routes and the last method are shared between test and worker threads under one mutex.
 * The stop flag ends the waiting loops, which poll in short steps so that the destructor can join
 * every thread.
 */
#include "tests/common/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace testutil {
namespace {

bool SendAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        // May take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed connection
        // into an error result; otherwise SIGPIPE could end the whole test program.
        const ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
        if (w <= 0) return false;
        data += w;
        n -= size_t(w);
    }
    return true;
}
bool SendAll(int fd, const std::string& s) { return SendAll(fd, s.data(), s.size()); }

const char* Reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

int BindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, so servers running side by side do not collide. The
    // number is known only after bind and is read back with getsockname.
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("bind failed");
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

}  // namespace

LoopbackServer::LoopbackServer() {
    listener_ = BindLoopback(port_);
    ::listen(listener_, 16);
    // Started after listen, so a client can connect as soon as the constructor returns; early
    // connections wait in the queue.
    acceptor_ = std::thread([this] { Accept(); });
}

LoopbackServer::~LoopbackServer() {
    // The order matters: set the flag, then join the acceptor, and only then go through the
    // workers, because the acceptor adds to that list. The listener is closed last, when no thread
    // uses it.
    stop_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread& t : workers_)
        if (t.joinable()) t.join();
    ::close(listener_);
}

std::string LoopbackServer::DeadUrl(const std::string& path) {
    int port = 0;
    const int fd = BindLoopback(port);
    ::close(fd);  // nothing listens there now
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

void LoopbackServer::Set(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
}

std::string LoopbackServer::Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

std::string LoopbackServer::LastMethod() const {
    std::lock_guard lock(mutex_);
    return lastMethod_;
}

void LoopbackServer::Accept() {
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        // Wakes every 50 ms even without a client, to look at the stop flag again.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) continue;
        workers_.emplace_back([this, fd] {
            Serve(fd);
            ::close(fd);
        });
    }
}

void LoopbackServer::Serve(int fd) {
    // Read the request head (the requests here have no body worth reading).
    std::string head;
    char buf[1024];
    // The head can arrive in several pieces, so it is collected until the blank line that ends it.
    while (head.find("\r\n\r\n") == std::string::npos && !stop_) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        // A client that leaves before finishing its head gets no answer and is not counted as a
        // request.
        if (n <= 0) return;
        head.append(buf, size_t(n));
    }
    ++requests_;
    const size_t sp1 = head.find(' ');
    const size_t sp2 = head.find(' ', sp1 + 1);
    const std::string method = head.substr(0, sp1);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4 on.
    // Without a space the whole head becomes the method and the path is "/".
    const std::string path = sp1 == std::string::npos ? "/" : head.substr(sp1 + 1, sp2 - sp1 - 1);
    Route route;
    {
        // The route is copied so the lock is not held while a slow answer goes out, and a test can
        // call Set meanwhile.
        std::lock_guard lock(mutex_);
        lastMethod_ = method;
        const auto it = routes_.find(path);
        if (it == routes_.end()) route.status = 404;
        else route = it->second;
    }
    auto header = [&](unsigned long long length, const std::string& extra = "") {
        return "HTTP/1.1 " + std::to_string(route.status) + " " + Reason(route.status) +
               "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " + std::to_string(length) +
               "\r\n" + extra + "\r\n";
    };
    auto sleepUnlessStopped = [this](double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    switch (route.kind) {
    case Route::Kind::Body:
        SendAll(fd, header(route.body.size()) + route.body);
        break;
    case Route::Kind::Redirect:
        // Set before the call below, because `header` reads the status from the route at the
        // moment it is called.
        route.status = 302;
        SendAll(fd, header(0, "Location: " + route.location + "\r\n"));
        break;
    case Route::Kind::Hang:
        while (!stop_) {
            // Answer nothing; notice when the client gives up.
            pollfd p{fd, POLLIN, 0};
            // Readable with nothing to receive means the client has closed. Bytes it may still
            // send are read and thrown away.
            if (::poll(&p, 1, 50) > 0 && ::recv(fd, buf, sizeof buf, 0) <= 0) return;
        }
        break;
    case Route::Kind::Drip:
        if (!SendAll(fd, header(route.body.size()))) return;
        for (char c : route.body) {
            if (stop_ || !SendAll(fd, &c, 1)) return;
            // Waits after each byte, so 10 bytes at 0.5 seconds take about 5 seconds. The wait is
            // cut into 10 ms naps so that stopping is not held up.
            sleepUnlessStopped(route.dripSeconds);
        }
        break;
    case Route::Kind::Huge: {
        if (!SendAll(fd, header(route.hugeBytes))) return;
        // One block is sent again and again, so memory use does not grow with the announced
        // length.
        const std::string chunk(64 * 1024, '0');
        for (unsigned long long sent = 0; sent < route.hugeBytes && !stop_; sent += chunk.size())
            if (!SendAll(fd, chunk)) return;
        break;
    }
    }
}

}  // namespace testutil
