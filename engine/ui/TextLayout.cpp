// Line breaking and placement of glyphs for interface texts.
#include "engine/ui/TextLayout.h"

#include <cmath>

namespace vz::ui {
namespace {

// One character after shaping. The byte offset points into the source text, so lines can report
// byte ranges even though carriage returns are dropped. The glyph pointer is null for line feeds
// and when no face is loaded.
struct Ch {
  uint32_t byte;
  uint32_t cp;
  float adv;
  const Glyph* g;
};

// When no font is loaded, texts still measure plausibly so layouts hold.
constexpr float kFallbackAdvance = 0.55f;
constexpr float kFallbackAscent = 0.93f, kFallbackDescent = -0.24f;

struct Breaker {
  std::vector<Ch> chars;
  struct Span {
    uint32_t begin, end;
    float width;
  };
  std::vector<Span> spans;
};

// LayoutText and MeasureText share this per-thread storage to reuse its capacity, so the contents
// last until the next call of either on the same thread.
Breaker& Scratch() {
  static thread_local Breaker b;
  return b;
}

// Tabs are read as spaces; a no-break space (U+00A0) is not a break.
bool IsSpace(uint32_t cp) { return cp == ' '; }

void Shape(FontFace* face, std::string_view text, float k, float size, std::vector<Ch>& out) {
  out.clear();
  uint32_t prev = 0;
  for (size_t i = 0; i < text.size();) {
    uint32_t byte = uint32_t(i);
    uint32_t cp = DecodeUtf8(text, i);
    if (cp == '\r') continue;
    if (cp == '\n') {
      out.push_back({byte, cp, 0, nullptr});
      // Resetting prev stops kerning from pairing the first glyph of a line with the last one of
      // the line before.
      prev = 0;
      continue;
    }
    if (cp == '\t') cp = ' ';
    if (!face) {
      out.push_back({byte, cp, kFallbackAdvance * size, nullptr});
      continue;
    }
    const Glyph& g = face->Get(cp);
    // Kerning belongs to the pair: it goes onto the earlier glyph, so a line ending there is exact.
    if (prev && g.index) out.back().adv += face->Kern(prev, g.index) * k;
    out.push_back({byte, cp, g.advance * k, &g});
    prev = g.index;
  }
}

// Cuts the characters into half-open spans, at least one even when cs is empty. A final line feed
// leaves an empty last line: "a\n" gives {0,1} and {2,2}.
void Break(const std::vector<Ch>& cs, bool wrap, float maxW, std::vector<Breaker::Span>& spans) {
  spans.clear();
  const uint32_t n = uint32_t(cs.size());
  auto width = [&](uint32_t b, uint32_t e) {
    while (e > b && IsSpace(cs[e - 1].cp)) --e;
    float w = 0;
    for (uint32_t i = b; i < e; ++i) w += cs[i].adv;
    return w;
  };
  bool doWrap = wrap && maxW > 0;
  uint32_t start = 0;
  while (true) {
    float pen = 0;
    uint32_t lastBreak = 0;  // first character after a run of spaces, 0 for none
    uint32_t j = start;
    for (;; ++j) {
      if (j == n) {
        spans.push_back({start, n, width(start, n)});
        return;
      }
      const Ch& c = cs[j];
      if (c.cp == '\n') {
        spans.push_back({start, j, width(start, j)});
        start = j + 1;
        break;
      }
      // Spaces may hang past the edge, since they don't count in a line's width. Requiring j >
      // start puts at least one character on each wrapped line, so a glyph wider than maxW can't
      // stall the loop.
      if (doWrap && !IsSpace(c.cp) && j > start && pen + c.adv > maxW + 0.01f) {
        // With advances of 10 and maxW 35, "ab cd" overflows at c (30 + 10), and lastBreak is 3,
        // so the line is {0,3} with width 20. A word with no break before it is cut at j.
        uint32_t cut = lastBreak > start ? lastBreak : j;
        spans.push_back({start, cut, width(start, cut)});
        start = cut;
        break;
      }
      pen += c.adv;
      if (IsSpace(c.cp) && j + 1 < n && !IsSpace(cs[j + 1].cp)) lastBreak = j + 1;
    }
  }
}

struct Metrics {
  float k, ascent, descent, lineHeight;
};

// lineSpacing stretches the distance between baselines but not ascent or descent. Without a face,
// size 100 gives 93, -24 and a line height of 117 at spacing 1.
Metrics MetricsFor(FontFace* face, float size, float lineSpacing) {
  if (!face) {
    return {1, kFallbackAscent * size, kFallbackDescent * size, (kFallbackAscent - kFallbackDescent) * size * lineSpacing};
  }
  float k = size / FontFace::kBaseSize;
  return {k, face->ascent() * k, face->descent() * k, (face->ascent() - face->descent() + face->lineGap()) * k * lineSpacing};
}

}  // namespace

void LayoutText(FontSet& fonts, std::string_view text, const TextStyle& style, const Rect& rect, TextLayout& out) {
  out.Clear();
  if (text.empty() || !(style.size > 0)) return;
  FontFace* face = fonts.Face(style.bold);
  Metrics m = MetricsFor(face, style.size, style.lineSpacing);
  Breaker& b = Scratch();
  Shape(face, text, m.k, style.size, b.chars);
  Break(b.chars, style.wrap, rect.w, b.spans);

  const size_t nl = b.spans.size();
  // Break yields at least one span, so nl - 1 can't wrap around.
  const float blockH = float(nl - 1) * m.lineHeight + (m.ascent - m.descent);
  float top = rect.y;
  // A block taller than the rectangle overflows it: centred, a height of 80 in a rectangle at y
  // 100 with height 50 starts at 85.
  switch (VerticalPart(style.anchor)) {
    case 1:
      top = rect.y + (rect.h - blockH) * 0.5f;
      break;
    case 2:
      top = rect.yMax() - blockH;
      break;
    default:
      break;
  }
  out.lineHeight = m.lineHeight;
  float minX = 1e30f, maxX = -1e30f;
  for (size_t li = 0; li < nl; ++li) {
    const auto& s = b.spans[li];
    TextLine line;
    // The empty line after a final line feed begins one past the last character, so it takes the
    // text's end instead of indexing chars.
    line.byteBegin = s.begin < b.chars.size() ? b.chars[s.begin].byte : uint32_t(text.size());
    line.byteEnd = s.end < b.chars.size() ? b.chars[s.end].byte : uint32_t(text.size());
    line.width = s.width;
    float x = rect.x;
    switch (HorizontalPart(style.anchor)) {
      case 1:
        x = rect.x + (rect.w - s.width) * 0.5f;
        break;
      case 2:
        x = rect.xMax() - s.width;
        break;
      default:
        break;
    }
    // Whole-pixel baselines and starts keep small text from shimmering as panels move.
    x = std::round(x);
    line.x = x;
    // Each baseline is computed from the unrounded top, so rounding errors don't add up from line
    // to line.
    line.baseline = std::round(top + m.ascent + float(li) * m.lineHeight);
    line.firstGlyph = uint32_t(out.glyphs.size());
    float pen = x;
    for (uint32_t i = s.begin; i < s.end; ++i) {
      const Ch& c = b.chars[i];
      // Characters without a bitmap add no quad but still move the pen, so glyphCount can be
      // smaller than the number of characters.
      if (c.g && c.g->hasBitmap) {
        const Glyph& g = *c.g;
        out.glyphs.push_back(
            {pen + g.x0 * m.k, line.baseline + g.y0 * m.k, pen + g.x1 * m.k, line.baseline + g.y1 * m.k, g.u0, g.v0, g.u1, g.v1});
      }
      pen += c.adv;
    }
    line.glyphCount = uint32_t(out.glyphs.size()) - line.firstGlyph;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x + s.width);
    out.lines.push_back(line);
  }
  out.bounds = {minX, top, maxX - minX, blockH};
}

// Uses the same shaping and breaking as LayoutText, so both agree on lines for equal settings.
// Without a face, two lines at size 100 and spacing 1 measure 117 + 117 = 234 high.
Vec2 MeasureText(FontSet& fonts, std::string_view text, float size, bool bold, float wrapWidth, float lineSpacing) {
  if (text.empty() || !(size > 0)) return {0, 0};
  FontFace* face = fonts.Face(bold);
  Metrics m = MetricsFor(face, size, lineSpacing);
  Breaker& b = Scratch();
  Shape(face, text, m.k, size, b.chars);
  Break(b.chars, wrapWidth > 0, wrapWidth, b.spans);
  float w = 0;
  for (const auto& s : b.spans) w = std::max(w, s.width);
  return {w, float(b.spans.size() - 1) * m.lineHeight + (m.ascent - m.descent)};
}

}  // namespace vz::ui
