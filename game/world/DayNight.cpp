// Day and night: switches the lighting groups and the hero camera with its night twin.
#include "game/world/DayNight.h"

#include "engine/reflect/Reflect.h"

namespace {
void Show(const vz::Ref<vz::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void DayNight::Update() {
  if (!startFlow) return;
  for (const auto& c : Cams)
    if (c && c->activeInHierarchy()) MainCam = c;
  startFlow = false;
}

void DayNight::startDay() {
  Show(Day, true);
  Show(MainCam, true);
  Show(Night, false);
  Show(NightCam, false);
}

void DayNight::startNight() {
  Show(Night, true);
  Show(NightCam, true);
  Show(Day, false);
  Show(MainCam, false);
}

VZ_REFLECT(DayNight) {
  VZ_FIELD(Day);
  VZ_FIELD(Night);
  VZ_FIELD(Cams);
  VZ_FIELD(MainCam);
  VZ_FIELD(NightCam);
  VZ_FIELD(startFlow);
  t.Op("startDay", &DayNight::startDay);
  t.Op("startNight", &DayNight::startNight);
}
