// Draw2D: recorded geometry and batching, the picture atlas, and pixels read back from GL.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/gl/GL.h"
#include "engine/ui/Draw2D.h"
#include "engine/ui/Toast.h"
#include "tests/engine/ui/GLTestContext.h"

using namespace vz;
using namespace vz::ui;

namespace {

// Area and centroid of the triangles recorded since index `first`.
struct Coverage {
  // In square pixels. Overlapping triangles are counted twice.
  float area = 0;
  // Stays at (0, 0) when nothing was covered, so check the area before using it.
  Vec2 centroid{0, 0};
};
// Reads the index list three at a time as separate triangles. Starting at a `first` that is not a
// multiple of 3 would join corners of different triangles.
Coverage Covered(const DrawData& d, size_t first = 0) {
  Coverage c;
  Vec2 moment{0, 0};
  for (size_t i = first; i + 2 < d.indices.size(); i += 3) {
    const Vertex2D& a = d.vertices[d.indices[i]];
    const Vertex2D& b = d.vertices[d.indices[i + 1]];
    const Vertex2D& e = d.vertices[d.indices[i + 2]];
    // Half the cross product of two edges. The absolute value makes winding irrelevant, so a
    // flipped triangle still adds to the area.
    float area = std::abs((b.x - a.x) * (e.y - a.y) - (e.x - a.x) * (b.y - a.y)) * 0.5f;
    c.area += area;
    // Each triangle's centre, the mean of its corners, is weighted by its area. Dividing by the
    // total area afterwards gives the centroid of the whole shape.
    moment += area * Vec2((a.x + b.x + e.x) / 3, (a.y + b.y + e.y) / 3);
  }
  if (c.area > 0) c.centroid = moment / c.area;
  return c;
}

// ---- fills, as geometry ----

struct FillCase {
  // Also turned into the test's name, so it must remain unique after punctuation is replaced.
  const char* name;
  ImageFill fill;
  float fraction;  // of the rectangle covered
  // Window y grows downwards, so a qy of 1 means the lower half.
  int qx, qy;      // side of the centre the covered part leans to: -1, 0 or 1
};

// GoogleTest finds this by overload and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillGeometry : public ::testing::TestWithParam<FillCase> {};

// Checks a fill without GL, from the recorded triangles alone: their total area gives the share
// and their centroid gives the side.
TEST_P(FillGeometry, CoversTheRightShareOnTheRightSide) {
  const FillCase& c = GetParam();
  Draw2D d;
  d.Begin(400, 400);
  // Centred on (200, 200), the midpoint used for the side checks below.
  const Rect r{100, 100, 200, 200};
  d.Image(r, d.pictures().Find("white"), Color::White(), &c.fill);
  Coverage cov = Covered(d.data());
  EXPECT_NEAR(cov.area, c.fraction * r.w * r.h, 0.5f) << c.name;
  // Within one pixel of the middle counts as centred. A left half fill covers x 100 to 200, so its
  // centroid x is 150 and the side is -1.
  auto side = [](float v, float mid) { return std::abs(v - mid) < 1.0f ? 0 : (v < mid ? -1 : 1); };
  // An empty fill has no centroid, and its default (0, 0) would read as upper left.
  if (cov.area > 0) {
    EXPECT_EQ(side(cov.centroid.x, 200), c.qx) << c.name << " centroid x " << cov.centroid.x;
    EXPECT_EQ(side(cov.centroid.y, 200), c.qy) << c.name << " centroid y " << cov.centroid.y;
  }
  for (const Vertex2D& v : d.data().vertices) {  // nothing outside the rectangle
    EXPECT_GE(v.x, r.x - 1e-3f);
    EXPECT_LE(v.x, r.xMax() + 1e-3f);
    EXPECT_GE(v.y, r.y - 1e-3f);
    EXPECT_LE(v.y, r.yMax() + 1e-3f);
  }
}

using FM = FillMethod;
// The values in the braces are method, amount, origin and clockwise. For Radial360 the origins
// used are 0 bottom, 1 right and 2 top. Three quarters clockwise from the right leave out the
// upper-right quarter, so the centroid leans to the lower left. Amounts outside the range are
// clamped: 3.0 fills everything, and NAN fills nothing.
INSTANTIATE_TEST_SUITE_P(
    Methods, FillGeometry,
    ::testing::Values(FillCase{"horizontal from left", {FM::Horizontal, 0.5f, 0, true}, 0.5f, -1, 0},
                      FillCase{"horizontal from right", {FM::Horizontal, 0.25f, 1, true}, 0.25f, 1, 0},
                      FillCase{"vertical from bottom", {FM::Vertical, 0.3f, 0, true}, 0.3f, 0, 1},
                      FillCase{"vertical from top", {FM::Vertical, 0.3f, 1, true}, 0.3f, 0, -1},
                      FillCase{"radial360 top clockwise quarter", {FM::Radial360, 0.25f, 2, true}, 0.25f, 1, -1},
                      FillCase{"radial360 top counter-clockwise quarter", {FM::Radial360, 0.25f, 2, false}, 0.25f, -1, -1},
                      FillCase{"radial360 bottom clockwise half", {FM::Radial360, 0.5f, 0, true}, 0.5f, -1, 0},
                      FillCase{"radial360 eighth", {FM::Radial360, 0.125f, 2, true}, 0.125f, 1, -1},
                      FillCase{"radial360 three quarters from the right", {FM::Radial360, 0.75f, 1, true}, 0.75f, -1, 1},
                      FillCase{"radial180 bottom half", {FM::Radial180, 0.5f, 0, true}, 0.5f, -1, 0},
                      FillCase{"radial180 top full", {FM::Radial180, 1.0f, 2, true}, 1.0f, 0, 0},
                      FillCase{"radial90 bottom-left half", {FM::Radial90, 0.5f, 0, true}, 0.5f, -1, -1},
                      FillCase{"radial90 top-right clockwise half", {FM::Radial90, 0.5f, 2, true}, 0.5f, 1, 1},
                      FillCase{"empty", {FM::Radial360, 0.0f, 0, true}, 0.0f, 0, 0},
                      FillCase{"over full", {FM::Horizontal, 3.0f, 0, true}, 1.0f, 0, 0},
                      FillCase{"not a number", {FM::Radial360, NAN, 0, true}, 0.0f, 0, 0}),
    [](const auto& tp) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so "radial360
      // eighth" becomes "radial360_eighth".
      std::string n = tp.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// ---- batching and state ----

TEST(Draw2DRecording, AWholeHudIsOneBatchUntilAClipOrOutsideTextureSplitsIt) {
  logsink::SetStderr(false);
  Draw2D d;
  d.Begin(1920, 1080);
  TextStyle st;
  st.size = 30;
  for (int i = 0; i < 20; ++i) {
    d.RoundRect({10.0f * i, 10, 100, 40}, 12, {0, 0, 0, 0.5f});
    d.Image({10.0f * i, 60, 64, 64}, "coin");
    d.Text({10.0f * i, 130, 300, 40}, "1200", st);
  }
  d.Circle({500, 500}, 40, Color::Red());
  d.Line({0, 0}, {100, 100}, 4, Color::White());
  // Shapes, pictures and text have to share one texture for this to hold. Giving any of them a
  // texture of its own would split the batch on each pass of the loop.
  EXPECT_EQ(d.data().commands.size(), 1u);
  d.PushClip({0, 0, 100, 100});
  d.FillRect({0, 0, 200, 200}, Color::White());
  d.PushClip({50, 50, 100, 100});  // intersects with the outer clip
  d.FillRect({0, 0, 200, 200}, Color::White());
  d.PopClip();
  d.PopClip();
  // Just a number that is recorded. This test has no GL context, so no such texture needs to
  // exist.
  d.Texture({0, 0, 10, 10}, 77);
  d.FillRect({0, 0, 10, 10}, Color::White());
  const auto& cmds = d.data().commands;
  // The HUD, the outer clip, the inner clip, the outside texture and the fill after it. Popping
  // both clips adds no command, since nothing is drawn between the pops.
  ASSERT_EQ(cmds.size(), 5u);
  EXPECT_TRUE(cmds[1].clipped);
  EXPECT_EQ(cmds[1].clip, Rect(0, 0, 100, 100));
  // The clip from (50, 50) to (150, 150) is cut at the outer edge of 100, leaving 50 by 50.
  EXPECT_EQ(cmds[2].clip, Rect(50, 50, 50, 50));
  EXPECT_EQ(cmds[3].texture, 77u);
  EXPECT_FALSE(cmds[4].clipped);
  EXPECT_EQ(cmds[4].texture, 0u);
  uint32_t total = 0;
  for (const auto& c : cmds) {
    // Each command must start where the one before it ended. A gap would lose triangles, and an
    // overlap would draw some twice.
    EXPECT_EQ(c.firstIndex, total) << "commands cover the index list in order";
    total += c.indexCount;
  }
  EXPECT_EQ(total, d.data().indices.size());
}

TEST(Draw2DRecording, TransformAndAlphaApplyToWhatFollowsOnly) {
  Draw2D d;
  d.Begin(100, 100);
  // Doubling about (50, 50) moves the left edge from 40 to 30 and the right edge from 60 to 70.
  d.PushTransform(Affine2::About({50, 50}, {2, 2}));
  d.PushAlpha(0.5f);
  d.FillRect({40, 40, 20, 20}, Color{1, 1, 1, 1});
  d.PopAlpha();
  d.PopTransform();
  d.FillRect({40, 40, 20, 20}, Color{1, 1, 1, 1});
  const auto& v = d.data().vertices;
  // Four vertices per rectangle: 0 to 3 were recorded under the transform and alpha, 4 to 7 after
  // both were popped.
  ASSERT_EQ(v.size(), 8u);
  EXPECT_FLOAT_EQ(v[0].x, 30);
  EXPECT_FLOAT_EQ(v[2].x, 70);
  // Alpha is in the top byte of the packed colour, and 0.5 * 255 = 127.5 rounds up to 128.
  EXPECT_EQ(v[0].color >> 24, 128u);
  EXPECT_FLOAT_EQ(v[4].x, 40);
  EXPECT_EQ(v[4].color >> 24, 255u);
  // A quarter turn about the centre moves the top-left corner to the top-right.
  d.Begin(100, 100);
  // With y pointing down, a positive angle turns clockwise on screen.
  d.PushTransform(Affine2::About({50, 50}, {1, 1}, 90));
  d.FillRect({0, 0, 100, 100}, Color::White());
  d.PopTransform();
  EXPECT_NEAR(d.data().vertices[0].x, 100, 1e-3f);
  EXPECT_NEAR(d.data().vertices[0].y, 0, 1e-3f);
}

TEST(Draw2DRecording, BadInputIsLoggedAndDrawsSafely) {
  logsink::SetStderr(false);
  // Drops messages from earlier tests, so the checks below can match only what this test logs.
  logsink::ClearCapture();
  Draw2D d;
  d.Begin(100, 100);
  EXPECT_FALSE(d.Image({0, 0, 10, 10}, "no_such_picture"));
  EXPECT_TRUE(logsink::Contains("Unknown interface picture \"no_such_picture\""));
  // One rectangle is two triangles, or six indices. The false result reports the unknown name, but
  // something visible is still drawn.
  EXPECT_EQ(d.data().indices.size(), 6u) << "drawn as a plain rectangle";
  d.Image({0, 0, -5, 10}, "coin");
  d.Image({0, 0, 0, 0}, "coin");
  d.Texture({0, 0, 10, 10}, 0);
  // The count is unchanged: a negative size, an empty size and texture 0 each add no geometry.
  EXPECT_EQ(d.data().indices.size(), 6u);
  d.PopClip();  // more pops than pushes are harmless
  d.PopTransform();
  d.PopAlpha();
  // Left open on purpose, so that the next Begin has something to report and reset.
  d.PushClip({0, 0, 5, 5});
  d.End();
  d.Begin(100, 100);
  EXPECT_TRUE(logsink::Contains("left open across a frame"));
  d.FillRect({0, 0, 10, 10}, Color::White());
  EXPECT_FALSE(d.data().commands.back().clipped) << "a new frame starts unclipped";
}

TEST(Draw2DRecording, NineSliceKeepsCornersAndShrinksThemInSmallRects) {
  Draw2D d;
  const Sprite* panel = d.pictures().Find("panel");
  ASSERT_TRUE(panel && panel->sliced());
  d.Begin(500, 500);
  d.ImageSliced({0, 0, 400, 200}, panel, Color::White());
  // Nine cells with four vertices each.
  ASSERT_EQ(d.data().vertices.size(), 36u);
  // Vertex 1 is the right end of the first cell's top edge, so its x is the width of the left
  // border.
  EXPECT_FLOAT_EQ(d.data().vertices[1].x, panel->border[0]) << "the top-left corner keeps its pixel size";
  d.Begin(500, 500);
  // A rectangle just 24 pixels wide. Corners that did not shrink would reach past x = 24 or
  // overlap, and overlap would raise the summed area above 24 * 200 = 4800.
  d.ImageSliced({0, 0, 24, 200}, panel, Color::White());
  float maxX = 0;
  for (const auto& v : d.data().vertices) maxX = std::max(maxX, v.x);
  EXPECT_FLOAT_EQ(maxX, 24);
  EXPECT_NEAR(Covered(d.data()).area, 24 * 200, 0.01f) << "no overlapping or inverted cells";
}

// ---- the atlas ----

TEST(Pictures, EveryInterfacePictureIsPaintedAndApart) {
  const Pictures& pics = Pictures::Shared();
  const char* required[] = {
      "hammer",    "shield",  "claws",      "web",     "sword", "cap",           "helmet",        "mask",
      "glasses",   "crown",   "coin",       "lock",    "star",  "star_empty",    "minimap_frame", "minimap_frame_square",
      "plus",      "minus",   "pause",      "play",    "home",  "info",          "settings",      "sound_on",
      "sound_off", "close",   "back",       "refresh", "video", "joystick_base", "joystick_knob", "attack",
      "jump",      "special", "roll",       "shoot",   "car",   "robot",         "rope",          "check",
      "skull",     "meat",    "car_target", "arrow",   "heart", "button",        "button_circle", "panel",
      "circle",    "bar",     "hover",      "ring",    "white"};
  const auto& px = pics.pixels();
  // The atlas has four bytes per pixel, stored row by row, with alpha as the fourth.
  auto alpha = [&](int x, int y) { return px[(size_t(y) * pics.width() + x) * 4 + 3]; };
  for (const char* name : required) {
    const Sprite* s = pics.Find(name);
    ASSERT_NE(s, nullptr) << name;
    int opaque = 0;
    for (int y = s->y; y < s->y + s->h; ++y)
      for (int x = s->x; x < s->x + s->w; ++x) opaque += alpha(x, y) > 128;
    // At least about a twelfth of the picture must be mostly opaque. For one of 64 by 64 that
    // means more than 341 pixels.
    EXPECT_GT(opaque, s->w * s->h / 12) << name << " is nearly empty";
    // The plain white picture fills its whole cell, so it is exempt. The other pictures listed
    // need clear corners, checked at the top left and the bottom right.
    if (std::string(name) != "white") {
      EXPECT_EQ(alpha(s->x, s->y), 0) << name << " reaches its corner";
      EXPECT_EQ(alpha(s->x + s->w - 1, s->y + s->h - 1), 0) << name << " reaches its corner";
    }
    // Opposite borders must not meet, or a sliced picture would have no middle left to stretch.
    for (float b : s->border) EXPECT_LT(b, s->w / 2.0f) << name;
  }
  const auto names = pics.Names();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "names are unique";
  for (size_t i = 0; i < names.size(); ++i) {
    const Sprite* a = pics.Find(names[i]);
    EXPECT_LE(a->x + a->w, pics.width());
    EXPECT_LE(a->y + a->h, pics.height());
    for (size_t j = i + 1; j < names.size(); ++j) {
      const Sprite* b = pics.Find(names[j]);
      // Two rectangles are apart if they are separated along at least one axis. Sharing an edge is
      // allowed, hence <= and not <.
      bool apart = a->x + a->w <= b->x || b->x + b->w <= a->x || a->y + a->h <= b->y || b->y + b->h <= a->y;
      EXPECT_TRUE(apart) << names[i] << " overlaps " << names[j];
    }
  }
  EXPECT_EQ(pics.Find("Coin"), nullptr) << "names match exactly";
}

// ---- pixels ----

class Draw2DPixels : public ::testing::Test {
 protected:
  static constexpr int W = 320, H = 240;
  // The context has to exist before InitGL. On a machine that can't provide one the tests are
  // skipped, not failed.
  void SetUp() override {
    logsink::SetStderr(false);
    ctx_ = std::make_unique<test::GLTestContext>();
    if (!ctx_->ok()) GTEST_SKIP() << "no GL context: " << ctx_->skipReason();
    ASSERT_TRUE(draw_.InitGL());
  }
  // GoogleTest calls this after a skipped SetUp too, so ReleaseGL must cope with a Draw2D that
  // never ran InitGL. It runs while the context is still alive.
  void TearDown() override { draw_.ReleaseGL(); }
  // Records with f on a black target and returns the pixels.
  template <class F>
  test::Pixels Frame(F&& f) {
    ctx_->BindTarget(W, H);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    draw_.Begin(W, H);
    f(draw_);
    draw_.End();
    // GL errors stay set until they are read, so asking once after End covers the calls made for
    // the whole frame.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    return {W, H, ctx_->ReadPixels()};
  }
  static constexpr uint8_t kBlack[3] = {0, 0, 0};
  // Declared before draw_, and members are destroyed in reverse order, so the context outlives the
  // Draw2D that uses it.
  std::unique_ptr<test::GLTestContext> ctx_;
  Draw2D draw_;
};

TEST_F(Draw2DPixels, HorizontalHalfFillCoversHalfItsRectangle) {
  ImageFill half{FillMethod::Horizontal, 0.5f, 0, true};
  auto img = Frame([&](Draw2D& d) { d.Image({40, 40, 200, 100}, "white", Color::White(), &half); });
  // The rectangle spans x 40 to 240, so the left half ends at 140. Its edges lie on whole pixels,
  // which allows an exact count.
  EXPECT_EQ(img.CountDiffering(40, 40, 140, 140, kBlack), 100 * 100);
  EXPECT_EQ(img.CountDiffering(140, 40, 240, 140, kBlack), 0);
  EXPECT_EQ(img.CountDiffering(0, 0, W, H, kBlack), 100 * 100) << "nothing outside the rectangle";
  EXPECT_EQ(img.at(41, 41)[0], 255);
}

TEST_F(Draw2DPixels, RadialQuarterFillCoversTheUpperRightQuarter) {
  ImageFill quarter{FillMethod::Radial360, 0.25f, 2, true};
  auto img = Frame([&](Draw2D& d) { d.Image({60, 20, 200, 200}, "white", Color::White(), &quarter); });
  // The rectangle's centre is (160, 120), so this region is its upper-right quarter.
  int upperRight = img.CountDiffering(160, 20, 260, 120, kBlack);
  // A tolerance of 150 pixels allows for the rim along the two cut edges.
  EXPECT_NEAR(upperRight, 100 * 100, 150);
  EXPECT_LT(img.CountDiffering(0, 0, W, H, kBlack) - upperRight, 150) << "only the upper-right quarter";
}

TEST_F(Draw2DPixels, ClippedTextDrawsInsideItsClipAndNowhereElse) {
  TextStyle st;
  st.size = 40;
  st.wrap = false;
  const Rect clip{50, 60, 120, 50};
  auto img = Frame([&](Draw2D& d) {
    d.PushClip(clip);
    d.Text({20, 50, 300, 80}, "GAME OVER GAME OVER", st);
    d.PopClip();
  });
  if (!draw_.fonts().ok()) GTEST_SKIP() << "DejaVu Sans is not installed";
  EXPECT_GT(img.CountDiffering(50, 60, 170, 110, kBlack), 300);
  // Equal counts for the whole target and for the clip mean that no pixel outside the clip was
  // touched.
  EXPECT_EQ(img.CountDiffering(0, 0, W, H, kBlack), img.CountDiffering(50, 60, 170, 110, kBlack));
  // Unclipped, the same text draws only within its laid-out block, in its colour.
  st.color = Color{1, 0, 0, 1};
  auto free = Frame([&](Draw2D& d) { d.Text({20, 50, 300, 80}, "GAME", st); });
  const Rect b = draw_.lastText().bounds;
  // The bounds are fractional, so the region is widened by a few pixels to take in the smoothed
  // glyph edges.
  int inside = free.CountDiffering(int(b.x) - 2, int(b.y) - 2, int(b.xMax()) + 3, int(b.yMax()) + 3, kBlack);
  EXPECT_GT(inside, 200);
  EXPECT_EQ(free.CountDiffering(0, 0, W, H, kBlack), inside);
  int reddest = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (free.at(x, y)[0] > 200) {
        // Strongly red pixels must have almost no green, which shows that the text colour tints
        // the glyphs.
        EXPECT_LT(free.at(x, y)[1], 40);
        ++reddest;
      }
  EXPECT_GT(reddest, 100);
}

TEST_F(Draw2DPixels, GlyphsBakedAfterStartUpAreUploaded) {
  if (!draw_.fonts().ok()) GTEST_SKIP() << "DejaVu Sans is not installed";
  TextStyle st;
  st.size = 48;
  // The font pictures were set up before this frame, so glyphs first needed here must reach the
  // texture before the draw, or the text would come out blank.
  auto img = Frame([&](Draw2D& d) { d.Text({20, 20, 200, 100}, "\xCE\xA9\xC3\x9F", st); });  // Greek omega, sharp s
  EXPECT_GT(img.CountDiffering(0, 0, W, H, kBlack), 300);
}

TEST_F(Draw2DPixels, RoundedShapesAreSmoothAndStrokesHollow) {
  auto img = Frame([&](Draw2D& d) {
    d.RoundRect({20, 20, 120, 80}, 30, Color::White());
    d.StrokeRect({180, 20, 120, 80}, 6, Color::White(), 10);
  });
  EXPECT_EQ(img.at(80, 60)[0], 255);  // inside
  // The corner arc is centred on (50, 50) with radius 30, and (21, 21) is about 41 away, so it is
  // cut off.
  EXPECT_EQ(img.at(21, 21)[0], 0);    // cut corner
  int partial = 0;                    // anti-aliased rim: some pixels between empty and full
  // Rows 18 to 23 straddle the top edge at y = 20, where the curves of the corners leave partly
  // covered pixels.
  for (int x = 20; x < 140; ++x)
    for (int y = 18; y < 24; ++y) partial += img.at(x, y)[0] > 10 && img.at(x, y)[0] < 245;
  EXPECT_GT(partial, 5);
  EXPECT_EQ(img.at(240, 60)[0], 0) << "a stroke leaves the middle empty";
  // The left stroke covers x 180 to 186, so 183 is in the middle of it.
  EXPECT_EQ(img.at(183, 60)[0], 255);
  // Both shapes end at y = 100, and four more rows are allowed for the smoothed rim.
  EXPECT_EQ(img.CountDiffering(0, 104, W, H, kBlack), 0);
}

TEST_F(Draw2DPixels, AlphaBlendsOverWhatIsBelow) {
  auto img = Frame([&](Draw2D& d) {
    d.FillRect({0, 0, 100, 100}, Color{1, 0, 0, 1});
    d.FillRect({0, 0, 100, 100}, Color{0, 0, 1, 0.5f});
    d.PushAlpha(0.5f);
    d.Image({150, 0, 100, 100}, "white", Color{1, 1, 1, 1});
    d.PopAlpha();
  });
  // Half-transparent blue over red leaves 255 * 0.5 = 127.5 in both channels.
  EXPECT_NEAR(img.at(50, 50)[0], 128, 2);
  EXPECT_NEAR(img.at(50, 50)[2], 128, 2);
  // White at full alpha under a pushed alpha of 0.5 over black gives the same middle value.
  EXPECT_NEAR(img.at(200, 50)[1], 128, 2);
}

TEST_F(Draw2DPixels, ClipRectanglesUseTopLeftOrigin) {
  auto img = Frame([&](Draw2D& d) {
    d.PushClip({0, 0, 50, 30});
    d.FillRect({0, 0, float(W), float(H)}, Color::White());
    d.PopClip();
  });
  // GL counts window rows from the bottom. Without a flip the lit area would be rows 210 to 239 of
  // the 240.
  EXPECT_EQ(img.CountDiffering(0, 0, 50, 30, kBlack), 50 * 30);
  EXPECT_EQ(img.CountDiffering(0, 0, W, H, kBlack), 50 * 30);
  EXPECT_EQ(draw_.drawCalls(), 1);
}

TEST_F(Draw2DPixels, OutsideTexturesDrawWithTheirOwnAlpha) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  const uint8_t px[16] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 128, 0, 255, 0, 128};  // red row, half-clear green row
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  // The default minifying filter needs mipmaps, and this texture has none. Nearest also keeps the
  // border between the two rows sharp for the pixel checks.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  auto img = Frame([&](Draw2D& d) {
    d.Image({0, 0, 40, 40}, "white");
    d.Texture({100, 100, 80, 80}, tex);
    d.Image({200, 0, 40, 40}, "white");
  });
  EXPECT_EQ(draw_.drawCalls(), 3) << "the outside texture splits the batch in the middle";
  // The texture is drawn over y 100 to 180 and its first row fills the upper half, so y = 110 is
  // red and y = 170 is green.
  EXPECT_EQ(img.at(120, 110)[0], 255);       // upper row: red
  EXPECT_NEAR(img.at(120, 170)[1], 128, 2);  // lower row: green at half alpha over black
  EXPECT_EQ(img.at(120, 170)[0], 0);
  glDeleteTextures(1, &tex);
}

