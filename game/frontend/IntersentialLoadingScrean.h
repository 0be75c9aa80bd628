// The ad countdown panel: "Loading ad in 3", 2, 1, then cycling dots.
#pragma once
#include <string>

#include "engine/core/World.h"

namespace vz::ui {
class Text;
}

class IntersentialLoadingScrean : public vz::Component {
 public:
  vz::Ref<vz::ui::Text> m_loadingMessage;
  float m_time = 3;

  void OnEnable() override;
  void Update() override;
  // The panel's text for the seconds left.
  static std::string MessageFor(float timeLeft);
};
