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

RenderSystem::~RenderSystem() {
  for (ObjectId id : objects_) renderer_->DestroyObject(id);
}

ObjectId RenderSystem::CreateObject(const DrawItem& item) {
  ObjectId id = renderer_->CreateObject(item);
  if (id) objects_.insert(id);
  return id;
}

void RenderSystem::DestroyObject(ObjectId id) {
  if (objects_.erase(id)) renderer_->DestroyObject(id);
}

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
  cameras_.clear();
  gfx::Environment env;
  bool haveLight = false, haveEnv = false;
  // Components that were disabled or deactivated leave the list; OnEnable brings them back.
  size_t keep = 0;
  for (size_t i = 0; i < tracked_.size(); ++i) {
    RenderComponent* c = tracked_[i].get();
    if (!c) continue;
    if (!c->isActiveAndEnabled() || c->isDestroying()) {
      c->tracked_ = false;
      c->Withdraw(*this);
      continue;
    }
    tracked_[keep++] = tracked_[i];
    switch (c->renderKind()) {
      case RenderKind::Drawable:
        break;
      case RenderKind::Camera:
        cameras_.push_back(static_cast<Camera*>(c));
        break;
      case RenderKind::Environment:
        if (!haveEnv) static_cast<vz::Environment*>(c)->Apply(env), haveEnv = true;
        break;
      case RenderKind::Light:
        if (!haveLight) static_cast<Light*>(c)->Apply(env), haveLight = true;
        break;
    }
  }
  tracked_.resize(keep);
  if (!haveLight) {  // without a sun only the ambient and hemisphere light remain
    env.sunIntensity = 0;
    env.shadows = false;
  }
  r.SetEnvironment(env);
  std::stable_sort(cameras_.begin(), cameras_.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  // The cameras are known before anything is drawn, so drawers can leave out what none of them sees.
  views_.clear();
  for (Camera* cam : cameras_) views_.push_back(cam->Desc());
  r.SetViews(views_);
  for (const Ref<RenderComponent>& ref : tracked_)
    if (ref->renderKind() == RenderKind::Drawable) ref->Draw(*this);
  lastCameras_.clear();
  for (size_t i = 0; i < cameras_.size(); ++i) {
    r.RenderCamera(views_[i]);
    lastCameras_.emplace_back(cameras_[i]);
  }
  r.EndFrame();
}

}  // namespace gfx
}  // namespace vz
