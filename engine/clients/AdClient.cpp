// The ad client's call forwarding and its queue of notifications.
#include "engine/clients/AdClient.h"

#include <deque>

#include "engine/clients/LocalAdNetwork.h"
#include "engine/core/Log.h"

namespace vz::ads {

const char* AdFormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::Banner:
      return "banner";
    case AdFormat::MRec:
      return "mrec";
    case AdFormat::AppOpen:
      return "appopen";
  }
  return "?";
}

const char* AdEventKindName(AdEventKind k) {
  switch (k) {
    case AdEventKind::Loaded:
      return "loaded";
    case AdEventKind::LoadFailed:
      return "load failed";
    case AdEventKind::Displayed:
      return "displayed";
    case AdEventKind::DisplayFailed:
      return "display failed";
    case AdEventKind::Clicked:
      return "clicked";
    case AdEventKind::Hidden:
      return "hidden";
    case AdEventKind::ReceivedReward:
      return "received reward";
    case AdEventKind::RevenuePaid:
      return "revenue paid";
  }
  return "?";
}

const char* ErrorCodeName(ErrorCode c) {
  switch (c) {
    case ErrorCode::None:
      return "NONE";
    case ErrorCode::NoFill:
      return "NO_FILL";
    case ErrorCode::NoNetwork:
      return "NO_NETWORK";
    case ErrorCode::NotInitialized:
      return "NOT_INITIALIZED";
    case ErrorCode::AdNotReady:
      return "AD_NOT_READY";
    case ErrorCode::InvalidAdUnit:
      return "INVALID_AD_UNIT";
    case ErrorCode::AlreadyShowing:
      return "ALREADY_SHOWING";
    case ErrorCode::Internal:
      return "INTERNAL_ERROR";
  }
  return "?";
}

const char* BannerPositionName(BannerPosition p) {
  switch (p) {
    case BannerPosition::TopLeft:
      return "top-left";
    case BannerPosition::TopCenter:
      return "top-center";
    case BannerPosition::TopRight:
      return "top-right";
    case BannerPosition::Centered:
      return "centered";
    case BannerPosition::BottomLeft:
      return "bottom-left";
    case BannerPosition::BottomCenter:
      return "bottom-center";
    case BannerPosition::BottomRight:
      return "bottom-right";
  }
  return "?";
}

