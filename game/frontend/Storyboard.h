// A camera-path director: the camera flies along each scene's waypoints, facing the player, while the
// player and a mate walk; a 2 s pause between scenes. It stops after its last scene.
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"

struct StoryboardScene {
  std::string name;
  std::vector<vz::Ref<vz::Transform>> positions;
  float camSpeed = 0.1f;  // units per frame
};

class Storyboard : public vz::Component {
 public:
  vz::Ref<vz::GameObject> player, mate;
  vz::Ref<vz::GameObject> Camera1;
  std::vector<StoryboardScene> allScenes;
  int scene = 0;
  int point = 0;
  bool allow = true;
  bool scenePlay = true;
  std::vector<vz::Ref<vz::Transform>> playerPosition, matePosition;

  void Update() override;

 private:
  vz::Coroutine ChangeScene();
  void Walk(vz::GameObject* who);
};
