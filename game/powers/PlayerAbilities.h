// Applies the loadout's gadget in play: shows it in the hero's hand, switches on exactly its power move
// and puts its icon on the special-skill button.
//
// Content (on the hero): {"type": "PlayerAbilities", "fields": {"playerItems": ["Hero/.../Hand.R/Gadgets"],
//   "weaponImages": ["hammer", "shield", "web", "sword"], "specialSkillBtn": "PowersCanvas/SpecialButton/Icon",
//   "hammersound": "Hero"}}
#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

class ItemManager;

class PlayerAbilities : public vz::Component {
 public:
  enum class Weapons { Hammer = 0, Shield = 1, Claws = 2, Web = 3, Sword = 4 };

  Weapons selectedWeapon = Weapons::Hammer;
  vz::Ref<vz::GameObject> hammersound;
  std::vector<vz::Ref<ItemManager>> playerItems;
  std::vector<std::string> weaponImages;  // picture names: hammer, shield, web, sword
  vz::Ref<vz::GameObject> specialSkillBtn;
  vz::Ref<vz::GameObject> player, model;
  vz::Asset<vz::AudioClip> sound_touch;

  void OnEnable() override;
  void Update() override;
  void SetSelectedWeapon();

  // The power component type of a gadget name, "" for the claws and unknown names.
  static const char* PowerOf(const std::string& weaponName);

 private:
  bool applied_ = false;
  bool checked_ = false;
  vz::Ref<vz::GameObject> shown_;  // the gadget put in the hand
  ItemManager* Items() const;
  void SetIcon(int image);
  vz::Component* EnablePower(const char* type);
};
