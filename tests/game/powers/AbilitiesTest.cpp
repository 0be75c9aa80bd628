// The gadget in play (shown item, exactly one power on, the special button's icon) and the unlock pop-up.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/missions/QuestManager.h"
#include "game/powers/ChangeGadgets.h"
#include "game/powers/ChangeGadgetsUnlock.h"
#include "game/powers/ItemManager.h"
#include "game/powers/PlayerAbilities.h"
#include "game/powers/SheildThrowPower.h"
#include "game/powers/SpiderPower.h"
#include "game/powers/ThorPower.h"
#include "game/powers/swordattck.h"
#include "tests/game/fixtures/WorldFixture.h"

namespace powers_test {
namespace {

// Checks how PlayerAbilities turns the static weapon name into one visible item, one enabled power
// and a button icon, and how ChangeGadgetsUnlock plays its timed announcement. Build makes the
// hero under a world batch, a test then runs frames so that the components start, and On and Shown
// turn the result into strings to compare. The pop-up tests work likewise, with MakePopup building
// the canvas and QuestManager::unlockAnnouncer or a direct call starting the show. The weapon name
// and the stored unlock level live outside the scene objects, so the tests that depend on them set
// them first.
class AbilitiesTest : public hero_world_test::WorldFixture {
 protected:
  vz::GameObject* hero = nullptr;
  ItemManager* items = nullptr;
  vz::ui::Image* icon = nullptr;

