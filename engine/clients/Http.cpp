// HTTP/1.1 POST over a TCP socket, with bounded connect, send and receive.
#include "engine/clients/Http.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/core/Log.h"

namespace vz::net {

std::optional<HttpUrl> ParseHttpUrl(std::string_view url, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<HttpUrl> {
    if (error) *error = why;
    return std::nullopt;
  };
  HttpUrl u;
  size_t sep = url.find("://");
  if (sep == std::string_view::npos) return fail("no scheme (expected http://host:port/path)");
  u.scheme = std::string(url.substr(0, sep));
  for (char& c : u.scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (u.scheme != "http" && u.scheme != "https") return fail("the scheme is neither http nor https");
  u.port = u.scheme == "https" ? 443 : 80;
  std::string_view rest = url.substr(sep + 3);
  size_t slash = rest.find('/');
  std::string_view hostPort = rest.substr(0, slash);
  u.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x21 || c == 0x7f) return fail("control characters or spaces in the URL");
  if (hostPort.find('@') != std::string_view::npos) return fail("credentials in the URL are not supported");
  std::string_view portText;
  if (!hostPort.empty() && hostPort.front() == '[') {
    size_t close = hostPort.find(']');
    if (close == std::string_view::npos) return fail("unclosed [ in the host");
    u.host = std::string(hostPort.substr(1, close - 1));
    std::string_view after = hostPort.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return fail("text after the host");
      portText = after.substr(1);
    }
  } else {
    size_t colon = hostPort.rfind(':');
    u.host = std::string(hostPort.substr(0, colon));
    if (colon != std::string_view::npos) portText = hostPort.substr(colon + 1);
  }
  if (u.host.empty()) return fail("no host");
  if (!portText.empty()) {
    int p = 0;
    for (char c : portText) {
      if (c < '0' || c > '9' || p > 65535) return fail("a bad port");
      p = p * 10 + (c - '0');
    }
    if (p <= 0 || p > 65535) return fail("a bad port");
    u.port = p;
  }
  return u;
}

namespace {

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return ms < 0 ? 0 : int(ms);
}

int Connect(const HttpUrl& u, Clock::time_point deadline, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  std::string port = std::to_string(u.port);
  int rc = getaddrinfo(u.host.c_str(), port.c_str(), &hints, &res);
  if (rc != 0) {
    error = Str("cannot resolve ", u.host, ": ", gai_strerror(rc));
    return -1;
  }
  int fd = -1;
  for (addrinfo* a = res; a; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    int flags = fcntl(fd, F_GETFL, 0);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int c = connect(fd, a->ai_addr, a->ai_addrlen);
    if (c != 0 && errno == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, RemainingMs(deadline)) == 1) {
        int err = 0;
        socklen_t len = sizeof err;
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
        c = err == 0 ? 0 : -1;
        if (err) errno = err;
      } else {
        errno = ETIMEDOUT;
        c = -1;
      }
    }
    if (c == 0) {
      fcntl(fd, F_SETFL, flags);
      break;
    }
    error = Str("cannot connect to ", u.host, ":", u.port, ": ", std::strerror(errno));
    close(fd);
    fd = -1;
  }
  freeaddrinfo(res);
  return fd;
}

bool SendAll(int fd, std::string_view data, Clock::time_point deadline) {
  size_t sent = 0;
  while (sent < data.size()) {
    pollfd p{fd, POLLOUT, 0};
    if (poll(&p, 1, RemainingMs(deadline)) != 1) return false;
    ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    sent += size_t(n);
  }
  return true;
}

}  // namespace

HttpResult HttpPost(const HttpUrl& u, std::string_view contentType, std::string_view body, double timeoutSeconds) {
  HttpResult r;
  if (u.scheme != "http") {
    r.error = "https needs TLS, which this client does not have";
    return r;
  }
  auto deadline = Clock::now() + std::chrono::milliseconds(int64_t(timeoutSeconds * 1000));
  int fd = Connect(u, deadline, r.error);
  if (fd < 0) return r;
  std::string hostHeader = u.host.find(':') != std::string::npos ? "[" + u.host + "]" : u.host;
  std::string req = Str("POST ", u.path, " HTTP/1.1\r\nHost: ", hostHeader, ":", u.port, "\r\nContent-Type: ", contentType,
                        "\r\nContent-Length: ", body.size(), "\r\nConnection: close\r\nUser-Agent: vadazu\r\n\r\n");
  if (!SendAll(fd, req, deadline) || !SendAll(fd, body, deadline)) {
    r.error = "the connection failed while sending";
    close(fd);
    return r;
  }
  std::string in;
  char buf[4096];
  constexpr size_t kMaxAnswer = 1 << 20;
  size_t headerEnd = std::string::npos;
  long contentLength = -1;
  while (in.size() < kMaxAnswer) {
    pollfd p{fd, POLLIN, 0};
    int pr = poll(&p, 1, RemainingMs(deadline));
    if (pr != 1) {
      if (headerEnd == std::string::npos) r.error = "no answer in time";
      break;
    }
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    in.append(buf, size_t(n));
    if (headerEnd == std::string::npos) {
      headerEnd = in.find("\r\n\r\n");
      if (headerEnd != std::string::npos) {
        std::string head = in.substr(0, headerEnd);
        for (char& c : head) c = char(std::tolower(static_cast<unsigned char>(c)));
        size_t cl = head.find("\ncontent-length:");
        if (cl != std::string::npos) contentLength = std::strtol(head.c_str() + cl + 16, nullptr, 10);
      }
    }
    if (headerEnd != std::string::npos && contentLength >= 0 && in.size() >= headerEnd + 4 + size_t(contentLength)) break;
  }
  close(fd);
  if (in.rfind("HTTP/1.", 0) != 0 || in.size() < 12) {
    if (r.error.empty()) r.error = "not an HTTP answer";
    return r;
  }
  r.status = std::atoi(in.c_str() + 9);
  if (headerEnd != std::string::npos) r.body = in.substr(headerEnd + 4);
  r.ok = r.status >= 200 && r.status < 300;
  if (!r.ok && r.error.empty()) r.error = Str("the endpoint answered ", r.status);
  return r;
}

}  // namespace vz::net