namespace {

constexpr size_t kHistory = 200;

// One deque holds both kinds of notification so they keep their posting order; init tells whether
// config or event is filled.
struct Queued {
  bool init = false;
  AdEvent event;
  SdkConfiguration config;
};

struct Subscription {
  int id;
  AdFormat format;
  AdEventKind kind;
  Client::Handler fn;
};

class Queue final : public EventSink {
 public:
  std::deque<Queued> items;
  void Post(AdEvent e) override { items.push_back({false, std::move(e), {}}); }
  void PostInitialized(SdkConfiguration c) override { items.push_back({true, {}, std::move(c)}); }
};

struct State {
  std::unique_ptr<Backend> backend;
  Queue queue;
  std::string key;
  std::vector<Subscription> subs;
  std::vector<std::pair<int, std::function<void(const SdkConfiguration&)>>> initSubs;
  std::vector<AdEvent> history;
  // Shared by On and OnSdkInitialized, so an id names one handler across both lists.
  int nextId = 1;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

// Handlers, key and history stay, but the new backend is not initialised here: InitializeSdk has
// to be called for it. A null backend makes the next backend() call create a LocalAdNetwork.
void Client::SetBackend(std::unique_ptr<Backend> b) {
  State& s = S();
  s.queue.items.clear();
  s.backend = std::move(b);
}

Backend& Client::backend() {
  State& s = S();
  if (!s.backend) s.backend = std::make_unique<LocalAdNetwork>();
  return *s.backend;
}

// A handler added after the notification was delivered is not called for it; there is no replay.
int Client::OnSdkInitialized(std::function<void(const SdkConfiguration&)> handler) {
  State& s = S();
  int id = s.nextId++;
  s.initSubs.emplace_back(id, std::move(handler));
  return id;
}

void Client::SetSdkKey(std::string key) { S().key = std::move(key); }

void Client::InitializeSdk() {
  if (backend().IsInitialized()) {
    Log("Ad client: already initialised");
    return;
  }
  // The backend gets a reference to the queue, which stays valid through SetBackend and Reset
  // because they empty it instead of replacing it. The key is read now, so SetSdkKey must come
  // first.
  backend().Initialize(S().key, S().queue);
}

bool Client::IsInitialized() { return backend().IsInitialized(); }
SdkConfiguration Client::GetSdkConfiguration() { return backend().Configuration(); }

void Client::LoadInterstitial(const std::string& u) { backend().Load(AdFormat::Interstitial, u); }
bool Client::IsInterstitialReady(const std::string& u) { return backend().IsReady(AdFormat::Interstitial, u); }
void Client::ShowInterstitial(const std::string& u, const std::string& p, const std::string& d) {
  backend().Show(AdFormat::Interstitial, u, p, d);
}
void Client::LoadRewardedAd(const std::string& u) { backend().Load(AdFormat::Rewarded, u); }
bool Client::IsRewardedAdReady(const std::string& u) { return backend().IsReady(AdFormat::Rewarded, u); }
void Client::ShowRewardedAd(const std::string& u, const std::string& p, const std::string& d) {
  backend().Show(AdFormat::Rewarded, u, p, d);
}
void Client::LoadAppOpenAd(const std::string& u) { backend().Load(AdFormat::AppOpen, u); }
bool Client::IsAppOpenAdReady(const std::string& u) { return backend().IsReady(AdFormat::AppOpen, u); }
// App-open ads take no placement or custom data, so both go down empty.
void Client::ShowAppOpenAd(const std::string& u) { backend().Show(AdFormat::AppOpen, u, "", ""); }

void Client::CreateBanner(const std::string& u, BannerPosition p) { backend().CreateBanner(u, p); }
void Client::ShowBanner(const std::string& u) { backend().ShowView(AdFormat::Banner, u); }
void Client::HideBanner(const std::string& u) { backend().HideView(AdFormat::Banner, u); }
void Client::DestroyBanner(const std::string& u) { backend().DestroyView(AdFormat::Banner, u); }
void Client::CreateMRec(const std::string& u, float x, float y) { backend().CreateMRec(u, x, y); }
void Client::ShowMRec(const std::string& u) { backend().ShowView(AdFormat::MRec, u); }
void Client::HideMRec(const std::string& u) { backend().HideView(AdFormat::MRec, u); }
void Client::DestroyMRec(const std::string& u) { backend().DestroyView(AdFormat::MRec, u); }

int Client::On(AdFormat format, AdEventKind kind, Handler handler) {
  State& s = S();
  int id = s.nextId++;
  s.subs.push_back({id, format, kind, std::move(handler)});
  return id;
}

// An unknown id removes nothing. Called from a handler, it does not stop handlers already copied
// for the notification being delivered.
void Client::Remove(int id) {
  State& s = S();
  std::erase_if(s.subs, [id](const Subscription& x) { return x.id == id; });
  std::erase_if(s.initSubs, [id](const auto& x) { return x.first == id; });
}

void Client::Pump() {
  State& s = S();
  // Only what was queued before this pump: handlers that load or show post for the next frame.
  size_t n = s.queue.items.size();
  // With 3 queued and a handler posting a fourth, n stays 3 and the fourth waits. The empty check
  // is for a handler that calls SetBackend or Reset, which clears the queue under the loop.
  for (size_t k = 0; k < n && !s.queue.items.empty(); ++k) {
    // Taken off the queue before handlers run, since they may post to it or clear it.
    Queued q = std::move(s.queue.items.front());
    s.queue.items.pop_front();
    if (q.init) {
      auto subs = s.initSubs;  // a handler may add or remove handlers
      for (auto& [id, fn] : subs)
        if (fn) fn(q.config);
      continue;
    }
    if (s.history.size() >= kHistory) s.history.erase(s.history.begin());
    s.history.push_back(q.event);
    // Copied out because a handler may call On or Remove, which would invalidate a walk over subs.
    std::vector<Handler> fns;
    for (const Subscription& sub : s.subs)
      if (sub.format == q.event.format && sub.kind == q.event.kind) fns.push_back(sub.fn);
    for (auto& fn : fns)
      if (fn) fn(q.event);
  }
}

void Client::Tick(double realSeconds) { backend().Tick(realSeconds); }

size_t Client::pendingCount() { return S().queue.items.size(); }

const std::vector<AdEvent>& Client::History() { return S().history; }

void Client::Reset() {
  State& s = S();
  s.queue.items.clear();
  s.subs.clear();
  s.initSubs.clear();
  s.history.clear();
  s.key.clear();
  // nextId is not reset, so an id kept from before cannot remove a handler added afterwards.
  s.backend = std::make_unique<LocalAdNetwork>();
}

}  // namespace vz::ads
