// The render world system: from the scene's components to a frame of the renderer.
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Light.h"

namespace vz {

void RenderComponent::Track() {
  if (tracked_) return;
  if (gfx::RenderSystem* rs = gfx::RenderSystem::Current()) rs->Add(this);
  else LogOnce("render.nosystem", "No render system in this world: ", type().name, " on ", name(), " is not drawn");
}

namespace gfx {

RenderSystem::RenderSystem(Renderer* renderer) : renderer_(renderer) {
  if (!renderer_) {
    owned_ = Renderer::Create(Backend::Null);
    renderer_ = owned_.get();
  }
  // Worlds come and go (each test, each automation run) while the window's renderer stays: reuse the
  // materials an earlier world made rather than piling up new ones.
  if (!FindPaletteMaterials(*renderer_, palette_)) palette_ = CreatePaletteMaterials(*renderer_);
}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Current() { return World::Current() ? World::Current()->GetSystem<RenderSystem>() : nullptr; }

RenderSystem* Install(World& world, Renderer* renderer) {
  if (RenderSystem* s = world.GetSystem<RenderSystem>()) return s;
  return world.AddSystem<RenderSystem>(renderer);
}

MaterialId RenderSystem::MaterialFor(const Look& look) {
  for (const auto& [l, id] : looks_)
    if (l == look) return id;
  std::string name = Str("Look", int(look.blend), look.flatShaded, look.unlit, look.receiveShadows, look.windows, look.rim, '#',
                         PackColor(look.emissive));
  if (MaterialId id = renderer_->FindMaterial(name)) {
    looks_.emplace_back(look, id);
    return id;
  }
  Material m;
  m.name = name;
  m.blend = look.blend;
  m.flatShaded = look.flatShaded;
  m.unlit = look.unlit;
  m.receiveShadows = look.receiveShadows;
  m.windows = look.windows;
  m.rim = look.rim;
  m.emissive = look.emissive;
  MaterialId id = renderer_->CreateMaterial(m);
  looks_.emplace_back(look, id);
  return id;
}

int RenderSystem::width() const { return platform::ScreenWidth(); }
int RenderSystem::height() const { return platform::ScreenHeight(); }

void RenderSystem::Add(RenderComponent* c) {
  c->tracked_ = true;
  tracked_.emplace_back(c);
}

void RenderSystem::Render() {
  Renderer& r = *renderer_;
  r.BeginFrame(width(), height());
  std::vector<Camera*> cameras;
  gfx::Environment env;
  bool haveLight = false, haveEnv = false;
  // Components that were disabled or deactivated leave the list; OnEnable brings them back.
  size_t keep = 0;
  for (size_t i = 0; i < tracked_.size(); ++i) {
    RenderComponent* c = tracked_[i].get();
    if (!c) continue;
    if (!c->isActiveAndEnabled() || c->isDestroying()) {
      c->tracked_ = false;
      continue;
    }
    tracked_[keep++] = tracked_[i];
    if (auto* cam = dynamic_cast<Camera*>(c)) cameras.push_back(cam);
    else if (auto* e = dynamic_cast<vz::Environment*>(c)) {
      if (!haveEnv) e->Apply(env), haveEnv = true;
    } else if (auto* l = dynamic_cast<Light*>(c)) {
      if (!haveLight) l->Apply(env), haveLight = true;
    }
  }
  tracked_.resize(keep);
  if (!haveLight) {  // without a sun only the ambient and hemisphere light remain
    env.sunIntensity = 0;
    env.shadows = false;
  }
  r.SetEnvironment(env);
  for (const Ref<RenderComponent>& ref : tracked_) ref->Draw(*this);
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  lastCameras_.clear();
  for (Camera* cam : cameras) {
    r.RenderCamera(cam->Desc());
    lastCameras_.emplace_back(cam);
  }
  r.EndFrame();
}

}  // namespace gfx
}  // namespace vz
