// The render world system: each frame it gathers the scene's active renderers, lights and cameras and
// draws the cameras in depth order through a gfx::Renderer.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Palette.h"
#include "engine/render/Renderer.h"

namespace vz {

class Camera;
namespace gfx {
class RenderSystem;
}

// The base of the scene's render components: the system keeps a list of the enabled ones.
class RenderComponent : public Component {
 public:
  // Adds this frame's drawing to the renderer (called for enabled components on active objects).
  virtual void Draw(gfx::RenderSystem& system) {}

 protected:
  void Track();  // from OnEnable

 private:
  friend class gfx::RenderSystem;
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

 private:
  std::unique_ptr<Renderer> owned_;
  Renderer* renderer_ = nullptr;
  PaletteMaterials palette_;
  std::vector<std::pair<Look, MaterialId>> looks_;
  std::vector<Ref<RenderComponent>> tracked_;
  std::vector<Ref<Camera>> lastCameras_;
};

// Adds the render system to a world (see RenderSystem's constructor for the renderer).
RenderSystem* Install(World& world, Renderer* renderer = nullptr);

}  // namespace gfx
}  // namespace vz
