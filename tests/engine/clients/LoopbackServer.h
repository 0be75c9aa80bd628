// A tiny HTTP server on 127.0.0.1 for the uploader's tests: bounded in requests and lifetime, stops by itself.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vz::testing {

// A loopback port nothing listens on right now.
inline int FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  // Both bind and getsockname take a as a generic sockaddr; it starts zeroed so its padding holds
  // no stray bytes.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the kernel to pick an unused port. bind does not write its choice into a, so
  // getsockname has to read it back.
  a.sin_port = 0;
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

// One background thread accepts connections one at a time, answers a single request on each and
// closes it. What it receives is recorded under m_, and the test reads copies while the thread
// runs.
class LoopbackServer {
 public:
  static constexpr int kMaxRequests = 200;
  static constexpr double kMaxLifetime = 20.0;

  // Answers the statuses given (in order), then 200 for the rest.
  explicit LoopbackServer(int port, std::deque<int> statuses = {}) : statuses_(std::move(statuses)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    // Lets a test bind the same port again while old connections on it are still in TIME_WAIT.
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    ok_ = bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd_, 16) == 0;
    // The thread starts after listen has succeeded, so a client may connect as soon as the
    // constructor returns. If binding fails, there is no thread and Stop has only the socket to
    // close.
    if (ok_) thread_ = std::thread([this] { Run(); });
  }
  ~LoopbackServer() { Stop(); }
  bool ok() const { return ok_; }
  void Stop() {
    stop_ = true;
    // Join before closing, because the thread still polls fd_. Setting fd_ to -1 afterwards lets
    // the destructor run Stop again after an explicit call.
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  std::vector<std::string> bodies() {
    std::lock_guard<std::mutex> lk(m_);
    return bodies_;
  }
  std::vector<std::string> heads() {
    std::lock_guard<std::mutex> lk(m_);
    return heads_;
  }
  // Also counts connections that ended before a full head arrived, so it can exceed
  // heads().size().
  int requests() const { return requests_; }

 private:
  int fd_ = -1;
  bool ok_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
  std::mutex m_;
  std::deque<int> statuses_;
  std::vector<std::string> bodies_, heads_;

  void Run() {
    auto start = std::chrono::steady_clock::now();
    while (!stop_ && requests_ < kMaxRequests &&
           std::chrono::steady_clock::now() - start < std::chrono::duration<double>(kMaxLifetime)) {
      pollfd p{fd_, POLLIN, 0};
      // The 50 ms timeout bounds how long an idle server takes to notice stop_ or the end of its
      // lifetime.
      if (poll(&p, 1, 50) != 1) continue;
      int c = accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      Serve(c);
      close(c);
    }
  }

  void Serve(int c) {
    std::string in;
    char buf[4096];
    size_t headEnd = std::string::npos, want = 0;
    // At 10 ms a turn, a silent client holds the thread for about 4 seconds at most.
    for (int spins = 0; spins < 400; ++spins) {
      pollfd p{c, POLLIN, 0};
      if (poll(&p, 1, 10) != 1) continue;
      ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      in.append(buf, size_t(n));
      // The search covers the whole buffer, so a blank line split across two reads is still found.
      if (headEnd == std::string::npos && (headEnd = in.find("\r\n\r\n")) != std::string::npos) {
        size_t cl = in.find("Content-Length: ");
        want = cl == std::string::npos ? 0 : std::stoul(in.substr(cl + 16));
      }
      // The 4 is the length of the blank line's "\r\n\r\n". With a 60-byte head and a length of
      // 10, reading stops at 74 bytes.
      if (headEnd != std::string::npos && in.size() >= headEnd + 4 + want) break;
    }
    requests_++;
    int status = 200;
    {
      std::lock_guard<std::mutex> lk(m_);
      if (!statuses_.empty()) {
        status = statuses_.front();
        statuses_.pop_front();
      }
      if (headEnd != std::string::npos) {
        heads_.push_back(in.substr(0, headEnd));
        // Bodies are kept for status 200 alone: with statuses {500}, an upload sent twice gives
        // two heads but one body.
        if (status == 200) bodies_.push_back(in.substr(headEnd + 4));
      }
    }
    std::string reply = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Error") +
                        "\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    // MSG_NOSIGNAL turns a client that has hung up into a failed send instead of a SIGPIPE that
    // would end the test process.
    send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
  }
};

}  // namespace vz::testing
