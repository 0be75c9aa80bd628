// The M key shows or hides the minimap camera.
#include "game/hud/MinimapOnOffC.h"

#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"

void MinimapOnOffC::Update() {
  if (vz::Input::GetKeyDown(vz::KeyCode::M) && minimapCam) minimapCam->SetActive(!minimapCam->activeSelf());
}

VZ_REFLECT(MinimapOnOffC) { VZ_FIELD(minimapCam); }
