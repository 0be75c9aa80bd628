// Toast overlay timing and drawing.
#include "engine/ui/Toast.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Draw2D.h"

namespace vz::ui {

Toast& Toast::Shared() {
  static Toast t;
  return t;
}

void Toast::Show(std::string text, float seconds) {
  // A NaN, infinite, zero or negative time falls back to the default, so a toast cannot stay up
  // for ever.
  if (!std::isfinite(seconds) || seconds <= 0) seconds = kDefaultSeconds;
  text_ = std::move(text);
  age_ = 0;
  duration_ = seconds;
}

void Toast::Clear() {
  text_.clear();
  age_ = duration_ = 0;
}

void Toast::Update(float dt) {
  // The negated test also rejects NaN, which would otherwise stick in age_.
  if (text_.empty() || !(dt > 0)) return;
  age_ += dt;
  if (age_ >= duration_) Clear();
}

float Toast::alpha() const {
  if (!visible()) return 0;
  // The caps keep the two fades from overlapping on short toasts. Two seconds gives 0.2 in and 0.4
  // out, fully opaque from 0.2 to 1.6; 0.4 seconds gives 0.1 and 0.16.
  float in = std::min(kFadeIn, duration_ * 0.25f), out = std::min(kFadeOut, duration_ * 0.4f);
  float a = 1;
  if (in > 0) a = std::min(a, age_ / in);
  if (out > 0) a = std::min(a, (duration_ - age_) / out);
  return Clamp01(a);
}

void Toast::Draw(Draw2D& d) {
  if (!visible() || d.width() <= 0 || d.height() <= 0) return;
  const float W = float(d.width()), H = float(d.height());
  const float k = H / 1080.0f;  // sized on the height, as the HUD is
  const float size = std::max(12.0f, 34.0f * k), padX = 44 * k, padY = 20 * k;
  const float maxText = W * 0.8f - 2 * padX;
  Vec2 t = d.MeasureText(text_, size, false, maxText);
  // Rounded up: a pill a fraction narrower than its text broke the last word onto a line of its own.
  float w = std::min(W * 0.8f, std::ceil(t.x + 2 * padX)), h = t.y + 2 * padY;
  Rect pill{std::round((W - w) * 0.5f), std::round(H - 120 * k - h), std::round(w), std::round(h)};
  lastRect_ = pill;
  d.PushAlpha(alpha());
  d.RoundRect(pill, std::min(h * 0.5f, 40 * k), Color{0.08f, 0.09f, 0.11f, 0.85f});
  TextStyle st;
  st.size = size;
  st.anchor = TextAnchor::MiddleCenter;
  d.Text({pill.x + padX, pill.y, pill.w - 2 * padX, pill.h}, text_, st);
  d.PopAlpha();
}

}  // namespace vz::ui
