// The render world system: each frame it gathers the scene's active renderers, lights and cameras and
// draws the cameras in depth order through a gfx::Renderer.
#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Palette.h"
#include "engine/render/Renderer.h"

namespace vz {

class Camera;
namespace gfx {
class RenderSystem;
}

// What the render system does with a component, told by the component's constructor so the frame's
// walk over them needs no type tests.
enum class RenderKind : uint8_t { Drawable, Camera, Environment, Light };

// The base of the scene's render components: the system keeps a list of the enabled ones.
class RenderComponent : public Component {
 public:
  // Adds this frame's drawing to the renderer (called for enabled components on active objects).
  virtual void Draw(gfx::RenderSystem& system) {}
  // The component left the frame (disabled, its object deactivated): takes back what it keeps in the
  // renderer between frames.
  virtual void Withdraw(gfx::RenderSystem& system) {}
  RenderKind renderKind() const { return kind_; }

 protected:
  explicit RenderComponent(RenderKind kind = RenderKind::Drawable) : kind_(kind) {}
  void Track();  // from OnEnable

 private:
  friend class gfx::RenderSystem;
  RenderKind kind_;
  bool tracked_ = false;
};

namespace gfx {

class RenderSystem : public WorldSystem {
 public:
  // Draws through renderer, which must outlive the system; without one the system makes a stubbed
  // (Null) renderer of its own, for headless runs.
  explicit RenderSystem(Renderer* renderer = nullptr);
  ~RenderSystem() override;
  static RenderSystem* Current();

  Renderer& renderer() { return *renderer_; }
  const PaletteMaterials& palette() const { return palette_; }

  // The shared material for a look; colour comes per item as a tint, so few materials exist.
  struct Look {
    BlendMode blend = BlendMode::Opaque;
    bool flatShaded = true, unlit = false, receiveShadows = true, windows = false, rim = false;
    Color emissive = Color::Black();
    bool operator==(const Look&) const = default;
  };
  MaterialId MaterialFor(const Look& look);

  // Screen size the frame is drawn at (the platform's screen size).
  int width() const;
  int height() const;
  // Cameras drawn in the last frame, in order.
  const std::vector<Ref<Camera>>& lastCameras() const { return lastCameras_; }
  const FrameStats& stats() const { return renderer_->Stats(); }
  bool SaveScreenshot(const std::string& path, std::string* error = nullptr) const {
    return renderer_->SaveScreenshot(path, error);
  }

  void Render() override;

  void Add(RenderComponent* c);

  // Objects kept in the renderer between frames (Renderer::CreateObject) on behalf of this world's
  // components; those still there when the world ends are removed with it, since the window's renderer
  // outlives worlds.
  ObjectId CreateObject(const DrawItem& item);
  void DestroyObject(ObjectId id);

 private:
  std::unique_ptr<Renderer> owned_;
  Renderer* renderer_ = nullptr;
  PaletteMaterials palette_;
  std::vector<std::pair<Look, MaterialId>> looks_;
  std::vector<Ref<RenderComponent>> tracked_;
  std::vector<Ref<Camera>> lastCameras_;
  std::vector<Camera*> cameras_;
  std::vector<CameraDesc> views_;
  std::unordered_set<ObjectId> objects_;
};

// Adds the render system to a world (see RenderSystem's constructor for the renderer).
RenderSystem* Install(World& world, Renderer* renderer = nullptr);

}  // namespace gfx
}  // namespace vz
