// Text layout: measuring, word wrap, line breaks, alignment and UTF-8, without GL.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/TextLayout.h"

using namespace vz;
using namespace vz::ui;

namespace {

// Without the font every measurement here would be meaningless, so SetUp skips the test, and a
// skip raised in SetUp also keeps the test body from running. Tests that must run with no font use
// plain TEST instead of this fixture.
class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logsink::SetStderr(false);
    if (!FontSet::Shared().ok()) GTEST_SKIP() << "DejaVu Sans is not installed";
  }
  FontSet& fonts() { return FontSet::Shared(); }
  // byteBegin and byteEnd are a half-open range of byte offsets, so the text passed in must be the
  // same string that was laid out.
  std::string LineText(const std::string& text, const TextLine& l) { return text.substr(l.byteBegin, l.byteEnd - l.byteBegin); }
};

TEST_F(TextLayoutTest, MeasureScalesWithSizeAndBoldIsWider) {
  Vec2 small = MeasureText(fonts(), "Mission complete", 20);
  Vec2 big = MeasureText(fonts(), "Mission complete", 40);
  EXPECT_GT(small.x, 100);
  // The tolerance is one percent of the larger value, which leaves room for rounding of advances
  // at each size.
  EXPECT_NEAR(big.x, 2 * small.x, 0.01f * big.x);
  EXPECT_NEAR(big.y, 2 * small.y, 0.01f * big.y);
  EXPECT_GT(MeasureText(fonts(), "Mission complete", 40, true).x, big.x);
  EXPECT_EQ(MeasureText(fonts(), "", 40), Vec2(0, 0));
  // Trailing spaces do not count towards a line's width.
  EXPECT_FLOAT_EQ(MeasureText(fonts(), "Coins   ", 30).x, MeasureText(fonts(), "Coins", 30).x);
}

TEST_F(TextLayoutTest, WrapBreaksAtSpacesWithinTheWidth) {
  const std::string text = "Defeat the gang leaders before the police arrive";
  TextStyle st;
  st.size = 30;
  // The 2 extra pixels let the first three words fit without a rounding error pushing "gang" down,
  // while "leaders" still has no room.
  const float width = MeasureText(fonts(), "Defeat the gang", 30).x + 2;
  TextLayout lay;
  LayoutText(fonts(), text, st, {10, 10, width, 400}, lay);
  ASSERT_GE(lay.lines.size(), 3u);
  // Only the first 15 characters are compared, because the line's byte range may also hold the
  // space it was broken at.
  EXPECT_EQ(LineText(text, lay.lines[0]).substr(0, 15), "Defeat the gang");
  std::string joined;
  for (const TextLine& l : lay.lines) {
    EXPECT_LE(l.width, width + 0.01f);
    std::string s = LineText(text, l);
    // Together with the joined check below, this fixes where the space at a break belongs: to the
    // end of the earlier line, never to the start of the next. It adds nothing to that line's
    // measured width.
    EXPECT_NE(s.front(), ' ') << "a wrapped line starts with a space";
    joined += s;
  }
  EXPECT_EQ(joined, text) << "every character lands on exactly one line";
  for (size_t i = 1; i < lay.lines.size(); ++i)
    EXPECT_NEAR(lay.lines[i].baseline - lay.lines[i - 1].baseline, lay.lineHeight, 1.0f);
  // The same text with wrapping off stays on one line, wider than the rectangle.
  st.wrap = false;
  LayoutText(fonts(), text, st, {10, 10, width, 400}, lay);
  ASSERT_EQ(lay.lines.size(), 1u);
  EXPECT_GT(lay.lines[0].width, width);
}

TEST_F(TextLayoutTest, WordLongerThanTheLineBreaksBetweenLetters) {
  const std::string text = "Supercalifragilistic";
  TextStyle st;
  st.size = 30;
  TextLayout lay;
  LayoutText(fonts(), text, st, {0, 0, 80, 400}, lay);
  ASSERT_GE(lay.lines.size(), 3u);
  std::string joined;
  for (const TextLine& l : lay.lines) {
    EXPECT_LE(l.width, 80.01f);
    // An empty line here would mean that the breaker consumed nothing, and a loop built on it
    // might not end.
    EXPECT_GT(l.byteEnd, l.byteBegin);
    joined += LineText(text, l);
  }
  EXPECT_EQ(joined, text);
  // A rectangle narrower than one letter still makes progress, one letter a line.
  LayoutText(fonts(), "WWW", st, {0, 0, 3, 400}, lay);
  EXPECT_EQ(lay.lines.size(), 3u);
}

TEST_F(TextLayoutTest, NewlinesMakeLinesIncludingEmptyOnes) {
  TextStyle st;
  st.size = 24;
  TextLayout lay;
  LayoutText(fonts(), "Level 3\nSuccess\n\nTap to go on\r\n", st, {0, 0, 1000, 500}, lay);
  // Four newlines give five lines: "Level 3", "Success", an empty one, "Tap to go on" and the
  // empty one after the final newline.
  ASSERT_EQ(lay.lines.size(), 5u);
  EXPECT_EQ(lay.lines[2].width, 0);
  EXPECT_EQ(lay.lines[4].width, 0);
  Vec2 m = MeasureText(fonts(), "a\nb", 24);
  // A second line adds exactly one line height to the block, so the difference of the two heights
  // is compared with the lineHeight of the layout above, made at the same size 24.
  EXPECT_NEAR(m.y - MeasureText(fonts(), "a", 24).y, lay.lineHeight, 0.5f);
}

struct AnchorCase {
  TextAnchor anchor;
  int h, v;  // expected 0 start, 1 centre, 2 end
};

class TextAnchorTest : public TextLayoutTest, public ::testing::WithParamInterface<AnchorCase> {};

