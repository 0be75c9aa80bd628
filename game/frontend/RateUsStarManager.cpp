// Star choice and animation, the store link and the feedback mail.
#include "game/frontend/RateUsStarManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Url.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "game/frontend/Adids.h"

// Runs the rate-us panel, from star choice to store page or mail. A tap (OnClicked) and the
// animation (test) both go through Choose, which lights the stars and shows one of the two
// buttons. The mail link is built by MailLink, which passes each part through the byte-wise
// encoder here so that reserved characters cannot break the URL.
std::string PercentEncode(std::string_view text, std::string_view keep) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so bytes above 127 stay positive and c >> 4 stays within 0..15; UTF-8 text is
  // encoded byte by byte.
  for (unsigned char c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                 c == '~' || (c && keep.find(char(c)) != std::string_view::npos);
    if (plain) {
      out += char(c);
    } else {
      out += '%';
      // High four bits, then low four: a space is 0x20 and becomes %20.
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

void RateUsStarManager::Awake() {
  instance = this;
  using vz::platform::Settings;
  if (mailto.empty()) mailto = Settings::Get("mail.to", "");
  if (subject.empty()) subject = Settings::Get("mail.subject", "");
  if (body.empty()) body = Settings::Get("mail.body", "");
  // Starts at 1, so the first star keeps the alpha it came with.
  for (int s = 1; s < int(stars.size()); ++s) SetLit(s, false);
  if (auto* w = buttonWriteUs.get()) w->SetActive(false);
}

void RateUsStarManager::OnDestroy() {
  // Another panel may have taken instance in its own Awake; only the current holder clears it.
  if (instance.get() == this) instance = nullptr;
}

void RateUsStarManager::SetLit(int s, bool lit) {
  if (s < 0 || s >= int(stars.size())) return;
  vz::GameObject* star = stars[s].get();
  vz::ui::Image* img = star ? star->GetComponent<vz::ui::Image>() : nullptr;
  if (!img) {
    vz::LogOnce("rateus-star-image", "RateUsStarManager: star ", s, " has no image");
    return;
  }
  img->color.a = lit ? 1.0f : 0.0f;  // the colour itself stays
}

// An alpha below 1 counts as dark, as does a star that is missing or has no image.
bool RateUsStarManager::IsLit(int s) const {
  if (s < 0 || s >= int(stars.size()) || !stars[s]) return false;
  auto* img = stars[s]->GetComponent<vz::ui::Image>();
  return img && img->color.a >= 1.0f;
}

void RateUsStarManager::Choose(int num) {
  for (int s = 0; s < int(stars.size()); ++s) SetLit(s, s <= num);
  // num is 0-based. With the default 2.5, num 1 means two stars and shows the mail button; num 2
  // means three and shows the store button.
  bool store = float(num + 1) >= numberOfStarsToAcceptReview;
  if (auto* r = buttonRateUs.get()) r->SetActive(store);
  if (auto* w = buttonWriteUs.get()) w->SetActive(!store);
}

void RateUsStarManager::OnClicked(int num) {
  // Must come before Choose, or the animation's next step would overwrite the player's pick.
  StopCoroutine("test");
  Choose(num);
}

vz::Coroutine RateUsStarManager::test() {
  for (int s = 0; s < int(stars.size()); ++s) {
    vz::Log("t");
    Choose(s);
    co_await vz::Wait{0.3f};
  }
  co_await vz::Wait{1.0f};
  // Begins at index 4, so a list of four stars or fewer skips it. SetLit is used rather than
  // Choose, which leaves the buttons as the last star set them.
  for (int s = 4; s < int(stars.size()); ++s) {
    vz::Log("t2");
    SetLit(s, false);
    co_await vz::Wait{0.7f};
  }
}

void RateUsStarManager::Rateus() { Adids::OpenStorePage(); }

std::string RateUsStarManager::MailLink() const {
  // The address keeps '@'; subject and body are data, so nothing in them can add a header.
  return "mailto:" + PercentEncode(mailto, "@+") + "?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

void RateUsStarManager::SendEmail() {
  std::string url = MailLink();
  vz::Log("url to open : ", url);
  vz::platform::OpenURL(url);
}

VZ_REFLECT(RateUsStarManager) {
  VZ_FIELD(numberOfStarsToAcceptReview);
  VZ_FIELD(stars);
  VZ_FIELD(buttonRateUs);
  VZ_FIELD(buttonWriteUs);
  VZ_FIELD(mailto);
  VZ_FIELD(subject);
  VZ_FIELD(body);
  t.Op("OnClicked", &RateUsStarManager::OnClicked);
  t.Op("test", &RateUsStarManager::test);
  t.Op("Rateus", &RateUsStarManager::Rateus);
  t.Op("SendEmail", &RateUsStarManager::SendEmail);
}
