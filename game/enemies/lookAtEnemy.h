// A pointer that keeps facing the nearest enemy; with none left it switches its object off, and the
// next enemy to appear switches it on again.
#pragma once
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"

class StatusC;

class lookAtEnemy : public vz::Component {
 public:
  vz::Ref<vz::GameObject> target;  // faced when set; otherwise the nearest "Enemy" is

  void Update() override;

  // The nearest active object tagged "Enemy" to `from`, or nullptr (the first found wins a tie).
  static vz::GameObject* Nearest(const vz::Vec3& from);
  // An enemy came into play: the pointers that switched themselves off come back on.
  static void EnemyAppeared();

 private:
  void Face(const vz::Vec3& at);
  static StatusC* StatusOf(vz::GameObject* go);
  static inline std::vector<vz::Ref<vz::GameObject>> sleeping_;
  static inline std::unordered_map<const vz::GameObject*, vz::Ref<StatusC>> statuses_;
  friend struct lookAtEnemyStatics;
};
