// The local house-ad network: fill policy, load timers, pages and views, and their drawing.
#include "engine/clients/LocalAdNetwork.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/clients/Reachability.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Draw2D.h"

namespace vz::ads {

// ---- fill policy ----

std::optional<FillPolicy> FillPolicy::Parse(std::string_view text) {
  // Lower-casing first makes "FFS", "Always" and "OK" match the lower-case words below; the cast
  // to unsigned char keeps tolower defined for bytes above 127.
  std::string t;
  for (char c : text) t += char(std::tolower(static_cast<unsigned char>(c)));
  FillPolicy p;
  if (t == "always" || t == "ok") return p;
  // The single words "ok" and "fail" are caught here as whole policies, ahead of the sequence
  // parsing. So "fail" refuses each load, while "f" goes on to become a one-step sequence that
  // fails once and fills after that.
  if (t == "never" || t == "fail") {
    p.mode_ = Mode::Never;
    return p;
  }
  p.mode_ = Mode::Sequence;
  bool hasSeparator = t.find_first_of(", ") != std::string::npos;
  // Without a comma or space, text made up only of f, s, 0 and 1 is read one letter per load:
  // "ffs" becomes fail, fail, ok. Other text goes through the token reader, so a lone "fill" still
  // works there as a single token.
  if (!hasSeparator && t.find_first_not_of("fs01") == std::string::npos) {
    for (char c : t) p.sequence_.push_back(c == 's' || c == '1');  // "FFS", "001"
  } else {
    size_t i = 0;
    while (i < t.size()) {
      size_t j = t.find_first_of(", ", i);
      if (j == std::string::npos) j = t.size();
      std::string tok = t.substr(i, j - i);
      i = j + 1;
      // Empty tokens come from doubled separators, as in "fail, ok", where the comma and the space
      // each end a token. Skipping them lets both separators be mixed freely.
      if (tok.empty()) continue;
      if (tok == "ok" || tok == "fill" || tok == "1" || tok == "s" || tok == "success") p.sequence_.push_back(true);
      else if (tok == "fail" || tok == "nofill" || tok == "0" || tok == "f" || tok == "failure") p.sequence_.push_back(false);
      else return std::nullopt;
    }
  }
  // Reached with nothing collected for empty text or text of separators alone. It counts as a
  // parse failure, so a Sequence policy built here has at least one step.
  if (p.sequence_.empty()) return std::nullopt;
  return p;
}

FillPolicy FillPolicy::Always() { return FillPolicy{}; }

// Answers for one load and uses up one step of a sequence. With "fail,ok" the first interstitial
// load fails and the second fills, while the first rewarded load still starts at "fail", because
// each format has its own cursor.
bool FillPolicy::Next(AdFormat format) {
  switch (mode_) {
    case Mode::Always:
      return true;
    case Mode::Never:
      return false;
    case Mode::Sequence: {
      // The map lookup creates a missing cursor at 0, so a format needs no setup before its first
      // load. The cursor stops at the sequence length, and from there the policy answers true.
      size_t& c = cursor_[format];
      if (c >= sequence_.size()) return true;
      return sequence_[c++];
    }
  }
  return true;
}

std::string FillPolicy::Describe() const {
  if (mode_ == Mode::Always) return "always";
  if (mode_ == Mode::Never) return "never";
  std::string s;
  for (bool b : sequence_) s += (s.empty() ? "" : ",") + std::string(b ? "ok" : "fail");
  return s;
}

// ---- house ads ----

const std::vector<Creative>& HouseAds() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid. The order of the entries is the order in which NextCreative hands them out.
  static const std::vector<Creative> ads = {
      {"gadget-hammer", "Thunder Hammer", "Smash a whole gang with one strike.", "hammer"},
      {"hero-robot", "Robot Form", "Take to the sky as the flying robot.", "robot"},
      {"gadget-shield", "Hero Shield", "Throw it, catch it, block every hit.", "shield"},
      {"free-mode", "Free Mode", "Finish nine missions and roam the whole city.", "car"},
      {"gadget-web", "Web Shooter", "Pin enemies to the street from afar.", "web"},
      {"gadget-sword", "Blade of Light", "Slice through gang cars in slow motion.", "sword"},
      {"gadget-claws", "Steel Claws", "Three quick slashes, then a furious one.", "claws"},
      {"double-coins", "Double Coins", "Watch a video after a mission to double the reward.", "coin"},
  };
  return ads;
}

