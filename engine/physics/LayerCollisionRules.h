// A scene's pairs of layers that pass through each other (the companions and the hero, say), set
// in content when the scene wakes and undone when the component goes.
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace vz {

struct LayerPair {
  std::string a;
  std::string b;
};

class LayerCollisionRules : public Component {
 public:
  std::vector<LayerPair> ignore;

  void Awake() override;
  void OnDestroy() override;

 private:
  void Apply(bool ignoreThem);
};

}  // namespace vz
