// The level select: eleven level buttons, open up to the highest mission reached, and the chosen
// level stored before the loading scene. A button's optional children "Number", "Done" (levels passed)
// and "Next" (the highest reached, to play next) show what the stored progress says of it.
#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace vz::ui {
class Text;
}

class CLManager : public vz::Component {
 public:
  int level = 0;
  vz::Ref<vz::ui::Text> ScoreTxt2;
  std::string levelKey = "Quest";
  std::vector<std::string> levelIcons;  // the picture of each open level
  vz::Ref<vz::Transform> container;     // child i is the button of level i
  std::string lockImage = "lock";
  int totalLevels = 11;
  vz::Ref<vz::AudioSource> audio;

  void Start() override;
  void Update() override;
  void setLevel(int selectedLevel);
  void backscene();
  void Ratus();
};
