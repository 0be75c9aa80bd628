// The privacy panel: covers the main menu on every start until the player accepts the policy once.
#pragma once
#include "engine/core/World.h"

class PrivacyPolicy : public vz::Component {
 public:
  vz::Ref<vz::GameObject> main;   // the screen behind the policy
  vz::Ref<vz::GameObject> Model;  // the preview model

  void Awake() override;
  void Start() override;
  // Stores "PrivacyPolicy" = 1, shows the menu and the model, and closes the panel.
  void AcceptPolicy();
  // Declining quits the app; the panel shows again at the next start.
  void Exit();
};