// The phones run OpenGL ES 3.0: the same shaders must build there and draw the same.
TEST(Draw2DOnGLES, ShadersBuildAsGlslEs300AndDraw) {
  logsink::SetStderr(false);
  // Passing true asks for an ES context. It is declared before the Draw2D, so it is also destroyed
  // after it.
  test::GLTestContext ctx(true);
  if (!ctx.ok()) GTEST_SKIP() << "no GL ES context: " << ctx.skipReason();
  std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // Makes sure the driver really gave an ES context. On a desktop one the test would pass without
  // trying the ES shaders.
  ASSERT_NE(version.find("OpenGL ES"), std::string::npos) << version;
  Draw2D d;
  ASSERT_TRUE(d.InitGL());
  ctx.BindTarget(200, 100);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  d.Begin(200, 100);
  ImageFill half{FillMethod::Horizontal, 0.5f, 0, true};
  d.Image({0, 0, 100, 100}, "white", Color::White(), &half);
  // A radius of half the side makes this a circle around (150, 50), the point read back below.
  d.RoundRect({120, 20, 60, 60}, 30, Color{0, 1, 0, 1});
  TextStyle st;
  st.size = 20;
  d.Text({100, 0, 100, 20}, "ES", st);
  d.End();
  test::Pixels img{200, 100, ctx.ReadPixels()};
  const uint8_t black[3] = {0, 0, 0};
  // The shape and the text both start at x = 100 or later, so this region holds just the half
  // fill, 50 by 100 pixels.
  EXPECT_EQ(img.CountDiffering(0, 0, 100, 100, black), 50 * 100);
  EXPECT_EQ(img.at(150, 50)[1], 255);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  d.ReleaseGL();
}