bool AdPage::closable() const {
  // A rewarded video may be skipped at any time, forfeiting the reward.
  if (format == AdFormat::Rewarded) return true;
  return age >= LocalAdNetwork::kCloseAfter;
}

// Comes from the page's age, so it falls as Tick adds time. The max holds it at 0 if the age
// passes the reward time before the payment is marked.
double AdPage::countdown() const {
  if (format != AdFormat::Rewarded || rewardPaid) return 0;
  return std::max(0.0, LocalAdNetwork::kRewardAfter - age);
}

// ---- the network ----

LocalAdNetwork::LocalAdNetwork() {
  loadSeconds_ = std::max(0.0f, platform::Settings::GetFloat("ads.local.loadSeconds", 0.5f));
  pauseApp_ = platform::Settings::GetBool("ads.local.pauseApp", true);
  std::string fill = platform::Settings::Get("ads.local.fill", "always");
  // When the text does not parse, fill_ keeps its default value, which is the Always policy, so a
  // mistyped setting still leaves a working network.
  if (auto p = FillPolicy::Parse(fill)) fill_ = *p;
  else LogWarning("ads.local.fill: expected always, never or a sequence like fail,fail,ok; got \"", fill, "\"");
}

// Starts a short delay that Tick runs down; only then does initialized_ become true and the sink
// hear of it. Until that happens, loads are answered with NotInitialized.
void LocalAdNetwork::Initialize(const std::string& sdkKey, EventSink& sink) {
  sink_ = &sink;
  // A negative initLeft_ means that no start is pending. A second call therefore replaces the sink
  // but neither restarts the delay nor causes a second initialised event.
  if (initialized_ || initLeft_ >= 0) return;
  initLeft_ = 0.1;
}

SdkConfiguration LocalAdNetwork::Configuration() const {
  SdkConfiguration c;
  c.initialized = initialized_;
  c.backendName = Name();
  c.countryCode = "local";
  c.testMode = true;
  return c;
}

// Builds an event and hands it to the sink; before Initialize has supplied one, the event is
// dropped. The creative is filled in only when the page on screen has the same unit and format, so
// page events have to be posted while page_ is still set.
void LocalAdNetwork::Post(AdFormat f, AdEventKind k, const std::string& unit, ErrorCode err, std::string msg) {
  if (!sink_) return;
  AdEvent e;
  e.format = f;
  e.kind = k;
  e.adUnitId = unit;
  e.error = err;
  e.errorMessage = std::move(msg);
  if (page_ && page_->adUnitId == unit && page_->format == f) e.info = Info(unit, page_->creative);
  else e.info = Info(unit, {});
  sink_->Post(std::move(e));
}

AdInfo LocalAdNetwork::Info(const std::string& unit, const Creative& c) const {
  AdInfo i;
  i.adUnitId = unit;
  i.networkName = "local";
  i.creative = c.id;
  i.revenue = 0;  // house ads earn nothing
  return i;
}

// One counter serves all formats, so house ads rotate across pages and views together. With eight
// ads, the ninth fill has counter 8, and 8 % 8 = 0 brings back the first one.
Creative LocalAdNetwork::NextCreative() {
  const auto& ads = HouseAds();
  return ads[nextCreative_++ % ads.size()];
}

// Decides a load whose delay has run out. Reachability comes first, so a load that fails for lack
// of a network does not use up a step of the scripted sequence. err is written only when the
// answer is false.
bool LocalAdNetwork::Fills(AdFormat f, ErrorCode& err) {
  if (!net::IsReachable()) {
    err = ErrorCode::NoNetwork;
    return false;
  }
  if (!fill_.Next(f)) {
    err = ErrorCode::NoFill;
    return false;
  }
  return true;
}

// Starts the timer of a full-screen ad; the result arrives later from Tick, even with a delay of
// 0. Refusals are posted at once as LoadFailed and leave no slot behind.
void LocalAdNetwork::Load(AdFormat f, const std::string& unit) {
  if (f == AdFormat::Banner || f == AdFormat::MRec) {
    Post(f, AdEventKind::LoadFailed, unit, ErrorCode::Internal, "banners load when created");
    return;
  }
  if (unit.empty()) {
    Post(f, AdEventKind::LoadFailed, unit, ErrorCode::InvalidAdUnit, "empty ad unit id");
    return;
  }
  if (!initialized_) {
    Post(f, AdEventKind::LoadFailed, unit, ErrorCode::NotInitialized, "the client is not initialised");
    return;
  }
  FullScreen& s = full_[{f, unit}];
  // A slot that is loading or holds an ad ignores further calls, so repeated requests neither
  // restart the timer nor draw another fill. After a failed load both flags are false and the next
  // call tries again.
  if (s.loading || s.ready) return;
  s.loading = true;
  s.loadLeft = loadSeconds_;
}

