// The toast overlay: a short message in a dark pill at the bottom centre, faded in and out.
#pragma once
#include <string>

#include "engine/ui/UiTypes.h"

namespace vz::ui {

class Draw2D;

class Toast {
 public:
  static constexpr float kDefaultSeconds = 2.0f;
  static constexpr float kFadeIn = 0.2f, kFadeOut = 0.4f;

  // The one the platform's Android bridge stand-in and the game use.
  static Toast& Shared();

  // Shows text for `seconds` (fades included); a new message replaces the one on screen.
  void Show(std::string text, float seconds = kDefaultSeconds);
  void Clear();
  // Advances in real (unscaled) seconds, so a paused game still clears its toast.
  void Update(float realSeconds);
  // Draws over everything recorded before it, in the frame's pixel size.
  void Draw(Draw2D& d);

  bool visible() const { return !text_.empty() && age_ < duration_; }
  float alpha() const;
  const std::string& text() const { return text_; }
  // Where the pill was last drawn (empty before the first draw).
  const Rect& lastRect() const { return lastRect_; }

 private:
  std::string text_;
  float age_ = 0, duration_ = 0;
  Rect lastRect_;
};

}  // namespace vz::ui