  // A hero with the gadget holder and the four power components switched off, as the content has it.
  // `withPowers` false leaves them out (content that lost them).
  PlayerAbilities* Build(const std::string& weapon, bool withPowers = true) {
    // Set before the hero exists, because the choice is a static that PlayerAbilities must find in
    // place when it starts.
    ChangeGadgets::weapon = weapon;
    // Built as content is: every field set before anything wakes.
    vz::World::Batch batch(*world);
    hero = Make("Hero");
    vz::GameObject* holder = Make("Gadgets", {0, 0, 0}, hero);
    items = holder->AddComponent<ItemManager>();
    items->shield = Make("Shield", {0, 0, 0}, holder);
    items->claws = Make("Claws", {0, 0, 0}, holder);
    items->hammer = Make("Hammer", {0, 0, 0}, holder);
    items->web = Make("Web", {0, 0, 0}, holder);
    items->sword = Make("Sword", {0, 0, 0}, holder);
    // The powers start disabled, so one that On() reports can only have been enabled during the
    // frames that follow.
    if (withPowers) {
      hero->AddComponent<ThorPower>()->SetEnabled(false);
      hero->AddComponent<SheildThrowPower>()->SetEnabled(false);
      hero->AddComponent<SpiderPower>()->SetEnabled(false);
      hero->AddComponent<swordattck>()->SetEnabled(false);
    }
    icon = Make("Icon")->AddComponent<vz::ui::Image>();
    // A marker value: a case that still finds "special" after the first frame shows that no weapon
    // image was put on the button.
    icon->sprite = "special";
    auto* abilities = hero->AddComponent<PlayerAbilities>();
    abilities->playerItems = {items};
    // Four images for five items: the claws have none, which matches the case that leaves
    // "special" in place and switches the image off.
    abilities->weaponImages = {"hammer", "shield", "web", "sword"};
    abilities->specialSkillBtn = icon->gameObject();
    return abilities;
  }
  // Names the enabled powers in a fixed order, each with a trailing space, so comparing with "Thor
  // " also proves the other three are off; two at once would give "Thor Spider ". A missing
  // component simply adds nothing, but hero must be set.
  std::string On() const {
    std::string s;
    if (auto* c = hero->GetComponent<ThorPower>(); c && c->enabled()) s += "Thor ";
    if (auto* c = hero->GetComponent<SheildThrowPower>(); c && c->enabled()) s += "Shield ";
    if (auto* c = hero->GetComponent<SpiderPower>(); c && c->enabled()) s += "Spider ";
    if (auto* c = hero->GetComponent<swordattck>(); c && c->enabled()) s += "Sword ";
    return s;
  }
  // Joins the names of the active items without a separator, so equality with "Web" means the
  // other four are hidden. It reads through items, so Build must have run.
  std::string Shown() const {
    std::string s;
    for (vz::GameObject* g : {items->shield.get(), items->claws.get(), items->hammer.get(), items->web.get(), items->sword.get()})
      if (g->activeSelf()) s += g->name;
    return s;
  }
};

// The last two rows are the exceptions. Claws selects its item but enables no power and turns the
// icon off. Boomerang, a name that matches no gadget, falls back to the Hammer item, yet enables
// no power and leaves the button on with its old sprite.
TEST_F(AbilitiesTest, EachGadgetShowsItselfSwitchesOnItsOwnPowerAndPutsItsIcon) {
  struct Case {
    const char* weapon;
    PlayerAbilities::Weapons selected;
    const char* power;
    const char* shown;
    const char* sprite;
    bool iconOn;
  } cases[] = {
      {"Hammer", PlayerAbilities::Weapons::Hammer, "Thor ", "Hammer", "hammer", true},
      {"Shield", PlayerAbilities::Weapons::Shield, "Shield ", "Shield", "shield", true},
      {"Web", PlayerAbilities::Weapons::Web, "Spider ", "Web", "web", true},
      {"Sword", PlayerAbilities::Weapons::Sword, "Sword ", "Sword", "sword", true},
      {"Claws", PlayerAbilities::Weapons::Claws, "", "Claws", "special", false},
      {"Boomerang", PlayerAbilities::Weapons::Hammer, "", "Hammer", "special", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    PlayerAbilities* a = Build(c.weapon);
    Frames(1);
    EXPECT_EQ(a->selectedWeapon, c.selected);
    EXPECT_EQ(On(), c.power);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(icon->sprite, c.sprite);
    EXPECT_EQ(icon->enabled(), c.iconOn);
    TearDown();  // each case a fresh start
    // Leaves a live fixture behind, which the next Build needs and which the framework's own
    // TearDown takes down after the last case. Until that Build, hero, items and icon still point
    // into the old world.
    SetUp();
  }
}

TEST_F(AbilitiesTest, AHammerHandsItsAnimationStateMachineToThePower) {
  Build("Hammer");
  Frames(1);
  // No state machine on this hero: the power runs without animation rather than failing.
  EXPECT_FALSE(hero->GetComponent<ThorPower>()->anim);
  EXPECT_TRUE(hero->GetComponent<ThorPower>()->allowAttack);
}

// Losing the component has the same outcome as an unknown name: Web was asked for, but the
// selection, the item and the icon all end as in the Boomerang row.
TEST_F(AbilitiesTest, APowerMissingFromTheHeroIsLoggedAndTheDefaultItemShows) {
  PlayerAbilities* a = Build("Web", false);
  Frames(1);
  EXPECT_TRUE(vz::logsink::Contains("the hero has no SpiderPower for the Web"));
  EXPECT_EQ(a->selectedWeapon, PlayerAbilities::Weapons::Hammer);
  EXPECT_EQ(Shown(), "Hammer");
  EXPECT_EQ(icon->sprite, "special");
  Frames(3);  // and play goes on
}

// Build is not used, so items and icon stay null and Shown() must not be called here. With no
// batch to hold things back, the weapon is set and the power disabled before PlayerAbilities is
// added.
TEST_F(AbilitiesTest, AHeroWithoutItemsOrButtonStillStarts) {
  ChangeGadgets::weapon = "Shield";
  hero = Make("Hero");
  hero->AddComponent<SheildThrowPower>()->SetEnabled(false);
  hero->AddComponent<PlayerAbilities>();
  Frames(3);
  EXPECT_TRUE(hero->GetComponent<SheildThrowPower>()->enabled());
}

// Holds the parts of the pop-up built last, so that a test can watch the canvas, the six pictures
// and the caption directly.
class UnlockPopupTest : public hero_world_test::WorldFixture {
 protected:
  ChangeGadgetsUnlock* popup = nullptr;
  vz::ui::Canvas* canvas = nullptr;
  std::vector<vz::GameObject*> pictures;
  vz::GameObject* caption = nullptr;

  // Overwrites canvas, pictures and caption on each call, so after a second pop-up they refer to
  // that one; popup changes only when the test assigns it.
  ChangeGadgetsUnlock* MakePopup(const std::string& name) {
    vz::World::Batch batch(*world);
    vz::GameObject* root = Make(name);
    canvas = root->AddComponent<vz::ui::Canvas>();
    pictures.clear();
    std::vector<vz::Ref<vz::GameObject>> refs;
    for (int i = 0; i < 6; ++i) {
      pictures.push_back(Make("Item" + std::to_string(i), {0, 0, 0}, root));
      // Pictures and caption start inactive, so finding one active later proves the announcement
      // switched it on.
      pictures.back()->SetActive(false);
      refs.push_back(pictures.back());
    }
    caption = Make("Caption", {0, 0, 0}, root);
    caption->SetActive(false);
    auto* p = root->AddComponent<ChangeGadgetsUnlock>();
    p->MainCanvas = root;
    p->UnlockedObjects_Images = refs;
    p->UnlockedText = caption;
    return p;
  }
};

TEST_F(UnlockPopupTest, TheMissionControllerReachesTheOnePopupWhichShowsEachLevelOnce) {
  popup = MakePopup("UnlockPopup");
  Frames(1);
  EXPECT_EQ(ChangeGadgetsUnlock::instance.get(), popup);
  EXPECT_FALSE(canvas->enabled());
  ASSERT_TRUE(QuestManager::unlockAnnouncer);
  // Starting from -1 makes level 1 new, and makes its storing visible when the key is read back as
  // 1.
  vz::PrefStore::SetInt("UnlockedObjects", -1);

  // The arguments are the picture's index, the level to store and whether to show at all: here
  // picture 2, level 1, yes.
  QuestManager::unlockAnnouncer(2, 1, 1);  // mission 1: the claws
  // The checks at 0.9 s and 1.1 s bracket a delay of about one second before the canvas opens; by
  // 4.1 s it has closed again.
  Seconds(0.9);
  EXPECT_FALSE(canvas->enabled());
  Seconds(0.2);
  EXPECT_TRUE(canvas->enabled());
  EXPECT_TRUE(pictures[2]->activeSelf());
  EXPECT_TRUE(caption->activeSelf());
  EXPECT_EQ(vz::PrefStore::GetInt("UnlockedObjects"), 1);
  Seconds(3.0);
  EXPECT_FALSE(canvas->enabled());

  // The same level again: the canvas comes and goes, no picture, nothing stored.
  QuestManager::unlockAnnouncer(2, 1, 1);
  Seconds(1.1);
  EXPECT_TRUE(canvas->enabled());
  EXPECT_FALSE(pictures[2]->activeSelf());
  Seconds(3.0);

  // Show 0 does nothing at all.
  QuestManager::unlockAnnouncer(5, 3, 0);
  // Waits past the moment at which a real announcement would have opened the canvas, so a closed
  // canvas means that none was started.
  Seconds(1.5);
  EXPECT_FALSE(canvas->enabled());
  EXPECT_EQ(vz::PrefStore::GetInt("UnlockedObjects"), 1);
}

TEST_F(UnlockPopupTest, ALaterCopyRemovesItselfAndABadPictureNumberIsLogged) {
  popup = MakePopup("UnlockPopup");
  Frames(1);
  MakePopup("UnlockPopup2");
  Frames(2);
  EXPECT_EQ(ChangeGadgetsUnlock::instance.get(), popup);
  EXPECT_EQ(vz::GameObject::Find("UnlockPopup2"), nullptr);
  // Six pictures give the valid indexes 0 to 5, so 17 is out of range. The level is stored all the
  // same: 8 is read back although no picture could be shown.
  popup->UnlockedObjects(17, 8, 1);
  Seconds(1.2);
  EXPECT_TRUE(vz::logsink::Contains("no picture 17"));
  EXPECT_EQ(vz::PrefStore::GetInt("UnlockedObjects"), 8);
}

}  // namespace
}  // namespace powers_test