bool LocalAdNetwork::IsReady(AdFormat f, const std::string& unit) const {
  auto it = full_.find({f, unit});
  return it != full_.end() && it->second.ready;
}

// Turns a loaded slot into the page on screen. Only one page can be up, and a refused Show leaves
// the loaded ad in its slot for a later attempt.
void LocalAdNetwork::Show(AdFormat f, const std::string& unit, const std::string&, const std::string&) {
  if (page_) {
    Post(f, AdEventKind::DisplayFailed, unit, ErrorCode::AlreadyShowing, "another ad is on screen");
    return;
  }
  auto it = full_.find({f, unit});
  if (it == full_.end() || !it->second.ready) {
    Post(f, AdEventKind::DisplayFailed, unit, ErrorCode::AdNotReady, "no ad loaded");
    return;
  }
  AdPage p;
  p.format = f;
  p.adUnitId = unit;
  p.creative = it->second.creative;
  // The ad is spent by showing it: clearing the slot makes IsReady false and lets Load run again,
  // even while the page is still up. The creative has to be copied out before this.
  it->second = FullScreen{};
  // Set before the events below, since Post takes the creative from page_.
  page_ = p;
  // On a phone a full-screen ad is another activity: the game hears that it went to the background.
  if (pauseApp_) platform::NotifyPause(true);
  Post(f, AdEventKind::Displayed, unit);
  Post(f, AdEventKind::RevenuePaid, unit);
}

// Takes down the page, if allowed, and reports whether it did. It pays no reward itself; that is
// left to Tick and FinishPage.
bool LocalAdNetwork::ClosePage(bool force) {
  if (!page_ || (!force && !page_->closable())) return false;
  AdFormat f = page_->format;
  std::string unit = page_->adUnitId;
  // Hidden goes out before the reset so that it still carries the page's creative. The format and
  // unit are copied first because the reset destroys the originals.
  Post(f, AdEventKind::Hidden, unit);
  page_.reset();
  // Balances the pause sent by Show. pauseApp_ is set only in the constructor, so the two calls
  // stay paired.
  if (pauseApp_) platform::NotifyPause(false);
  return true;
}

// Jumps to the end of the page instead of waiting. The age is only ever raised, and the rewardPaid
// check keeps a reward already paid by Tick from being paid again. The reward is posted ahead of
// the Hidden event from ClosePage.
bool LocalAdNetwork::FinishPage() {
  if (!page_) return false;
  page_->age = std::max(page_->age, page_->format == AdFormat::Rewarded ? kRewardAfter : kCloseAfter);
  if (page_->format == AdFormat::Rewarded && !page_->rewardPaid) {
    page_->rewardPaid = true;
    Post(AdFormat::Rewarded, AdEventKind::ReceivedReward, page_->adUnitId);
  }
  return ClosePage(true);
}

// Reports the click and leaves the page open, so a page can be clicked more than once before it
// closes.
bool LocalAdNetwork::ClickPage() {
  if (!page_) return false;
  Log("House ad clicked: ", page_->creative.title);
  Post(page_->format, AdEventKind::Clicked, page_->adUnitId);
  return true;
}

// The pointer leads into views_, so it must not be kept past a push_back or an erase, either of
// which can move or remove the view.
AdView* LocalAdNetwork::FindView(AdFormat f, const std::string& unit) {
  for (AdView& v : views_)
    if (v.format == f && v.adUnitId == unit) return &v;
  return nullptr;
}

// Puts a view on the same kind of timer as a full-screen load. When the client is not ready,
// loading stays false, which is what lets a later create call for the same unit try again.
void LocalAdNetwork::StartViewLoad(AdView& v) {
  if (!initialized_) {
    Post(v.format, AdEventKind::LoadFailed, v.adUnitId, ErrorCode::NotInitialized, "the client is not initialised");
    return;
  }
  v.loading = true;
  v.loadLeft = loadSeconds_;
}

