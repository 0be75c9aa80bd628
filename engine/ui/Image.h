// An interface picture: a sprite of the picture atlas (or a plain colour), simple, sliced or filled.
#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace vz::ui {

struct Sprite;

enum class ImageType { Simple, Sliced, Filled };

class Image : public Graphic {
 public:
  std::string sprite;  // picture name in the atlas; "" draws the plain colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  void Awake() override;
  void Paint(Draw2D& d, const Rect& r, float scale, const Color& tint) override;

 private:
  std::string cachedName_;
  const Sprite* cached_ = nullptr;
  bool warned_ = false;
  const Sprite* Resolve();
  // The part of `r` a linear fill of a sliced picture covers; false when nothing shows.
  bool SlicedFillRect(const Rect& r, const Sprite& s, float scale, Rect& part) const;
};

// Clips the drawing and the touches of its object's children to the object's rectangle.
class RectMask2D : public Component {};

}  // namespace vz::ui
