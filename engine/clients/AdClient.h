// The ad mediation client: load and show interstitials, rewarded videos, banners, the medium rectangle
// and app-open ads, with notifications delivered on a later frame.
//
// The client forwards every call to a Backend. The desktop default is the LocalAdNetwork (house ads
// drawn by the game, no internet needed); an Android build hands SetBackend its mediation SDK's adapter.
// Notifications a backend posts are queued and delivered by Pump(), once a frame at the start of the
// frame, so a handler never runs inside the call that caused it: like a real SDK's callbacks, a
// "displayed" notification arrives after the caller's own code for that frame has finished.
// Everything runs on the main thread.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vz::ads {

enum class AdFormat { Interstitial, Rewarded, Banner, MRec, AppOpen };
const char* AdFormatName(AdFormat f);

enum class AdEventKind {
  Loaded,
  LoadFailed,
  Displayed,
  DisplayFailed,
  Clicked,
  Hidden,
  ReceivedReward,  // rewarded videos only
  RevenuePaid,
};
const char* AdEventKindName(AdEventKind k);

enum class ErrorCode { None, NoFill, NoNetwork, NotInitialized, AdNotReady, InvalidAdUnit, AlreadyShowing, Internal };
// "NO_FILL", "NO_NETWORK", ...: the name a load-failure log line carries.
const char* ErrorCodeName(ErrorCode c);

enum class BannerPosition { TopLeft, TopCenter, TopRight, Centered, BottomLeft, BottomCenter, BottomRight };
const char* BannerPositionName(BannerPosition p);

struct AdInfo {
  std::string adUnitId;
  std::string networkName;
  std::string creative;  // what was shown
  double revenue = 0;    // in the account's currency
};

struct Reward {
  std::string label = "coins";
  int amount = 1;
};

struct AdEvent {
  AdFormat format = AdFormat::Interstitial;
  AdEventKind kind = AdEventKind::Loaded;
  std::string adUnitId;
  AdInfo info;
  ErrorCode error = ErrorCode::None;
  std::string errorMessage;
  Reward reward;
};

struct SdkConfiguration {
  bool initialized = false;
  std::string backendName;
  std::string countryCode;
  bool testMode = false;
};

// Where the notifications of a backend go. Post may be called from the backend's own calls.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void Post(AdEvent e) = 0;
  virtual void PostInitialized(SdkConfiguration config) = 0;
};

// The seam to a mediation SDK: one implementation per platform.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual std::string Name() const = 0;
  virtual void Initialize(const std::string& sdkKey, EventSink& sink) = 0;
  virtual bool IsInitialized() const = 0;
  virtual SdkConfiguration Configuration() const = 0;

  // Interstitials, rewarded videos and app-open ads.
  virtual void Load(AdFormat format, const std::string& adUnitId) = 0;
  virtual bool IsReady(AdFormat format, const std::string& adUnitId) const = 0;
  virtual void Show(AdFormat format, const std::string& adUnitId, const std::string& placement,
                    const std::string& customData) = 0;

  // Banners and the medium rectangle (format Banner or MRec). Positions are in the client's screen
  // units (density-independent pixels, origin top-left).
  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void CreateMRec(const std::string& adUnitId, float x, float y) = 0;
  virtual void ShowView(AdFormat format, const std::string& adUnitId) = 0;
  virtual void HideView(AdFormat format, const std::string& adUnitId) = 0;
  virtual void DestroyView(AdFormat format, const std::string& adUnitId) = 0;

  // Advances the backend's own clock (unscaled seconds): loads, countdowns.
  virtual void Tick(double realSeconds) {}
};

class Client {
 public:
  using Handler = std::function<void(const AdEvent&)>;

  // Replaces the backend (the Android build's SDK adapter; tests' fakes). Queued notifications of the
  // old one are dropped.
  static void SetBackend(std::unique_ptr<Backend> backend);
  // The backend in use; a LocalAdNetwork is made on first use.
  static Backend& backend();

  // ---- initialisation ----
  static int OnSdkInitialized(std::function<void(const SdkConfiguration&)> handler);
  // Never logged: the key is a secret.
  static void SetSdkKey(std::string key);
  static void InitializeSdk();
  static bool IsInitialized();
  static SdkConfiguration GetSdkConfiguration();

  // ---- interstitials, rewarded videos, app-open ads ----
  static void LoadInterstitial(const std::string& adUnitId);
  static bool IsInterstitialReady(const std::string& adUnitId);
  static void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "",
                               const std::string& customData = "");
  static void LoadRewardedAd(const std::string& adUnitId);
  static bool IsRewardedAdReady(const std::string& adUnitId);
  static void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "", const std::string& customData = "");
  static void LoadAppOpenAd(const std::string& adUnitId);
  static bool IsAppOpenAdReady(const std::string& adUnitId);
  static void ShowAppOpenAd(const std::string& adUnitId);

  // ---- banners and the medium rectangle ----
  static void CreateBanner(const std::string& adUnitId, BannerPosition position);
  static void ShowBanner(const std::string& adUnitId);
  static void HideBanner(const std::string& adUnitId);
  static void DestroyBanner(const std::string& adUnitId);
  static void CreateMRec(const std::string& adUnitId, float x, float y);
  static void ShowMRec(const std::string& adUnitId);
  static void HideMRec(const std::string& adUnitId);
  static void DestroyMRec(const std::string& adUnitId);

  // ---- notifications ----
  // Handlers run on the main thread, from Pump, in the order they were added. Returns an id.
  static int On(AdFormat format, AdEventKind kind, Handler handler);
  static void Remove(int id);
  // Delivers the notifications queued before this call (ones posted meanwhile wait for the next).
  static void Pump();
  // Advances the backend's clock.
  static void Tick(double realSeconds);
  static size_t pendingCount();

  // Every notification delivered since the last reset, oldest first (the last 200): tests, the runner.
  static const std::vector<AdEvent>& History();

  // A fresh start: handlers, queue, key and history dropped, a new LocalAdNetwork.
  static void Reset();
};

}  // namespace vz::ads
