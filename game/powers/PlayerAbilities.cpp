// The loadout's gadget in play.
#include "game/powers/PlayerAbilities.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/powers/PowerLinks.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "game/hero/dogsactive.h"
#include "game/powers/ChangeGadgets.h"
#include "game/powers/ItemManager.h"
#include "game/powers/SpiderPower.h"
#include "game/powers/ThorPower.h"

// Turns the loadout's choice, ChangeGadgets::weapon, into a gadget in the hand, an enabled power
// component and a button icon. OnEnable applies it once through SetSelectedWeapon, which finds the
// hero, looks the power up by the type name from here and falls back to showing the hammer when
// there is none. The gadget shown is remembered in shown_, so the first Update can put it back if
// something else has hidden it.
const char* PlayerAbilities::PowerOf(const std::string& weaponName) {
  if (weaponName == "Hammer") return "ThorPower";
  if (weaponName == "Shield") return "SheildThrowPower";
  if (weaponName == "Web") return "SpiderPower";
  if (weaponName == "Sword") return "swordattck";
  return "";
}

void PlayerAbilities::OnEnable() {
  if (applied_) return;
  applied_ = true;
  SetSelectedWeapon();
}

void PlayerAbilities::Update() {
  if (checked_) return;
  checked_ = true;
  // The hero holder dresses the model from the loadout's index at its own start; when that index names
  // no gadget (a value from another build), the hand would stay empty: the gadget applied here shows.
  if (shown_ && !shown_->activeSelf())
    if (ItemManager* items = Items()) items->ShowOnly(shown_.get());
}

ItemManager* PlayerAbilities::Items() const { return playerItems.empty() ? nullptr : playerItems[0].get(); }

// The index follows the order of weaponImages, not the Weapons values: Web is 3 in the enum but
// picture 2, and Sword is 4 but picture 3. An index outside the list is logged and the old picture
// stays.
void PlayerAbilities::SetIcon(int image) {
  if (!specialSkillBtn) return;
  auto* img = specialSkillBtn->GetComponent<vz::ui::Image>();
  if (!img) return;
  if (image < 0 || image >= int(weaponImages.size())) {
    vz::LogOnce("PlayerAbilities.icon", "PlayerAbilities: no gadget icon ", image, " (", weaponImages.size(), " listed)");
    return;
  }
  img->sprite = weaponImages[size_t(image)];
}

// Gives nullptr when there is no player, when the type is not one of the four links or when the
// link finds nothing on the hero. The caller then shows the default gadget. A name added to
// PowerOf needs its link in this list too.
vz::Component* PlayerAbilities::EnablePower(const char* type) {
  const glink::Type* link = nullptr;
  for (const glink::Type* t :
       {&powerlinks::ThorPower, &powerlinks::SheildThrowPower, &powerlinks::SpiderPower, &powerlinks::swordattck})
    if (std::string_view(t->name) == type) link = t;
  vz::Component* power = player && link ? link->On(player.get()) : nullptr;
  if (!power) return nullptr;
  power->SetEnabled(true);
  return power;
}

// Can be called again by name to apply a changed choice. The player and model come from the
// dogsactive holder if there is one; otherwise this object stands in for a missing player, and the
// player for a missing model.
void PlayerAbilities::SetSelectedWeapon() {
  if (auto* holder = vz::FindObjectOfType<dogsactive>()) {
    player = holder->getActivePlayer();
    model = holder->getActiveModel();
  }
  if (!player) player = gameObject();
  if (!model) model = player;
  vz::Animator* anim = model ? model->GetComponentInChildren<vz::Animator>(true) : nullptr;
  // The animator may sit above the model instead of below it, so the parents are tried second.
  if (!anim && model) anim = model->GetComponentInParent<vz::Animator>();

  const std::string& name = ChangeGadgets::weapon;
  ItemManager* items = Items();
  auto show = [this, items](const std::string& gadget) {
    if (!items) return;
    shown_ = items->ByName(gadget);
    items->ShowOnly(shown_.get());
  };
  // Shows the hammer without enabling ThorPower or changing the icon, so the hand is filled but no
  // move is added.
  auto fallback = [&](const std::string& why) {
    vz::Log(why);
    selectedWeapon = Weapons::Hammer;
    show("Hammer");
  };

  const char* powerType = PowerOf(name);
  // Tested before the empty power type, because PowerOf returns "" for the claws as well as for
  // unknown names; the other way round, the claws would turn into the hammer.
  if (name == "Claws") {
    selectedWeapon = Weapons::Claws;
    if (sound_touch)
      if (auto* a = GetComponent<vz::AudioSource>()) a->PlayOneShot(sound_touch, 0.7f);
    if (items) {
      show("Claws");
      if (specialSkillBtn)
        if (auto* img = specialSkillBtn->GetComponent<vz::ui::Image>()) img->SetEnabled(false);
    }
    vz::Log("PlayerAbilities: Claws, no power move");
    return;
  }
  if (!*powerType) {
    fallback("No ability selected or matched. Using default weapon.");
    return;
  }
  // The power is enabled before the gadget is shown, so a hero without that component gets the
  // fallback and not a gadget whose move is missing.
  vz::Component* power = player ? EnablePower(powerType) : nullptr;
  if (!power) {
    fallback(vz::Str("PlayerAbilities: the hero has no ", powerType, " for the ", name,
                     "; the default weapon is shown without a power move"));
    return;
  }
  if (name == "Hammer") {
    selectedWeapon = Weapons::Hammer;
    show("Hammer");
    if (auto* thor = dynamic_cast<ThorPower*>(power)) thor->anim = anim;
    if (hammersound)
      if (auto* a = hammersound->GetComponent<vz::AudioSource>()) a->Play();
    SetIcon(0);
  } else if (name == "Shield") {
    selectedWeapon = Weapons::Shield;
    show("Shield");
    SetIcon(1);
  } else if (name == "Web") {
    selectedWeapon = Weapons::Web;
    show("Web");
    // Replaces any animator the power already holds with the active model's. SpiderPower searches
    // for its own only while this field is empty.
    if (auto* spider = dynamic_cast<SpiderPower*>(power)) spider->anim = anim;
    SetIcon(2);
  } else {
    selectedWeapon = Weapons::Sword;
    show("Sword");
    // The claws branch switches this image off, so it is switched on again here before the picture
    // is set.
    if (specialSkillBtn)
      if (auto* img = specialSkillBtn->GetComponent<vz::ui::Image>()) img->SetEnabled(true);
    SetIcon(3);
  }
  vz::Log("PlayerAbilities: ", name, " with ", powerType);
}

VZ_ENUM(PlayerAbilities::Weapons, {{"Hammer", PlayerAbilities::Weapons::Hammer},
                                   {"Shield", PlayerAbilities::Weapons::Shield},
                                   {"Claws", PlayerAbilities::Weapons::Claws},
                                   {"Web", PlayerAbilities::Weapons::Web},
                                   {"Sword", PlayerAbilities::Weapons::Sword}});

VZ_REFLECT(PlayerAbilities) {
  VZ_FIELD(selectedWeapon);
  VZ_FIELD(hammersound);
  VZ_FIELD(playerItems);
  VZ_FIELD(weaponImages);
  VZ_FIELD(specialSkillBtn);
  VZ_FIELD(player);
  VZ_FIELD(model);
  VZ_FIELD(sound_touch);
  t.Op("SetSelectedWeapon", &PlayerAbilities::SetSelectedWeapon);
}
