// Where an interface element sits: anchors in its parent's rectangle, pivot, position and size.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Draw2D.h"
#include "engine/ui/UiTypes.h"

namespace vz::ui {

// Units are canvas units (the 1920x1080 reference, scaled to the window), y up as in the scene.
// The element's rectangle comes from its anchors in the parent's rectangle, its size delta and its
// anchored position; the object's Transform then applies on top: its local position moves the element
// (in canvas units), its scale and its rotation about z act around the pivot. Code and clips that move
// an element therefore move its transform, as they would any scene object.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // Anchors at the parent's corners, no margins.
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
  }

  // ---- the last layout (updated each frame the element is laid out) ----
  // The rectangle in window pixels, before the element's scale and rotation.
  const Rect& screenRect() const { return screenRect_; }
  // Window pixels of the rectangle's own space to window pixels on screen (scale, rotation, parents').
  const Affine2& screenMatrix() const { return matrix_; }
  // The rectangle's size in canvas units.
  Vec2 size() const { return size_; }
  // Whether it was laid out in the last interface pass (false while hidden).
  bool laidOut() const;
  // The on-screen centre in window pixels.
  Vec2 screenCenter() const { return matrix_.Apply(screenRect_.center()); }

  // Written by the interface system.
  void SetLayout(const Rect& screen, const Affine2& m, Vec2 sizeUnits, uint64_t pass) {
    screenRect_ = screen;
    matrix_ = m;
    size_ = sizeUnits;
    pass_ = pass;
  }

 private:
  Rect screenRect_;
  Affine2 matrix_;
  Vec2 size_{0, 0};
  uint64_t pass_ = 0;
};

}  // namespace vz::ui
