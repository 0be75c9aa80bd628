// The desktop ad backend: a local network of the game's own house ads, with scripted fill, on-screen pages.
//
// Loads complete after a short delay with a fill decided by a policy: always, never, or a scripted
// sequence of successes and failures (each format walks the sequence on its own; once it is used up,
// loads fill). Full-screen formats show as pages over the game:
//   interstitial  a house ad with a close button that appears after 2 s;
//   rewarded      a 5-second countdown, then the reward is paid and the page can be closed
//                 (closing earlier pays nothing);
//   app-open      a welcome-back page with a close button after 2 s.
// Banners are 320x50 strips (bottom-left or top-centre), the medium rectangle is 300x250 at its
// position. Sizes and positions are in screen units: one unit is a 360th of the screen height, the
// density a landscape phone has. Time runs on the backend's own clock (unscaled seconds), so a page
// stays usable while the game's time scale is 0.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/clients/AdClient.h"

namespace vz::ui {
class Draw2D;
}

namespace vz::ads {

// The fill of loads: "always", "never", or a sequence such as "fail,fail,ok" (also "0,0,1", "FFS").
class FillPolicy {
 public:
  static std::optional<FillPolicy> Parse(std::string_view text);
  static FillPolicy Always();
  // Whether the next load of this format fills; advances that format's place in the sequence.
  bool Next(AdFormat format);
  std::string Describe() const;

 private:
  enum class Mode { Always, Never, Sequence } mode_ = Mode::Always;
  std::vector<bool> sequence_;
  std::map<AdFormat, size_t> cursor_;
};

// One house ad: what a page or banner advertises.
struct Creative {
  std::string id;  // "gadget-hammer", "hero-robot", "free-mode"...
  std::string title;
  std::string line;
  std::string picture;  // a sprite of the interface atlas
};
const std::vector<Creative>& HouseAds();

// What is on screen, for drawing, taps and tests.
struct AdPage {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  Creative creative;
  double age = 0;  // seconds on screen
  bool rewardPaid = false;
  bool closable() const;
  // Seconds left of the rewarded countdown (0 once paid or for other formats).
  double countdown() const;
};

struct AdView {
  AdFormat format = AdFormat::Banner;
  std::string adUnitId;
  BannerPosition position = BannerPosition::BottomLeft;
  float x = 0, y = 0;  // medium rectangle, screen units
  bool loaded = false, loading = false, visible = false;
  double loadLeft = 0;
  Creative creative;
};

class LocalAdNetwork : public Backend {
 public:
  static constexpr double kCloseAfter = 2.0;
  static constexpr double kRewardAfter = 5.0;
  static constexpr float kBannerW = 320, kBannerH = 50, kMRecW = 300, kMRecH = 250;

  // Load delay and fill come from the settings "ads.local.loadSeconds" (0.5) and "ads.local.fill"
  // ("always"); a bad fill text is logged and fills always. Like a phone's ad activity, a page tells
  // the app it went to the background while it is up (platform pause notifications), unless the
  // setting "ads.local.pauseApp" is false.
  LocalAdNetwork();

  std::string Name() const override { return "local"; }
  void Initialize(const std::string& sdkKey, EventSink& sink) override;
  bool IsInitialized() const override { return initialized_; }
  SdkConfiguration Configuration() const override;
  void Load(AdFormat format, const std::string& adUnitId) override;
  bool IsReady(AdFormat format, const std::string& adUnitId) const override;
  void Show(AdFormat format, const std::string& adUnitId, const std::string& placement, const std::string& customData) override;
  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void CreateMRec(const std::string& adUnitId, float x, float y) override;
  void ShowView(AdFormat format, const std::string& adUnitId) override;
  void HideView(AdFormat format, const std::string& adUnitId) override;
  void DestroyView(AdFormat format, const std::string& adUnitId) override;
  void Tick(double realSeconds) override;

  void SetFill(FillPolicy fill) { fill_ = std::move(fill); }
  void SetLoadSeconds(double s) { loadSeconds_ = s < 0 ? 0 : s; }
  double loadSeconds() const { return loadSeconds_; }

  // ---- the page on screen ----
  const std::optional<AdPage>& page() const { return page_; }
  // Closes the page; false when there is none or it cannot be closed yet. force closes at once
  // (a rewarded video closed early pays nothing).
  bool ClosePage(bool force = false);
  // Watches the page to its end: the countdown runs out (the reward is paid) and the page closes.
  bool FinishPage();
  // The player pressed the page's or a view's call to action.
  bool ClickPage();
  const std::vector<AdView>& views() const { return views_; }

  // ---- drawing and touches, in window pixels ----
  // Draws visible banners, the medium rectangle and the page on top; remembers the button rects.
  void Draw(ui::Draw2D& d) const;
  // A tap at window pixel (x, y): closes or clicks what it hits. True when the ads took it (a page
  // takes every tap, so nothing behind it reacts).
  bool Tap(float x, float y, int screenW, int screenH);
  // Screen-unit rectangle of a view, in window pixels for a screen of w x h.
  struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const;
  };
  static PixelRect ViewRect(const AdView& v, int w, int h);
  // The page's buttons, in window pixels for a screen of w x h.
  static PixelRect CloseRect(int w, int h);
  static PixelRect ActionRect(int w, int h);

 private:
  struct FullScreen {
    bool loading = false, ready = false;
    double loadLeft = 0;
    Creative creative;
  };
  EventSink* sink_ = nullptr;
  bool initialized_ = false;
  double initLeft_ = -1;
  double loadSeconds_ = 0.5;
  bool pauseApp_ = true;
  FillPolicy fill_;
  std::map<std::pair<AdFormat, std::string>, FullScreen> full_;
  std::vector<AdView> views_;
  std::optional<AdPage> page_;
  size_t nextCreative_ = 0;

  void Post(AdFormat f, AdEventKind k, const std::string& unit, ErrorCode err = ErrorCode::None, std::string msg = {});
  AdInfo Info(const std::string& unit, const Creative& c) const;
  Creative NextCreative();
  AdView* FindView(AdFormat f, const std::string& unit);
  void StartViewLoad(AdView& v);
  bool Fills(AdFormat f, ErrorCode& err);
};

// The local network in use, or nullptr when another backend is installed.
LocalAdNetwork* LocalNetwork();

}  // namespace vz::ads
