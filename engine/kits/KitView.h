// The view the kits steer and draw by: the main camera and the map camera, found once and kept while
// they stay what they are (the engine's own lookup walks the scene for a tag on every call).
#pragma once
#include "engine/render/Camera.h"

namespace vz::kits {

// The enabled camera on an active object tagged "MainCamera", or nullptr.
Camera* MainCamera();

// The camera on the object tagged "MinimapCamera", or nullptr; a scene without one is searched again
// at most once a frame.
Camera* MinimapCamera();

}  // namespace vz::kits
