// The floating damage number of a hit: held over the head of the character hit, it rises a little and fades
// in real time, then removes itself.
#pragma once
#include <string>

#include "engine/core/World.h"

class DamagePopupC : public vz::Component {
 public:
  std::string text;
  vz::Color color{1.0f, 0.92f, 0.3f, 1};
  vz::Color evadedColor{0.7f, 0.9f, 1.0f, 1};
  // Real seconds: a paused game, a hit-stop or a panel that stops the game's time does not hold it.
  float lifetime = 0.9f;
  float rise = 0.6f;             // metres over the lifetime
  float above = 0.3f;            // metres over the top of the character's head when it starts
  float height = 1.8f;           // the top of a character without a capsule, over its object
  int fontSize = 44;             // on the 1920x1080 reference
  vz::Ref<vz::GameObject> over;  // the character hit: the number keeps over it while it moves

  void SetText(const std::string& t) { text = t; }
  // Holds the number over `character` (its capsule's top, or `height`) from now on.
  void Over(vz::GameObject* character);
  // Where the number is in the world now.
  vz::Vec3 Anchor() const;
  // Between 0 (just shown) and 1 (gone).
  float progress() const;
  // Drawn this frame: not while the game's time is stopped (a pause, the failure panel), where it would
  // float over the panel; it ages all the same.
  bool visible() const;
  void Update() override;
  void OnGUI() override;

 private:
  float age_ = 0;
  bool ended_ = false;
  vz::Vec3 top_{0};  // the head's top when the character is gone
  bool hasTop_ = false;
  vz::Vec3 Top() const;
};
