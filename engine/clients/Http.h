// The analytics uploader's POSTs, over HTTP or HTTPS (certificates checked).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vz::net {

struct HttpUrl {
  std::string scheme;  // "http" or "https"
  std::string host;    // without brackets for IPv6
  int port = 80;
  std::string path = "/";
};

// "http://host[:port][/path]"; nullopt (with the reason in *error) for anything else.
std::optional<HttpUrl> ParseHttpUrl(std::string_view url, std::string* error = nullptr);

struct HttpResult {
  bool ok = false;    // a 2xx answer
  int status = 0;     // 0 when no answer came
  std::string error;  // why not, for the log
  std::string body;
};

// One POST. Connecting is bounded by the timeout, and so is the whole exchange; an answer over 1 MiB is
// cut off. An https peer must show a certificate this machine trusts for the host; redirects are never followed.
// The HTTP library (libcurl.so.4) is opened by the first POST; without it every POST fails with the
// reason, said once in the log.
HttpResult HttpPost(const HttpUrl& url, std::string_view contentType, std::string_view body, double timeoutSeconds = 3.0);

// Opens this library instead of libcurl.so.4 on the next POST (tests: a missing one).
void UseHttpLibrary(const std::string& soname);

}  // namespace vz::net
