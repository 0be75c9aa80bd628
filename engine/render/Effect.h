// Effect: a sprite or sphere that grows and fades over its lifetime, then destroys its object.
#pragma once
#include "engine/render/RenderSystem.h"

namespace vz {

class Effect : public RenderComponent {
 public:
  gfx::EffectKind kind = gfx::EffectKind::Soft;
  float lifetime = 1.0f;                   // scaled seconds
  float startSize = 0.5f, endSize = 1.5f;  // metres: sprite half-width or sphere radius
  Color color = Color::White();
  float startAlpha = 1.0f, endAlpha = 0.0f;
  bool additive = true;
  float rotation = 0;  // degrees
  float spin = 0;      // degrees per second
  bool destroyAtEnd = true;

  float age() const { return age_; }
  // 0 at the start, 1 at the end of the lifetime.
  float progress() const;
  float currentSize() const;
  float currentAlpha() const;
  // Starts over (an effect reused from a pool).
  void Restart() { age_ = 0; }

  void Update() override;
  void Draw(gfx::RenderSystem& system) override;
  void OnEnable() override { Track(); }

 private:
  float age_ = 0;
  bool ended_ = false;
};

}  // namespace vz
