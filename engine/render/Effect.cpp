// Effect: age, growth and fade, and the end of the object.
#include "engine/render/Effect.h"

#include "engine/reflect/Reflect.h"

namespace vz {

// Ages an effect by scaled time and derives its size and opacity from that age, handing the
// renderer a fresh description on each Draw. Update advances the age and destroys the object once
// the lifetime is over, if asked to. A lifetime of zero or less counts as finished from the start.
float Effect::progress() const { return lifetime > 0 ? Clamp01(age_ / lifetime) : 1.0f; }
float Effect::currentSize() const { return startSize + (endSize - startSize) * progress(); }
float Effect::currentAlpha() const { return Clamp01(startAlpha + (endAlpha - startAlpha) * progress()); }

void Effect::Update() {
  age_ += Time::deltaTime;
  // ended_ makes sure the destruction is requested only once, even if Update runs again
  // afterwards.
  if (!ended_ && destroyAtEnd && age_ >= lifetime) {
    ended_ = true;
    Destroy(gameObject());
  }
}

void Effect::Draw(gfx::RenderSystem& system) {
  gfx::EffectDesc e;
  e.position = transform()->position();
  e.size = currentSize();
  e.colour = color;
  e.alpha = currentAlpha();
  // Spin follows the raw age, so an effect kept past its lifetime goes on turning while size and
  // alpha hold their end values.
  e.rotation = rotation + spin * age_;
  e.kind = kind;
  e.additive = additive;
  e.seed = age_ * 3.0f;  // flames flicker and bolts jump as the effect ages
  int l = gameObject()->layer;
  // Shifting by a negative count or by 32 and more is undefined, so such layers fall back to bit
  // 0.
  e.layerMask = l >= 0 && l < 32 ? (1u << l) : 1u;
  system.renderer().SubmitEffect(e);
}

VZ_ENUM(gfx::EffectKind, {{"Soft", gfx::EffectKind::Soft},
                          {"Spark", gfx::EffectKind::Spark},
                          {"Flame", gfx::EffectKind::Flame},
                          {"Lightning", gfx::EffectKind::Lightning},
                          {"Dust", gfx::EffectKind::Dust},
                          {"Footprint", gfx::EffectKind::Footprint},
                          {"Sphere", gfx::EffectKind::Sphere}});

VZ_REFLECT_NAMED(Effect, "Effect") {
  VZ_FIELD(kind);
  VZ_FIELD(lifetime);
  VZ_FIELD(startSize);
  VZ_FIELD(endSize);
  VZ_FIELD(color);
  VZ_FIELD(startAlpha);
  VZ_FIELD(endAlpha);
  VZ_FIELD(additive);
  VZ_FIELD(rotation);
  VZ_FIELD(spin);
  VZ_FIELD(destroyAtEnd);
  t.Op("Restart", &Effect::Restart);
}

}  // namespace vz
