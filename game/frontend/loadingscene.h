// The loading scene's background load of the gameplay scene, with its progress bar.
#pragma once
#include <string>

#include "engine/core/World.h"

class loadingscene : public vz::Component {
 public:
  vz::Ref<vz::GameObject> loadobj;
  std::string levelName = "Enter Scene Name";
  vz::Ref<vz::GameObject> loadingBarFiller;

  void Start() override;
  vz::Coroutine LoadAsynchronously();
  // The bar's fill for a load progress: full above 0.8.
  static float FillFor(float progress);
};
