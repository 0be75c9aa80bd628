// The loading scene.
#include "game/frontend/loadingscene.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "game/services/MaxSDKManager.h"

float loadingscene::FillFor(float progress) { return progress > 0.8f ? 1.0f : progress; }

void loadingscene::Start() { StartCoroutine(LoadAsynchronously(), "LoadAsynchronously"); }

vz::Coroutine loadingscene::LoadAsynchronously() {
  if (auto* ads = MaxSDKManager::instance.get()) ads->hidebanner();
  vz::AsyncOperation op = vz::SceneManager::LoadSceneAsync(levelName);
  if (!op) co_return;  // refused and logged by the platform; the bar stays where it is
  while (true) {
    if (op.isDone()) {
      vz::Log("Loading complete");
      if (auto* o = loadobj.get()) o->SetActive(false);
      co_return;
    }
    if (auto* f = loadingBarFiller.get())
      if (auto* img = f->GetComponent<vz::ui::Image>()) img->fillAmount = FillFor(op.progress());
    // Hands the frame back between polls; without it the loop would spin inside one frame and the
    // bar could not redraw.
    co_await vz::NextFrame{};
  }
}

VZ_REFLECT(loadingscene) {
  VZ_FIELD(loadobj);
  VZ_FIELD(levelName);
  VZ_FIELD(loadingBarFiller);
}