// Two lines of different length are used so that aligning the block and aligning each line give
// different results. For UpperRight the block's right edge must be near 700 (100 + 600) and its
// top near 50.
TEST_P(TextAnchorTest, BlockSitsWhereTheAnchorSays) {
  const AnchorCase c = GetParam();
  const Rect r{100, 50, 600, 300};
  TextStyle st;
  st.size = 32;
  st.anchor = c.anchor;
  TextLayout lay;
  LayoutText(fonts(), "Play\nFree mode", st, r, lay);
  ASSERT_EQ(lay.lines.size(), 2u);
  const Rect& b = lay.bounds;
  const float tol = 1.01f;  // starts and baselines are snapped to whole pixels
  switch (c.h) {
    case 0:
      EXPECT_NEAR(b.x, r.x, tol);
      break;
    case 1:
      EXPECT_NEAR(b.center().x, r.center().x, tol);
      break;
    default:
      EXPECT_NEAR(b.xMax(), r.xMax(), tol);
      break;
  }
  switch (c.v) {
    case 0:
      EXPECT_NEAR(b.y, r.y, tol);
      break;
    case 1:
      EXPECT_NEAR(b.center().y, r.center().y, tol);
      break;
    default:
      EXPECT_NEAR(b.yMax(), r.yMax(), tol);
      break;
  }
  // Each line is aligned on its own, not just the block.
  for (const TextLine& l : lay.lines) {
    // Start-aligned lines have no check here; their block edge was compared with the rectangle
    // above.
    if (c.h == 1) {
      EXPECT_NEAR(l.x + l.width / 2, r.center().x, tol);
    } else if (c.h == 2) {
      EXPECT_NEAR(l.x + l.width, r.xMax(), tol);
    }
  }
  // Glyphs stay within the block horizontally (ink may reach a little past the advance box).
  for (const PlacedGlyph& g : lay.glyphs) {
    // The two comparisons ask only that a glyph overlaps the block, so ink that overhangs an edge
    // still passes.
    EXPECT_GE(g.x1, b.x);
    EXPECT_LE(g.x0, b.xMax());
  }
}

INSTANTIATE_TEST_SUITE_P(All, TextAnchorTest,
                         ::testing::Values(AnchorCase{TextAnchor::UpperLeft, 0, 0}, AnchorCase{TextAnchor::UpperCenter, 1, 0},
                                           AnchorCase{TextAnchor::UpperRight, 2, 0}, AnchorCase{TextAnchor::MiddleLeft, 0, 1},
                                           AnchorCase{TextAnchor::MiddleCenter, 1, 1}, AnchorCase{TextAnchor::MiddleRight, 2, 1},
                                           AnchorCase{TextAnchor::LowerLeft, 0, 2}, AnchorCase{TextAnchor::LowerCenter, 1, 2},
                                           AnchorCase{TextAnchor::LowerRight, 2, 2}));

TEST_F(TextLayoutTest, Utf8DecodesAndSurvivesBadBytes) {
  struct Case {
    std::string bytes;
    std::vector<uint32_t> cps;
  };
  // How many bytes a bad sequence uses up matters as much as the result. E2 28 A1 gives three code
  // points, because the broken lead byte is dropped alone and 28 is read again as itself, whereas
  // the surrogate ED A0 80 is consumed whole and gives one replacement.
  const Case cases[] = {
      {"A\xC3\xA9", {'A', 0xE9}},
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xC3", {0xFFFD}},                        // cut short at the end
      {"\xE2\x28\xA1", {0xFFFD, 0x28, 0xFFFD}},  // bad continuation
      {"\xFF"
       "a",
       {0xFFFD, 'a'}},
      {"\xED\xA0\x80", {0xFFFD}},  // a surrogate is not a character
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    // The loop has no step of its own: DecodeUtf8 moves i forward through its reference, so it
    // must advance on bad bytes too or this would never end.
    for (size_t i = 0; i < c.bytes.size();) got.push_back(DecodeUtf8(c.bytes, i));
    EXPECT_EQ(got, c.cps) << "bytes of case " << &c - cases;
  }
  // Characters the font lacks still advance, so the layout keeps its shape.
  EXPECT_GT(MeasureText(fonts(), "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 30).x, 10);
  EXPECT_GT(MeasureText(fonts(), "Caf\xC3\xA9 \xC3\xB1", 30).x, MeasureText(fonts(), "Caf", 30).x);
}

// Uses its own FontSet objects rather than the shared one, so it runs whether or not the font is
// installed.
TEST(TextWithoutFont, MeasuresByEstimateAndLogsTheMissingFile) {
  logsink::SetStderr(false);
  logsink::ClearCapture();
  FontSet none("", "");
  EXPECT_FALSE(none.ok());
  EXPECT_TRUE(logsink::Contains("DejaVuSans.ttf not found"));
  Vec2 m = MeasureText(none, "Hello", 20);
  EXPECT_GT(m.x, 20);
  EXPECT_GT(m.y, 10);
  TextLayout lay;
  TextStyle st;
  // Lines are still broken from estimated widths at a 40 pixel limit, though no glyphs are placed.
  LayoutText(none, "Hello there", st, {0, 0, 40, 100}, lay);
  EXPECT_TRUE(lay.glyphs.empty());
  EXPECT_GE(lay.lines.size(), 2u);
  // A file that is not a font is refused the same way.
  logsink::ClearCapture();
  // The path names a file that exists, so the refusal comes from reading its contents and not from
  // a failed lookup.
  FontSet bad(VZ_SOURCE_DIR "/CMakeLists.txt", "");
  EXPECT_FALSE(bad.ok());
  EXPECT_TRUE(logsink::Contains("not a readable TrueType file"));
}

}  // namespace
