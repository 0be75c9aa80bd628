// The story: six staged pages, each showing its actors, placing the camera, typing one sentence into
// the caption and playing a short action; after the last page (or on skip) the loading scene follows.
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace vz::ui {
class Image;
}

// One page of the story.
struct StoryPage {
  std::string scene;               // label
  vz::Ref<vz::GameObject> Actors;  // the page's actors, as its children in a fixed order
  vz::Ref<vz::Transform> camPosition;
  vz::Ref<vz::Transform> lookPoint;  // optional
  float time = 5;                    // seconds the page lasts
};

class StoryScene : public vz::Component {
 public:
  static constexpr float kSecondsPerCharacter = 0.02f;
  static const char* Sentence(int page);

  vz::Ref<vz::GameObject> Camera;
  vz::Ref<vz::ui::Image> panel;
  vz::Ref<vz::GameObject> multiCam;
  std::vector<StoryPage> SceneNum;
  bool allow = false;
  int scene = 0;
  int lastingScene = 5;

  void Start() override;
  void Update() override;
  void skipStory();

  // The caption text (the first text below the panel).
  std::string Caption() const;

 private:
  vz::Coroutine TypeSentence(int page);
  vz::Coroutine PageTimer(int page);
  void startScene(int page);
  void Move(vz::GameObject* actor, const vz::Vec3& motion);
  bool skipped_ = false;
};
