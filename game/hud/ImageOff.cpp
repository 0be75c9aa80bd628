// Self-hiding picture.
#include "game/hud/ImageOff.h"

#include "engine/reflect/Reflect.h"

// Start launches a coroutine that waits, then deactivates the whole object, not just its picture.
VZ_REFLECT(ImageOff) {}

void ImageOff::Start() { StartCoroutine(HideLater(), "ImageOff.HideLater"); }

vz::Coroutine ImageOff::HideLater() {
  co_await vz::Wait{3.0f};
  gameObject()->SetActive(false);
}
