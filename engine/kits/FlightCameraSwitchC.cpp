// The flight kit's camera switcher.
#include "engine/kits/FlightCameraSwitchC.h"

#include "engine/reflect/Reflect.h"

namespace vz {

void FlightCameraSwitchC::OnEnable() { Show(); }

void FlightCameraSwitchC::SwitchCameras() {
  // An empty list would make the modulo below divide by zero.
  if (cameras.empty()) return;
  index = (index + 1) % int(cameras.size());
  Show();
}

void FlightCameraSwitchC::Show() {
  // Unset entries are skipped but keep their slot, so an index on one, or outside the list, leaves
  // every listed camera hidden.
  for (size_t i = 0; i < cameras.size(); ++i)
    if (GameObject* c = cameras[i].get()) c->SetActive(int(i) == index);
}

VZ_REFLECT(FlightCameraSwitchC) {
  VZ_FIELD(cameras);
  VZ_FIELD(index);
  t.Op("SwitchCameras", &FlightCameraSwitchC::SwitchCameras);
}

}  // namespace vz