TEST_F(Draw2DPixels, ToastShowsAtTheBottomCentreThenGoes) {
  Toast toast;
  toast.Show("Rewarded Video Not Loaded! Please Try Again Later");
  toast.Update(0.5f);
  EXPECT_TRUE(toast.visible());
  // Half a second in, the toast is fully opaque, so the pixel checks below see it at full
  // strength.
  EXPECT_FLOAT_EQ(toast.alpha(), 1.0f);
  auto img = Frame([&](Draw2D& d) { toast.Draw(d); });
  const Rect r = toast.lastRect();
  EXPECT_NEAR(r.center().x, W / 2.0f, 1.0f);
  EXPECT_GT(r.y, H * 0.6f);
  EXPECT_LT(r.yMax(), H);
  // The tolerance of 10 ignores faint rim pixels. More than half of the rectangle must be visibly
  // filled, which leaves room for its rounded ends.
  EXPECT_GT(img.CountDiffering(int(r.x), int(r.y), int(r.xMax()), int(r.yMax()), kBlack, 10), int(r.w * r.h * 0.5f));
  EXPECT_EQ(img.CountDiffering(0, 0, W, int(H * 0.6f), kBlack, 4), 0) << "nothing above the bottom band";
  if (draw_.fonts().ok()) {  // white text on the dark pill
    int white = 0;
    for (int y = int(r.y); y < int(r.yMax()); ++y)
      for (int x = int(r.x); x < int(r.xMax()); ++x) white += img.at(x, y)[0] > 200;
    EXPECT_GT(white, 50);
  }
  // Fading out near the end, gone after about 2 s.
  toast.Update(1.35f);
  // 0.5 + 1.35 = 1.85 s have passed, so the toast is part way through its fade.
  EXPECT_LT(toast.alpha(), 0.5f);
  EXPECT_GT(toast.alpha(), 0.0f);
  // Brings the total to 2.05 s, past the end.
  toast.Update(0.2f);
  EXPECT_FALSE(toast.visible());
  auto after = Frame([&](Draw2D& d) { toast.Draw(d); });
  EXPECT_EQ(after.CountDiffering(0, 0, W, H, kBlack, 2), 0);
}

