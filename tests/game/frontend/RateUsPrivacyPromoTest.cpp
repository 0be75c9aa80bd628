// Tests of the rate-us stars and links, the privacy panel and the promotion buttons.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/frontend/Adids.h"
#include "game/frontend/CrossPromoLinks.h"
#include "game/frontend/PrivacyPolicy.h"
#include "game/frontend/RateUsStarManager.h"
#include "game/frontend/crosspromomanager.h"
#include "tests/game/fixtures/FreshStart.h"

namespace {

using vz::GameObject;

// Turns %XX escapes back into bytes and copies other characters as they are, so '+' stays a plus
// sign. In "a%20b" the '%' at index 1 takes "20" as hex 32, a space, and the index then moves on
// to 'b'. An escape cut short at the end, such as "%2", is copied literally, while two characters
// that do not start a hex number make std::stoi throw.
std::string PercentDecode(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out += char(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Gives a test a fresh store and an empty world, and helpers to build a rate panel, run frames and
// read back the opened links. The store is prepared before the world exists and closed after the
// world is gone, so components find it open while they wake and while they are torn down.
class FrontendTest : public ::testing::Test {
 protected:
  std::unique_ptr<vz::World> world;
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    game_test::FreshStore();
    world = std::make_unique<vz::World>();
  }
  void TearDown() override {
    world.reset();
    vz::PrefStore::Close();
  }
  // Rounds to whole frames, so 1.45 s becomes 87 frames of 1/60 s; the added 0.5 keeps a quotient
  // just under a whole number from losing a frame.
  void Seconds(double s) { world->Run(int(s / kDt + 0.5), kDt); }
  const std::vector<std::string>& Opened() { return vz::platform::OpenedUrls(); }

  // The rate panel as content builds it: fields set before anything wakes.
  RateUsStarManager* RatePanel(int starCount = 5) {
    // The batch ends when this function returns, so the manager wakes with its stars and both
    // buttons in place, and the caller receives a panel that has already woken.
    vz::World::Batch batch(*world);
    GameObject* panel = GameObject::Create("Rate");
    auto* m = panel->AddComponent<RateUsStarManager>();
    for (int s = 0; s < starCount; ++s) {
      GameObject* star = GameObject::Create("Star" + std::to_string(s), panel->transform());
      star->AddComponent<vz::ui::Image>()->color = vz::Color{1, 0.8f, 0.1f, 1};
      m->stars.push_back(star);
    }
    m->buttonRateUs = GameObject::Create("RateUs", panel->transform());
    m->buttonWriteUs = GameObject::Create("WriteUs", panel->transform());
    return m;
  }
  // Asks IsLit for the stars the panel really has, so it also works for panels built with fewer
  // than five.
  static int Lit(const RateUsStarManager* m) {
    int n = 0;
    for (int s = 0; s < int(m->stars.size()); ++s) n += m->IsLit(s);
    return n;
  }
};

TEST_F(FrontendTest, APanelStartsWithOneStarAndNoMailButton) {
  RateUsStarManager* m = RatePanel();
  EXPECT_EQ(RateUsStarManager::instance.get(), m);
  EXPECT_TRUE(m->IsLit(0));
  EXPECT_EQ(Lit(m), 1);
  EXPECT_FALSE(m->buttonWriteUs->activeSelf());
  // Star 3 is dark at this point, yet its green channel still has the 0.8 it was built with.
  auto c = m->stars[3]->GetComponent<vz::ui::Image>()->color;
  EXPECT_FLOAT_EQ(c.g, 0.8f) << "darkening keeps the colour";
}

TEST_F(FrontendTest, TheChoiceDecidesBetweenStoreAndMail) {
  RateUsStarManager* m = RatePanel();
  struct Case {
    int num;
    int lit;
    bool store;
  } cases[] = {{0, 1, false}, {1, 2, false}, {2, 3, true}, {4, 5, true}, {3, 4, true}, {1, 2, false}};
  // Choices count from zero: 0 and 1 lead to the mail button, 2 and up to the store button. The
  // rows share one panel and end with 4, 3, 1, so stars must also go dark again when the choice
  // drops.
  for (const Case& c : cases) {
    m->OnClicked(c.num);
    EXPECT_EQ(Lit(m), c.lit) << c.num;
    for (int s = 0; s < 5; ++s) EXPECT_EQ(m->IsLit(s), s <= c.num) << c.num << " star " << s;
    EXPECT_EQ(m->buttonRateUs->activeSelf(), c.store) << c.num;
    EXPECT_EQ(m->buttonWriteUs->activeSelf(), !c.store) << c.num;
  }
}

TEST_F(FrontendTest, TheStarAnimationLightsAllThenDarkensTheFifth) {
  RateUsStarManager* m = RatePanel();
  m->StartCoroutine("test");
  // The checks fall at 1.45, 1.95 and 2.55 s: all five stars lit, still lit during the pause, then
  // the fifth dark.
  Seconds(1.45);
  EXPECT_EQ(Lit(m), 5);
  EXPECT_TRUE(m->buttonRateUs->activeSelf());
  Seconds(0.5);
  EXPECT_EQ(Lit(m), 5) << "a pause before the last star goes dark";
  Seconds(0.6);
  EXPECT_EQ(Lit(m), 4);
  int t = 0, t2 = 0;
  // Whole texts are compared, so a "t2" line does not count as a "t".
  for (const auto& r : vz::logsink::Captured()) {
    t += r.text == "t";
    t2 += r.text == "t2";
  }
  EXPECT_EQ(t, 5);
  EXPECT_EQ(t2, 1);
}

TEST_F(FrontendTest, AChoiceDuringTheAnimationStands) {
  RateUsStarManager* m = RatePanel();
  m->StartCoroutine("test");
  Seconds(0.5);
  // The click lands while the coroutine is still lighting stars. Four more seconds outlast the
  // full animation, so a coroutine that went on would have overwritten the two lit stars.
  m->OnClicked(1);
  Seconds(4);
  EXPECT_EQ(Lit(m), 2);
  EXPECT_TRUE(m->buttonWriteUs->activeSelf());
}

TEST_F(FrontendTest, FewStarsSkipTheDarkeningLoop) {
  RateUsStarManager* m = RatePanel(3);
  // With three stars there is no fifth to darken, so all stay lit, and the coroutine must still
  // come to its end instead of waiting on.
  m->StartCoroutine("test");
  Seconds(3);
  EXPECT_EQ(Lit(m), 3);
  EXPECT_EQ(m->runningCoroutines(), 0);
}

TEST_F(FrontendTest, TheMailLinkCarriesSubjectAndBodyAsData) {
  RateUsStarManager* m = RatePanel();
  m->mailto = "support@vadazu.example";
  // The subject and the body hold characters with a meaning inside a link, such as '&', '=', a
  // space and a line break. They have to arrive percent-encoded and decode to the same text.
  m->subject = "Vadazu Hero; \"feedback\" & more";
  m->body = "Line one\nbcc=someone@else&subject=x";
  m->SendEmail();
  ASSERT_EQ(Opened().size(), 1u);
  const std::string& url = Opened()[0];
  EXPECT_EQ(url, m->MailLink());
  EXPECT_TRUE(vz::logsink::Contains("url to open : " + url));
  // Searching backwards from position 0 can match at the start alone, which makes this a prefix
  // check.
  ASSERT_EQ(url.rfind("mailto:support@vadazu.example?subject=", 0), 0u) << url;
  size_t amp = url.find("&body=");
  ASSERT_NE(amp, std::string::npos);
  EXPECT_EQ(url.find('&', amp + 1), std::string::npos) << "no extra field can be smuggled in";
  EXPECT_EQ(url.find(' '), std::string::npos);
  // The 8 is the length of "subject=", and the 6 below that of "&body=".
  std::string subj = url.substr(url.find("subject=") + 8, amp - (url.find("subject=") + 8));
  EXPECT_EQ(PercentDecode(subj), m->subject);
  EXPECT_EQ(PercentDecode(url.substr(amp + 6)), m->body);
}

TEST_F(FrontendTest, MailFieldsComeFromTheSettingsWhenContentLeavesThemEmpty) {
  // The settings are filled in before the panel is built because the manager has already taken
  // them over when RatePanel returns. No body is set, and the link still ends in its body field.
  vz::platform::Settings::Set("mail.to", "team@vadazu.example");
  vz::platform::Settings::Set("mail.subject", "Hello");
  RateUsStarManager* m = RatePanel();
  EXPECT_EQ(m->mailto, "team@vadazu.example");
  EXPECT_EQ(m->MailLink(), "mailto:team@vadazu.example?subject=Hello&body=");
}

TEST_F(FrontendTest, RateButtonsOpenTheStorePageOfTheConfiguredGame) {
  RateUsStarManager* m = RatePanel();
  m->Rateus();
  // The package name is looked up at the time of the call, so changing the setting is enough to
  // change the next page. A malformed name returns false and adds nothing to the opened links.
  vz::platform::Settings::Set("store.packageName", "com.example.other_game2");
  Adids::OpenStorePage();
  vz::platform::Settings::Set("store.packageName", "com.x&y=1 --help");
  EXPECT_FALSE(Adids::OpenStorePage());
  EXPECT_EQ(Opened(),
            (std::vector<std::string>{"market://details?id=com.vadazu.hero", "market://details?id=com.example.other_game2"}));
  // These cover a missing dot, an empty part at the start, middle or end, a part that begins with
  // a digit, and a leading dash.
  for (const char* bad : {"", "com", ".com.x", "com..x", "com.1x", "com.x.", "-com.x"})
    EXPECT_FALSE(Adids::IsValidPackageName(bad)) << bad;
}

TEST_F(FrontendTest, ThePrivacyPanelShowsUntilAcceptedOnce) {
  // Builds the same objects for three successive starts; the store is what carries the answer from
  // one world to the next.
  auto build = [&] {
    vz::World::Batch batch(*world);
    GameObject* menu = GameObject::Create("Menu");
    GameObject* model = GameObject::Create("Model");
    model->SetActive(false);
    GameObject* panel = GameObject::Create("Privacy");
    auto* p = panel->AddComponent<PrivacyPolicy>();
    p->main = menu;
    p->Model = model;
    return p;
  };
  PrivacyPolicy* p = build();
  Seconds(0.1);
  EXPECT_TRUE(p->gameObject()->activeSelf());
  EXPECT_FALSE(p->main->activeSelf());
  p->AcceptPolicy();
  EXPECT_EQ(vz::PrefStore::GetInt("PrivacyPolicy"), 1);
  EXPECT_TRUE(p->main->activeSelf());
  EXPECT_TRUE(p->Model->activeSelf());
  EXPECT_FALSE(p->gameObject()->activeSelf());

  // The next start: the panel steps aside at once and the menu stays shown.
  world.reset();  // one world at a time
  // Assigning alone would construct the new world while the old one was still alive, hence the
  // reset first. Pointers into the old world, p among them, are dead until build() returns new
  // ones.
  world = std::make_unique<vz::World>();
  p = build();
  Seconds(0.1);
  EXPECT_FALSE(p->gameObject()->activeSelf());
  EXPECT_TRUE(p->main->activeSelf());
  EXPECT_TRUE(p->Model->activeSelf());

  // After the main menu's reset the panel is back.
  vz::PrefStore::DeleteAll();
  world.reset();  // one world at a time
  world = std::make_unique<vz::World>();
  p = build();
  Seconds(0.1);
  EXPECT_TRUE(p->gameObject()->activeSelf());
  // Leaving asks for a quit and records no consent, so a later start would show the panel again.
  p->Exit();
  EXPECT_TRUE(vz::platform::QuitRequested());
  EXPECT_FALSE(vz::PrefStore::HasKey("PrivacyPolicy"));
}

TEST_F(FrontendTest, PromotionButtonsCycleEveryThreeSeconds) {
  crosspromomanager* c;
  {
    vz::World::Batch batch(*world);
    GameObject* go = GameObject::Create("Promo");
    c = go->AddComponent<crosspromomanager>();
    for (int b = 0; b < 3; ++b) c->crosspromobtns.push_back(GameObject::Create("Btn" + std::to_string(b)));
  }
  auto shown = [&] {
    std::string s;
    for (auto& b : c->crosspromobtns) s += b->activeSelf() ? "1" : "0";
    return s;
  };
  std::vector<std::string> seen;
  // Sampling half a second into a step keeps the checks away from the moment of the switch.
  Seconds(0.5);
  for (int step = 0; step < 9; ++step) {
    seen.push_back(shown());
    Seconds(3);
  }
  // The round has four steps, not three: after the third button the first one is shown for two
  // steps in a row, so the pattern repeats after 12 seconds.
  EXPECT_EQ(seen, (std::vector<std::string>{"100", "010", "001", "100", "100", "010", "001", "100", "100"}));
}

TEST_F(FrontendTest, APromotionButtonOpensItsPageOncePerClick) {
  vz::platform::Settings::Set("promo.game3", "market://details?id=com.vadazu.racer");
  GameObject* go = GameObject::Create("Promo");
  go->SetActive(false);
  auto* b = go->AddComponent<vz::ui::Button>();
  auto* link = go->AddComponent<CrossPromoLinks>();
  link->gamename = CrossPromoLinks::Games::Game3;
  // Enabling the object five times in all would leave five click handlers if disabling did not
  // remove them, and one click would then open the page five times.
  for (int k = 0; k < 4; ++k) {
    go->SetActive(true);
    go->SetActive(false);
  }
  go->SetActive(true);
  EXPECT_EQ(link->url, "market://details?id=com.vadazu.racer");
  b->Click();
  EXPECT_EQ(Opened(), std::vector<std::string>{"market://details?id=com.vadazu.racer"});

  link->gamename = CrossPromoLinks::Games::Game5;  // no link configured
  // Switching off and on makes the link take up its new game. With no address set for it, the
  // click opens neither a new page nor the earlier one.
  go->SetActive(false);
  go->SetActive(true);
  b->Click();
  EXPECT_EQ(Opened().size(), 1u);
  EXPECT_TRUE(vz::logsink::Contains("no store link set for promo.game5"));
}

}  // namespace
