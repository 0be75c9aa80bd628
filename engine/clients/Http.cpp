// HTTP and HTTPS POSTs through libcurl: certificates and host names checked, no redirects, every step
// bounded. libcurl (with the thirty libraries it brings: TLS, Kerberos, LDAP, HTTP/2...) is opened on the
// first POST, not at process start: a run that uploads nothing never loads it.
#include "engine/clients/Http.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/SharedLibrary.h"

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
  // The cast matters: tolower on a negative char is undefined behaviour.
  for (char& c : u.scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (u.scheme != "http" && u.scheme != "https") return fail("the scheme is neither http nor https");
  u.port = u.scheme == "https" ? 443 : 80;
  std::string_view rest = url.substr(sep + 3);
  size_t slash = rest.find('/');
  std::string_view hostPort = rest.substr(0, slash);
  u.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
  // Checks the whole URL, path included, because HttpPost puts the pieces back together without
  // escaping them.
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x21 || c == 0x7f) return fail("control characters or spaces in the URL");
  // Looks only before the first slash, so an @ in the path is accepted.
  if (hostPort.find('@') != std::string_view::npos) return fail("credentials in the URL are not supported");
  std::string_view portText;
  if (!hostPort.empty() && hostPort.front() == '[') {
    size_t close = hostPort.find(']');
    if (close == std::string_view::npos) return fail("unclosed [ in the host");
    // "[::1]:8080" gives host "::1" and leaves ":8080" for the port; HttpPost puts the brackets
    // back.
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
      // Testing p before it grows keeps a long run of digits from overflowing: "655360" reaches
      // 65536 after five digits and fails at the sixth. "99999" ends the loop first and is caught
      // by the range check below.
      if (c < '0' || c > '9' || p > 65535) return fail("a bad port");
      p = p * 10 + (c - '0');
    }
    if (p <= 0 || p > 65535) return fail("a bad port");
    u.port = p;
  }
  return u;
}

namespace {

constexpr size_t kMaxAnswer = 1 << 20;

// libcurl calls this for each piece of the answer, with HttpPost's result body as user. A refused
// piece is not appended, and curl_easy_perform then returns CURLE_WRITE_ERROR, so the POST fails
// even when the status was 2xx.
size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  size_t n = size * count;
  // A longer answer is cut off: returning less than given ends the transfer.
  if (body->size() + n > kMaxAnswer) return 0;
  body->append(data, n);
  return n;
}

// The functions used, found in the library on the first POST. Their types are the headers' (the ABI of
// libcurl.so.4 is stable); curl_easy_setopt and curl_easy_getinfo take their value through "...".
struct Curl {
  decltype(&curl_global_init) global_init = nullptr;
  // Doubles as the mark of a loaded library: LoadCurl tests this pointer alone, so the table must
  // be stored whole or not at all.
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

// One per process; the mutex guards every other member.
struct CurlLoader {
  std::mutex mutex;
#ifdef __ANDROID__
  // An APK's libraries carry no version in their names.
  platform::SharedLibrary library{"libcurl.so"};
#else
  platform::SharedLibrary library{"libcurl.so.4"};
#endif
  // Set before the attempt, so a failure is remembered too and later POSTs get the stored error
  // without another try.
  bool tried = false;
  Curl api;
  std::string error;  // why there is no api
};

CurlLoader& Loader() {
  static CurlLoader l;
  return l;
}

template <class Fn>
bool Bind(platform::SharedLibrary& lib, const char* name, Fn& fn, std::string& error) {
  fn = reinterpret_cast<Fn>(lib.Find(name, &error));
  return fn != nullptr;
}

// The library's functions (a copy: a POST in flight keeps its own while UseHttpLibrary resets the
// loader; the library is never unloaded), or nothing with the reason (said once in the log) in *error.
std::optional<Curl> LoadCurl(std::string* error) {
  CurlLoader& l = Loader();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!l.tried) {
    l.tried = true;
    // Filled locally, so a library lacking one function never leaves a half-filled table in the
    // loader.
    Curl c;
    std::string why;
    // The chain stops at the first function not found, leaving the reason for that one in why.
    bool ok =
        Bind(l.library, "curl_global_init", c.global_init, why) && Bind(l.library, "curl_easy_init", c.easy_init, why) &&
        Bind(l.library, "curl_easy_setopt", c.easy_setopt, why) && Bind(l.library, "curl_easy_perform", c.easy_perform, why) &&
        Bind(l.library, "curl_easy_getinfo", c.easy_getinfo, why) && Bind(l.library, "curl_easy_cleanup", c.easy_cleanup, why) &&
        Bind(l.library, "curl_easy_strerror", c.easy_strerror, why) &&
        Bind(l.library, "curl_slist_append", c.slist_append, why) &&
        Bind(l.library, "curl_slist_free_all", c.slist_free_all, why);
    // Must come before any easy handle is made, and runs under the lock because global set-up may
    // not be thread-safe.
    if (ok && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      ok = false;
      why = "curl_global_init failed";
    }
    if (ok) {
      l.api = c;
      l.error.clear();
    } else {
      l.error = "the HTTP library " + l.library.soname() + " could not be loaded (" + why + ")";
      LogWarning("HTTP: ", l.error, "; nothing is sent this run");
    }
  }
  if (l.api.easy_init) return l.api;
  if (error) *error = l.error;
  return std::nullopt;
}

}  // namespace