// Format and unit together identify a view, so creating the same banner again moves the existing
// one instead of adding a second. A new banner starts hidden; it appears once it has loaded and
// ShowView has been called, in either order.
void LocalAdNetwork::CreateBanner(const std::string& unit, BannerPosition position) {
  if (unit.empty()) {
    Post(AdFormat::Banner, AdEventKind::LoadFailed, unit, ErrorCode::InvalidAdUnit, "empty ad unit id");
    return;
  }
  if (AdView* v = FindView(AdFormat::Banner, unit)) {
    v->position = position;
    // Created again after a failed load (say, before the client was initialised): load it now.
    if (!v->loaded && !v->loading) StartViewLoad(*v);
    return;
  }
  AdView v;
  v.format = AdFormat::Banner;
  v.adUnitId = unit;
  v.position = position;
  views_.push_back(v);
  // Must be given the stored element: v was copied into the vector, and starting the timer on the
  // local copy would have no effect.
  StartViewLoad(views_.back());
}

// Follows the same rules as CreateBanner, with a free position in screen units in place of a named
// one. A repeated call moves the view and keeps its loaded ad.
void LocalAdNetwork::CreateMRec(const std::string& unit, float x, float y) {
  if (unit.empty()) {
    Post(AdFormat::MRec, AdEventKind::LoadFailed, unit, ErrorCode::InvalidAdUnit, "empty ad unit id");
    return;
  }
  if (AdView* v = FindView(AdFormat::MRec, unit)) {
    v->x = x;
    v->y = y;
    if (!v->loaded && !v->loading) StartViewLoad(*v);
    return;
  }
  AdView v;
  v.format = AdFormat::MRec;
  v.adUnitId = unit;
  v.x = x;
  v.y = y;
  views_.push_back(v);
  StartViewLoad(views_.back());
}

void LocalAdNetwork::ShowView(AdFormat f, const std::string& unit) {
  if (AdView* v = FindView(f, unit)) v->visible = true;
  else Log("Ad client: no ", AdFormatName(f), " was created for that ad unit");
}

void LocalAdNetwork::HideView(AdFormat f, const std::string& unit) {
  if (AdView* v = FindView(f, unit)) v->visible = false;
}

// Removes the view along with a load still in progress, which then ends without an event. Creating
// the unit again starts from a fresh, hidden view.
void LocalAdNetwork::DestroyView(AdFormat f, const std::string& unit) {
  std::erase_if(views_, [&](const AdView& v) { return v.format == f && v.adUnitId == unit; });
}

// Drives everything that takes time: the initialisation delay, full-screen loads, view loads and
// the page's age, in that order. Nothing here advances unless it is called.
void LocalAdNetwork::Tick(double dt) {
  // Written as a negation so that NaN, for which each comparison is false, also becomes 0 along
  // with negative steps. A NaN would otherwise stick in the timers.
  if (!(dt > 0)) dt = 0;
  if (initLeft_ >= 0) {
    initLeft_ -= dt;
    if (initLeft_ <= 0) {
      initLeft_ = -1;
      initialized_ = true;
      if (sink_) sink_->PostInitialized(Configuration());
    }
  }
  for (auto& [key, s] : full_) {
    if (!s.loading) continue;
    s.loadLeft -= dt;
    // A load finishes on the tick that brings its time to 0 or below: with 0.5 s and steps of 0.25
    // s, that is the second tick. Leftover time is not carried over.
    if (s.loadLeft > 0) continue;
    s.loading = false;
    ErrorCode err = ErrorCode::None;
    if (Fills(key.first, err)) {
      s.ready = true;
      s.creative = NextCreative();
      Post(key.first, AdEventKind::Loaded, key.second);
    } else {
      Post(key.first, AdEventKind::LoadFailed, key.second, err, "no ad to show");
    }
  }
  for (size_t i = 0; i < views_.size(); ++i) {
    AdView& v = views_[i];
    if (!v.loading) continue;
    v.loadLeft -= dt;
    if (v.loadLeft > 0) continue;
    v.loading = false;
    ErrorCode err = ErrorCode::None;
    AdFormat f = v.format;
    // Format and unit are copied so that the posts below do not read them through v, a reference
    // into views_.
    std::string unit = v.adUnitId;
    if (Fills(f, err)) {
      v.loaded = true;
      v.creative = NextCreative();
      Post(f, AdEventKind::Loaded, unit);
      // A view counts as displayed revenue when it loads, whereas a full-screen ad reports it from
      // Show.
      Post(f, AdEventKind::RevenuePaid, unit);
    } else {
      Post(f, AdEventKind::LoadFailed, unit, err, "no ad to show");
    }
  }
  if (page_) {
    page_->age += dt;
    // The reward is paid while the page stays open; the player still has to close it. rewardPaid
    // limits it to one payment, however long the page remains.
    if (page_->format == AdFormat::Rewarded && !page_->rewardPaid && page_->age >= kRewardAfter) {
      page_->rewardPaid = true;
      Post(AdFormat::Rewarded, AdEventKind::ReceivedReward, page_->adUnitId);
    }
  }
}

