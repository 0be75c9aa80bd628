// The aim-mode switch on the "P" key: a hook that finds the attack component and changes nothing.
#include "game/hero/SwitchAimModeC.h"

#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "game/hero/AttackTriggerC.h"

void SwitchAimModeC::Update() {
  if (vz::Input::GetKeyDown(vz::KeyCode::P)) switchMode();
}

void SwitchAimModeC::switchMode() {
  // Aiming stays as the attack component has it; the switch only finds it.
  (void)vz::FindObjectOfType<AttackTriggerC>();
}

VZ_REFLECT(SwitchAimModeC) { t.Op("switchMode", &SwitchAimModeC::switchMode); }
