// HTTP and HTTPS POSTs through libcurl: certificates and host names checked, no redirects, every step bounded.
#include "engine/clients/Http.h"

#include <curl/curl.h>

#include <mutex>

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

constexpr size_t kMaxAnswer = 1 << 20;

size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  size_t n = size * count;
  // A longer answer is cut off: returning less than given ends the transfer.
  if (body->size() + n > kMaxAnswer) return 0;
  body->append(data, n);
  return n;
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpResult HttpPost(const HttpUrl& u, std::string_view contentType, std::string_view body, double timeoutSeconds) {
  HttpResult r;
  if (u.scheme != "http" && u.scheme != "https") {
    r.error = "only http and https are spoken";
    return r;
  }
  GlobalInit();
  CURL* c = curl_easy_init();
  if (!c) {
    r.error = "the HTTP library could not start";
    return r;
  }
  std::string host = u.host.find(':') != std::string::npos ? "[" + u.host + "]" : u.host;
  std::string url = u.scheme + "://" + host + ":" + std::to_string(u.port) + u.path;
  std::string typeHeader = "Content-Type: " + std::string(contentType);
  curl_slist* headers = curl_slist_append(nullptr, typeHeader.c_str());
  headers = curl_slist_append(headers, "Expect:");
  long ms = long(timeoutSeconds * 1000);
  char why[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, ms);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, ms);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "vadazu");
  curl_easy_setopt(c, CURLOPT_POST, 1L);
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, why);
  CURLcode rc = curl_easy_perform(c);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(c);
  r.status = int(status);
  if (rc != CURLE_OK) {
    if (rc == CURLE_OPERATION_TIMEDOUT) r.error = status ? "the answer did not finish in time" : "no answer in time";
    else r.error = why[0] ? why : curl_easy_strerror(rc);
    if (rc != CURLE_WRITE_ERROR) r.status = int(status);
    return r;
  }
  r.ok = r.status >= 200 && r.status < 300;
  if (!r.ok) r.error = "the endpoint answered " + std::to_string(r.status);
  return r;
}

}  // namespace vz::net