// ---- layout ----

bool LocalAdNetwork::PixelRect::Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }

LocalAdNetwork::PixelRect LocalAdNetwork::ViewRect(const AdView& v, int w, int h) {
  // A phone's landscape screen is 360 units high; a wider-than-tall tablet has more units, not bigger ones.
  float unit = std::min(float(h) / 360.0f, float(w) / 640.0f);
  // The view's own x and y are scaled but not clamped, so a position outside the screen stays
  // outside. At 1920x1080 the unit is 3, and x = 10 lands at pixel 30 with a size of 900x750.
  if (v.format == AdFormat::MRec) return {v.x * unit, v.y * unit, kMRecW * unit, kMRecH * unit};
  // At 1600x1200 the unit is min(3.33, 2.5) = 2.5, giving a banner of 800x125 pixels. BottomCenter
  // then puts it at x = 400, y = 1075.
  float bw = kBannerW * unit, bh = kBannerH * unit;
  float x = 0, y = 0;
  switch (v.position) {
    case BannerPosition::TopLeft:
    case BannerPosition::BottomLeft:
      x = 0;
      break;
    case BannerPosition::TopCenter:
    case BannerPosition::BottomCenter:
    case BannerPosition::Centered:
      x = (float(w) - bw) * 0.5f;
      break;
    case BannerPosition::TopRight:
    case BannerPosition::BottomRight:
      x = float(w) - bw;
      break;
  }
  switch (v.position) {
    case BannerPosition::TopLeft:
    case BannerPosition::TopCenter:
    case BannerPosition::TopRight:
      y = 0;
      break;
    case BannerPosition::Centered:
      y = (float(h) - bh) * 0.5f;
      break;
    default:
      y = float(h) - bh;
      break;
  }
  return {x, y, bw, bh};
}

// Measured in 1080ths of the screen height and anchored to the right edge. At 1920x1080 it is a
// 110-pixel square at (1770, 40), 40 pixels from the top and from the right.
LocalAdNetwork::PixelRect LocalAdNetwork::CloseRect(int w, int h) {
  float k = float(h) / 1080.0f;
  return {float(w) - 150 * k, 40 * k, 110 * k, 110 * k};
}

// Centred across the width, as 270 is half of 540. At 1920x1080 it spans x from 690 to 1230 and
// starts near y = 821. Both Tap and DrawPage use this rectangle, so a change here moves the
// picture and the touch area together.
LocalAdNetwork::PixelRect LocalAdNetwork::ActionRect(int w, int h) {
  float k = float(h) / 1080.0f;
  return {float(w) * 0.5f - 270 * k, float(h) * 0.76f, 540 * k, 120 * k};
}

bool LocalAdNetwork::Tap(float x, float y, int w, int h) {
  if (page_) {
    // ClosePage(false) refuses while the page is too young to close, yet the tap is still
    // consumed.
    if (CloseRect(w, h).Contains(x, y)) ClosePage(false);
    else if (ActionRect(w, h).Contains(x, y)) ClickPage();
    return true;
  }
  for (const AdView& v : views_) {
    // A view that is hidden or has not loaded is not drawn, so it must not take taps either; the
    // tap falls through to the game.
    if (!v.visible || !v.loaded || !ViewRect(v, w, h).Contains(x, y)) continue;
    Log("House ad clicked: ", v.creative.title);
    Post(v.format, AdEventKind::Clicked, v.adUnitId);
    return true;
  }
  return false;
}

// ---- drawing ----

