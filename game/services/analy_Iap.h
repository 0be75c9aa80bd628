// Start-up services of the app: analytics initialisation and the graphics quality picked by the API level.
#pragma once
#include "engine/core/World.h"

class analy_Iap : public vz::Component {
 public:
  int APIlvl = 0;

  // Quality level for a device: 2 up to API level 26, 0 from 27 on.
  static int QualityForApiLevel(int apiLevel);

  void Awake() override;
  void Start() override;
  // Initialises the analytics services and asks for the required consents; failures are logged.
  vz::Coroutine InitWithDefault();
};