// A short note stays on one line: its pill is never a fraction narrower than the text it measured.
TEST_F(Draw2DPixels, AShortToastKeepsItsLastWordOnItsLine) {
  if (!draw_.fonts().ok()) GTEST_SKIP() << "no font";
  for (const char* note : {"Try again later", "No video", "Saved", "Coins added", "Not enough coins", "Level up!"}) {
    Toast toast;
    toast.Show(note);
    // Drawing is what sets lastRect, which the measurement below needs.
    Frame([&](Draw2D& d) { toast.Draw(d); });
    // The text is laid out in the pill less its side padding, as the toast draws it.
    const float k = H / 1080.0f, size = std::max(12.0f, 34.0f * k), padX = 44 * k;
    // The height of the note with no width limit, so on one line. At H = 240 the scale is 0.222,
    // the 34-unit text would be 7.6 pixels high and is raised to 12, and the padding is about 9.8
    // a side.
    Vec2 line = draw_.MeasureText(note, size, false, 0);
    // Measured again at the width left inside the pill. If that is even slightly too narrow, the
    // last word moves to a second line and the height grows.
    Vec2 inPill = draw_.MeasureText(note, size, false, toast.lastRect().w - 2 * padX);
    EXPECT_FLOAT_EQ(inPill.y, line.y) << note << ": the last word wraps";
  }
}

}  // namespace
