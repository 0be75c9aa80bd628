// The promotion cycle.
#include "game/frontend/crosspromomanager.h"

#include "engine/reflect/Reflect.h"

// Runs one step at once, so a button shows without waiting out the first interval, then repeats
// Cycle on a timer.
void crosspromomanager::Start() {
  Cycle();
  InvokeRepeating("Cycle", kStepSeconds, kStepSeconds);
}

void crosspromomanager::Cycle() {
  const int n = int(crosspromobtns.size());
  if (n == 0) return;
  // A count equal to n matches no index, so this loop hides everything before the branch below
  // shows button 0.
  for (int b = 0; b < n; ++b)
    if (auto* go = crosspromobtns[b].get()) go->SetActive(b == count);
  if (count >= n) {
    if (auto* go = crosspromobtns[0].get()) go->SetActive(true);
    count = 0;
  } else {
    count++;
  }
}

VZ_REFLECT(crosspromomanager) {
  VZ_FIELD(crosspromobtns);
  VZ_FIELD(count);
  t.Op("Cycle", &crosspromomanager::Cycle);
}