namespace {

ui::Rect R(const LocalAdNetwork::PixelRect& p) { return {p.x, p.y, p.w, p.h}; }

const Color kInk{0.08f, 0.10f, 0.16f, 1};
const Color kGold{1.0f, 0.78f, 0.22f, 1};

void AdBadge(ui::Draw2D& d, Vec2 at, float k) {
  ui::Rect r{at.x, at.y, 46 * k, 26 * k};
  d.RoundRect(r, 6 * k, kGold);
  ui::TextStyle st;
  st.size = 18 * k;
  st.bold = true;
  st.color = kInk;
  st.anchor = ui::TextAnchor::MiddleCenter;
  d.Text(r, "AD", st);
}

void DrawView(ui::Draw2D& d, const AdView& v) {
  LocalAdNetwork::PixelRect p = LocalAdNetwork::ViewRect(v, d.width(), d.height());
  ui::Rect r = R(p);
  // Dividing the pixel height by the view's height in units recovers the scale used by ViewRect: a
  // banner 150 pixels high gives k = 3. The 250 and 50 have to match kMRecH and kBannerH.
  float k = p.h / (v.format == AdFormat::MRec ? 250.0f : 50.0f);  // pixels per screen unit
  d.GradientRect(r, Color{0.16f, 0.36f, 0.78f, 0.96f}, Color{0.09f, 0.18f, 0.45f, 0.96f}, 6 * k);
  d.StrokeRect(r, 1.5f * k, Color{1, 1, 1, 0.35f}, 6 * k);
  ui::TextStyle title;
  title.bold = true;
  title.color = Color::White();
  ui::TextStyle line = title;
  line.bold = false;
  line.color = Color{0.85f, 0.9f, 1, 1};
  if (v.format == AdFormat::Banner) {
    float icon = p.h - 10 * k;
    d.Image({r.x + 5 * k, r.y + 5 * k, icon, icon}, v.creative.picture);
    title.size = 15 * k;
    title.anchor = ui::TextAnchor::UpperLeft;
    title.wrap = false;
    line.size = 11 * k;
    line.wrap = false;
    float tx = r.x + icon + 14 * k;
    // In units, the icon takes 40 of the 320, so the text starts at 54 and is 320 - 40 - 60 = 220
    // wide. It ends at 274, short of the badge at 290.
    d.Text({tx, r.y + 6 * k, r.w - icon - 60 * k, 20 * k}, v.creative.title, title);
    d.Text({tx, r.y + 27 * k, r.w - icon - 60 * k, 18 * k}, v.creative.line, line);
    AdBadge(d, {r.xMax() - 30 * k, r.y + 4 * k}, k * 0.55f);
  } else {
    // The rows stack inside the 250 units: picture from 20 to 140, title from 148 to 180, text
    // from 184 to 244. Making one taller means moving those below it.
    float icon = 120 * k;
    d.Image({r.center().x - icon * 0.5f, r.y + 20 * k, icon, icon}, v.creative.picture);
    title.size = 24 * k;
    title.anchor = ui::TextAnchor::MiddleCenter;
    line.size = 15 * k;
    line.anchor = ui::TextAnchor::UpperCenter;
    d.Text({r.x, r.y + 148 * k, r.w, 32 * k}, v.creative.title, title);
    d.Text({r.x + 16 * k, r.y + 184 * k, r.w - 32 * k, 60 * k}, v.creative.line, line);
    AdBadge(d, {r.x + 6 * k, r.y + 6 * k}, k * 0.7f);
  }
}

void DrawPage(ui::Draw2D& d, const AdPage& page) {
  // Page sizes are multiples of k, a 1080th of the screen height, as in CloseRect and ActionRect.
  // Positions given as fractions of W and H follow the screen's shape instead.
  const float W = float(d.width()), H = float(d.height()), k = H / 1080.0f;
  d.GradientRect({0, 0, W, H}, Color{0.10f, 0.16f, 0.34f, 1}, Color{0.03f, 0.05f, 0.12f, 1});
  // A soft glow behind the picture.
  Vec2 c{W * 0.5f, H * 0.36f};
  d.Circle(c, 250 * k, Color{0.3f, 0.5f, 1.0f, 0.18f});
  d.Circle(c, 185 * k, Color{0.4f, 0.6f, 1.0f, 0.22f});
  float icon = 330 * k;
  d.Image({c.x - icon * 0.5f, c.y - icon * 0.5f, icon, icon}, page.creative.picture);

  ui::TextStyle title;
  title.size = 84 * k;
  title.bold = true;
  title.anchor = ui::TextAnchor::MiddleCenter;
  title.color = Color::White();
  title.shadowOffset = {0, 4 * k};
  d.Text({0, H * 0.56f, W, 110 * k}, page.creative.title, title);
  ui::TextStyle line = title;
  line.size = 42 * k;
  line.bold = false;
  line.color = Color{0.82f, 0.88f, 1, 1};
  d.Text({W * 0.15f, H * 0.56f + 110 * k, W * 0.7f, 70 * k}, page.creative.line, line);

  ui::Rect act = R(LocalAdNetwork::ActionRect(d.width(), d.height()));
  d.GradientRect(act, Color{1.0f, 0.84f, 0.30f, 1}, Color{0.96f, 0.62f, 0.10f, 1}, act.h * 0.5f);
  ui::TextStyle btn;
  btn.size = 48 * k;
  btn.bold = true;
  btn.color = kInk;
  btn.anchor = ui::TextAnchor::MiddleCenter;
  const char* cta = page.format == AdFormat::AppOpen ? "Back to the city" : "Play now";
  d.Text(act, cta, btn);

  AdBadge(d, {40 * k, 40 * k}, k * 1.4f);
  ui::TextStyle info;
  info.size = 40 * k;
  info.bold = true;
  info.color = Color::White();
  info.anchor = ui::TextAnchor::MiddleLeft;
  info.wrap = false;
  if (page.format == AdFormat::Rewarded) {
    // Rounding up makes the count start at 5 and show 1 through the last second: 4.2 s left reads
    // 5, and 0.3 s left reads 1.
    std::string s = page.rewardPaid ? "Reward earned!" : Str("Reward in ", int(std::ceil(page.countdown())), " s");
    d.Text({130 * k, 36 * k, 700 * k, 50 * k}, s, info);
    if (!page.rewardPaid) {
      ui::TextStyle small = info;
      small.size = 26 * k;
      small.bold = false;
      small.color = Color{0.8f, 0.85f, 1, 0.8f};
      d.Text({130 * k, 84 * k, 900 * k, 36 * k}, "Closing now gives no reward", small);
    }
  } else if (page.format == AdFormat::AppOpen) {
    d.Text({130 * k, 36 * k, 700 * k, 50 * k}, "Welcome back", info);
  }

  ui::Rect close = R(LocalAdNetwork::CloseRect(d.width(), d.height()));
  Vec2 cc = close.center();
  float rad = close.w * 0.5f;
  if (page.closable()) {
    // A rewarded page can be closed from the start, but its button is drawn fainter until the
    // reward is paid.
    float a = page.format == AdFormat::Rewarded && !page.rewardPaid ? 0.55f : 1.0f;
    d.Circle(cc, rad, Color{0, 0, 0, 0.55f * a});
    d.StrokeCircle(cc, rad, 3 * k, Color{1, 1, 1, 0.8f * a});
    d.Image({cc.x - rad * 0.6f, cc.y - rad * 0.6f, rad * 1.2f, rad * 1.2f}, "close", Color{1, 1, 1, a});
  } else {
    // Counting down to the close button.
    d.StrokeCircle(cc, rad, 3 * k, Color{1, 1, 1, 0.5f});
    ui::TextStyle n = btn;
    n.color = Color::White();
    n.size = 44 * k;
    // Only formats other than rewarded get here, as closable() holds for rewarded pages at any
    // age. At age 0.5 the remaining 1.5 s shows as 2.
    d.Text(close, Str(int(std::ceil(LocalAdNetwork::kCloseAfter - page.age))), n);
  }
}

}  // namespace

// Changes no state, and views go first so that the opaque page covers them. The early return
// spares the layout a window without area, such as a minimised one.
void LocalAdNetwork::Draw(ui::Draw2D& d) const {
  if (d.width() <= 0 || d.height() <= 0) return;
  for (const AdView& v : views_)
    if (v.visible && v.loaded) DrawView(d, v);
  if (page_) DrawPage(d, *page_);
}

// The dynamic_cast gives null for a backend of another type, so callers have to test the result
// before using it.
LocalAdNetwork* LocalNetwork() { return dynamic_cast<LocalAdNetwork*>(&Client::backend()); }

}  // namespace vz::ads
