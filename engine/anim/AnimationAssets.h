// Animation assets of the resource store: clips (kind "clip", content/anim/<name>.clip) and state-machine
// controllers (kind "controller", content/anim/<name>.controller).
#pragma once
#include "engine/anim/Clip.h"
#include "engine/anim/Controller.h"
#include "engine/core/Resources.h"

namespace vz {

template <>
struct ResourceKind<anim::Clip> {
  static constexpr const char* name = "clip";
};

template <>
struct ResourceKind<anim::Controller> {
  static constexpr const char* name = "controller";
};

namespace anim {
// Makes the store know both kinds (done at start-up, and again by the components, so a program that
// links only part of this module still finds its clips).
void RegisterAssetLoaders();
std::shared_ptr<Clip> LoadClipAsset(const std::string& name);
std::shared_ptr<Controller> LoadControllerAsset(const std::string& name);
}  // namespace anim

}  // namespace vz
