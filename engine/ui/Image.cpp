// Image and Text painting, and their registration.
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Draw2D.h"
#include "engine/ui/Text.h"

namespace vz::ui {

// Looks up an Image's sprite by name, fits and fills its rectangle and hands the result to Draw2D;
// Text turns its fields into a TextStyle measured in window pixels. The tables here give the
// reflection system the enum spellings and field names. Image keeps its last lookup in
// cachedName_, cached_ and warned_, so the atlas is not searched again on each paint. Paint gets
// its sprite from Resolve, and a null one is drawn as a plain colour.
VZ_ENUM(ImageType, {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
VZ_ENUM(FillMethod, {{"Horizontal", FillMethod::Horizontal},
                     {"Vertical", FillMethod::Vertical},
                     {"Radial90", FillMethod::Radial90},
                     {"Radial180", FillMethod::Radial180},
                     {"Radial360", FillMethod::Radial360}});
VZ_ENUM(TextAnchor, {{"UpperLeft", TextAnchor::UpperLeft},
                     {"UpperCenter", TextAnchor::UpperCenter},
                     {"UpperRight", TextAnchor::UpperRight},
                     {"MiddleLeft", TextAnchor::MiddleLeft},
                     {"MiddleCenter", TextAnchor::MiddleCenter},
                     {"MiddleRight", TextAnchor::MiddleRight},
                     {"LowerLeft", TextAnchor::LowerLeft},
                     {"LowerCenter", TextAnchor::LowerCenter},
                     {"LowerRight", TextAnchor::LowerRight}});

VZ_REFLECT_NAMED(Graphic, "Graphic") {
  VZ_FIELD(color);
  VZ_FIELD(raycastTarget);
}

VZ_REFLECT_NAMED(Image, "Image") {
  t.Base<Graphic>();
  VZ_FIELD(sprite);
  VZ_FIELD(type);
  VZ_FIELD(fillMethod);
  VZ_FIELD(fillAmount);
  VZ_FIELD(fillOrigin);
  VZ_FIELD(fillClockwise);
  VZ_FIELD(preserveAspect);
}

VZ_REFLECT_NAMED(RectMask2D, "RectMask2D") {}

VZ_REFLECT_NAMED(Text, "Text") {
  t.Base<Graphic>();
  VZ_FIELD(text);
  VZ_FIELD(fontSize);
  VZ_FIELD(alignment);
  VZ_FIELD(bold);
  VZ_FIELD(wrap);
  VZ_FIELD(lineSpacing);
  VZ_FIELD(outline);
  VZ_FIELD(outlineColor);
  VZ_FIELD(shadowOffset);
  VZ_FIELD(shadowColor);
}

// Looks the name up early, so an unknown one is logged even if the image is never painted.
void Image::Awake() { Resolve(); }

// Returns the sprite for the current name, or null for an empty or unknown one. warned_ keeps a
// failed name from being searched and logged again on every paint; a new name clears it.
const Sprite* Image::Resolve() {
  if (sprite != cachedName_ || (!cached_ && !sprite.empty() && !warned_)) {
    cachedName_ = sprite;
    cached_ = sprite.empty() ? nullptr : Pictures::Shared().Find(sprite);
    warned_ = false;
    if (!sprite.empty() && !cached_) {
      LogError("Image ", gameObject()->transform()->Path(), ": no picture named \"", sprite, "\"; drawn as a plain colour");
      warned_ = true;
    }
  }
  return cached_;
}

bool Image::SlicedFillRect(const Rect& r, const Sprite& s, float scale, Rect& part) const {
  // A NaN or infinite amount counts as 0, so nothing is drawn.
  const float amount = std::isfinite(fillAmount) ? Clamp01(fillAmount) : 0.0f;
  if (amount <= 0 || !(r.w > 0 && r.h > 0)) return false;
  part = r;
  // A sliced picture grows from its two caps to the whole rectangle, so its round ends keep their radius
  // at any amount; cropping it would cut a cap square, stretching it would squash it.
  const bool across = fillMethod == FillMethod::Horizontal;
  const float capsAlong = across ? (s.border[0] + s.border[2]) * scale : (s.border[1] + s.border[3]) * scale;
  const float capsAcross = across ? (s.border[1] + s.border[3]) * scale : (s.border[0] + s.border[2]) * scale;
  const float length = across ? r.w : r.h, thickness = across ? r.h : r.w;
  // The caps shrink as the slicing shrinks them to fit the bar's thickness.
  const float caps = std::min(length, capsAcross > thickness ? capsAlong * thickness / capsAcross : capsAlong);
  // For a 200 by 40 bar with borders of 30 at scale 1, the caps shrink from 60 to 40, so an amount
  // of 0.5 draws 40 + 160 * 0.5 = 120.
  const float drawn = caps + (length - caps) * amount;
  if (across) {
    part.w = drawn;
    if (fillOrigin == 1) part.x = r.xMax() - drawn;
  } else {
    part.h = drawn;
    if (fillOrigin != 1) part.y = r.yMax() - drawn;  // from the bottom unless the origin is the top
  }
  return true;
}

void Image::Paint(Draw2D& d, const Rect& r, float scale, const Color& tint) {
  const Sprite* s = Resolve();
  Color c = color * tint;
  if (c.a <= 0) return;
  Rect rr = r;
  if (preserveAspect && s && s->h > 0 && rr.h > 0) {
    // A square sprite in a 200 by 100 rectangle has want 1 and have 2: the width becomes 100 and x
    // moves by 50 to centre it.
    float want = float(s->w) / float(s->h), have = rr.w / rr.h;
    if (have > want) {
      float w = rr.h * want;
      rr.x += (rr.w - w) * 0.5f;
      rr.w = w;
    } else {
      float h = rr.w / want;
      rr.y += (rr.h - h) * 0.5f;
      rr.h = h;
    }
  }
  switch (type) {
    case ImageType::Sliced:
      d.ImageSliced(rr, s, c, scale);
      break;
    case ImageType::Filled: {
      const bool linear = fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical;
      // Only straight fills of a sliced sprite keep their caps; radial fills and other sprites
      // take the ImageFill path.
      if (linear && s && s->sliced()) {
        if (Rect part; SlicedFillRect(rr, *s, scale, part)) d.ImageSliced(part, s, c, scale);
        break;
      }
      ImageFill f{fillMethod, fillAmount, fillOrigin, fillClockwise};
      d.Image(rr, s, c, &f);
      break;
    }
    default:
      d.Image(rr, s, c);
      break;
  }
}

void Text::Paint(Draw2D& d, const Rect& r, float scale, const Color& tint) {
  if (text.empty()) return;
  TextStyle st;
  st.size = float(fontSize) * scale;
  st.color = color * tint;
  st.anchor = alignment;
  st.bold = bold;
  st.wrap = wrap;
  st.lineSpacing = lineSpacing;
  st.outline = outline * scale;
  st.outlineColor = outlineColor;
  // The outline and shadow take on the text's alpha, tint included, so they fade with it.
  st.outlineColor.a *= st.color.a;
  // Canvas y points up and window y down: an offset of (1, -1) at scale 2 becomes (2, 2).
  st.shadowOffset = {shadowOffset.x * scale, -shadowOffset.y * scale};
  st.shadowColor = shadowColor;
  st.shadowColor.a *= st.color.a;
  d.Text(r, text, st);
}

}  // namespace vz::ui