void UseHttpLibrary(const std::string& soname) {
  CurlLoader& l = Loader();
  std::lock_guard<std::mutex> lock(l.mutex);
  l.library.Rename(soname);
  l.tried = false;
  // Without this, LoadCurl would go on handing out the old functions if the new library failed to
  // load.
  l.api = Curl{};
  l.error.clear();
}

HttpResult HttpPost(const HttpUrl& u, std::string_view contentType, std::string_view body, double timeoutSeconds) {
  HttpResult r;
  if (u.scheme != "http" && u.scheme != "https") {
    r.error = "only http and https are spoken";
    return r;
  }
  const std::optional<Curl> api = LoadCurl(&r.error);
  if (!api) return r;
  CURL* c = api->easy_init();
  if (!c) {
    r.error = "the HTTP library could not start";
    return r;
  }
  // A colon in the host means IPv6, which needs brackets to keep it apart from the port: "::1"
  // with 8080 becomes "[::1]:8080".
  std::string host = u.host.find(':') != std::string::npos ? "[" + u.host + "]" : u.host;
  std::string url = u.scheme + "://" + host + ":" + std::to_string(u.port) + u.path;
  std::string typeHeader = "Content-Type: " + std::string(contentType);
  curl_slist* headers = api->slist_append(nullptr, typeHeader.c_str());
  // A header name with no value removes the header. Otherwise libcurl may send "Expect:
  // 100-continue" with larger bodies and wait for a reply before sending them.
  headers = api->slist_append(headers, "Expect:");
  // setopt reads this through "...", so it must be a long. 3.0 gives 3000; anything under 0.001
  // gives 0, which libcurl takes as no limit on the transfer.
  long ms = long(timeoutSeconds * 1000);
  char why[CURL_ERROR_SIZE] = "";
  api->easy_setopt(c, CURLOPT_URL, url.c_str());
  api->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  api->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for its timeouts, which is unsafe when POSTs run on a worker
  // thread.
  api->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  api->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  api->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  api->easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, ms);
  api->easy_setopt(c, CURLOPT_TIMEOUT_MS, ms);
  api->easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  api->easy_setopt(c, CURLOPT_USERAGENT, "vadazu");
  api->easy_setopt(c, CURLOPT_POST, 1L);
  // libcurl keeps this pointer without copying, so body must outlive the transfer. A string_view
  // need not end in a zero, hence the explicit size next.
  api->easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
  api->easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
  api->easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
  api->easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
  api->easy_setopt(c, CURLOPT_ERRORBUFFER, why);
  CURLcode rc = api->easy_perform(c);
  // Stays 0 when no response arrived, which the timeout message below relies on.
  long status = 0;
  api->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  // The handle refers to this list without copying it, so it is freed only once the transfer is
  // over.
  api->slist_free_all(headers);
  api->easy_cleanup(c);
  r.status = int(status);
  if (rc != CURLE_OK) {
    if (rc == CURLE_OPERATION_TIMEDOUT) r.error = status ? "the answer did not finish in time" : "no answer in time";
    else r.error = why[0] ? why : api->easy_strerror(rc);
    if (rc != CURLE_WRITE_ERROR) r.status = int(status);
    return r;
  }
  // Since redirects are not followed, a 302 ends here as a failure: "the endpoint answered 302".
  r.ok = r.status >= 200 && r.status < 300;
  if (!r.ok) r.error = "the endpoint answered " + std::to_string(r.status);
  return r;
}

}  // namespace vz::net
