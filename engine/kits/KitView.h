// The view the kits steer and draw by: the main camera, found once and kept while it stays the main one
// (the engine's own lookup walks the scene for the "MainCamera" tag on every call).
#pragma once
#include "engine/render/Camera.h"

namespace vz::kits {

// The enabled camera on an active object tagged "MainCamera", or nullptr.
Camera* MainCamera();

}  // namespace vz::kits
