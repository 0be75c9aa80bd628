// Draws a clip's stickman from the side and the front at several times into a PNG, to judge it by eye.
//
//   anim_preview <clip file> [out.png] [--frames N] [--skip SECONDS]
//
// Left limbs are blue, right limbs red; the side view looks at the character's left (forward is to the
// right), the front view faces it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/anim/ClipLoader.h"
#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <stb/stb_easy_font.h>

namespace {

using vz::Vec3;
using namespace vz::anim;

// Loads one clip, samples it at evenly spaced times and draws each pose as a stickman, one column
// per time with the side view above the front view. Drawing goes through one RGB image: lines,
// rings and text all end in Dot, which clips to the image. main reads the options, loads the clip,
// projects the world joint positions into each cell and writes the PNG at the end. It returns 2
// for missing arguments, 1 when loading or writing fails and 0 on success.
struct Image {
  int w, h;
  std::vector<unsigned char> px;
  // Three bytes per pixel, rows packed without padding, all starting white.
  Image(int w_, int h_) : w(w_), h(h_), px(size_t(w_ * h_ * 3), 255) {}
  void Dot(int x, int y, const unsigned char* c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    unsigned char* p = &px[size_t((y * w + x) * 3)];
    p[0] = c[0], p[1] = c[1], p[2] = c[2];
  }
  void Disc(float cx, float cy, float r, const unsigned char* c) {
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
      for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Dot(x, y, c);
  }
  void Line(float x0, float y0, float x1, float y1, float r, const unsigned char* c) {
    // Stepping along the longer axis keeps neighbouring discs about a pixel apart: from (0,0) to
    // (10,4) takes 10 steps. At least one step is taken, so a zero-length line still draws a dot
    // and i / n never divides by zero.
    float len = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
    int n = std::max(1, int(len));
    for (int i = 0; i <= n; ++i) Disc(x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n, r, c);
  }
  void Ring(float cx, float cy, float r, const unsigned char* c) {
    for (int a = 0; a < 360; a += 3) {
      float t = a * 3.14159265f / 180;
      Disc(cx + r * std::cos(t), cy + r * std::sin(t), 1.2f, c);
    }
  }
  void Text(int x, int y, const std::string& s, const unsigned char* c) {
    // A glyph quad is 4 vertices of 16 bytes, so the buffer holds 937 quads.
    static char buf[60000];
    int quads = stb_easy_font_print(0, 0, const_cast<char*>(s.c_str()), nullptr, buf, sizeof(buf));
    for (int q = 0; q < quads; ++q) {
      float* v = reinterpret_cast<float*>(buf + q * 4 * 16);
      // Each vertex spans four floats, so v[8] and v[9] are x and y of the third vertex, the
      // corner opposite the first.
      float x0 = v[0], y0 = v[1], x1 = v[8], y1 = v[9];
      for (int yy = int(y0); yy < int(y1); ++yy)
        for (int xx = int(x0); xx < int(x1); ++xx) Dot(x + xx, y + yy, c);
    }
  }
};

const unsigned char kBlack[3] = {20, 20, 20}, kBlue[3] = {30, 90, 230}, kRed[3] = {220, 40, 40}, kGrey[3] = {180, 180, 180},
                    kGround[3] = {120, 160, 120};

// Returns one of the shared arrays, so callers can tell sides apart by comparing addresses.
const unsigned char* Colour(const std::string& name) {
  if (name.size() > 2 && name.substr(name.size() - 2) == ".L") return kBlue;
  if (name.size() > 2 && name.substr(name.size() - 2) == ".R") return kRed;
  return kBlack;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: anim_preview <clip file> [out.png] [--frames N] [--skip SECONDS]\n");
    return 2;
  }
  std::string in = argv[1], out;
  int frames = 8;
  float skip = 0;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    // Text that is not a number reads as 0 and is clamped to 1 frame.
    if (a == "--frames" && i + 1 < argc) frames = std::clamp(std::atoi(argv[++i]), 1, 24);
    else if (a == "--skip" && i + 1 < argc) skip = float(std::atof(argv[++i]));
    else out = a;
  }
  Loaded<Clip> c = LoadClipFile(in);
  if (!c) {
    std::fprintf(stderr, "%s\n", c.error.c_str());
    return 1;
  }
  const Clip& clip = *c.value;
  if (out.empty()) out = clip.name + ".png";
  const Skeleton& sk = Skeleton::Stickman();

  const int cellW = 220, cellH = 230, top = 24;
  const float scale = 100;  // pixels per unit
  // The default 8 frames give 1760 by 484 pixels: 8 columns of 220, and the title strip of 24
  // above two rows of 230.
  Image img(cellW * frames, top + cellH * 2);
  char title[256];
  std::snprintf(title, sizeof title, "%s  length %.2f s  %s  (side: forward ->, front: facing you)", clip.name.c_str(),
                clip.length, WrapModeName(clip.wrap));
  img.Text(6, 6, title, kBlack);

  bool repeats = clip.wrap == WrapMode::Loop || clip.wrap == WrapMode::PingPong;
  std::vector<Vec3> pos(size_t(sk.jointCount()));
  std::vector<vz::Quat> rot(size_t(sk.jointCount()));
  for (int f = 0; f < frames; ++f) {
    // A repeating clip ends where it starts over, so its end is left out: 8 frames of a 2 second
    // loop step by 0.25 up to 1.75. Other clips divide by 7 and show the end itself. A single
    // frame skips the division, which would be by zero for a clip that does not repeat.
    float t = skip + (frames == 1 ? 0 : clip.length * float(f) / float(repeats ? frames : frames - 1));
    // Each time starts again from the bind pose, so nothing carries over from the frame before.
    Pose pose = sk.BindPose();
    clip.Sample(clip.LocalTime(t, clip.wrap), clip.wrap, pose);
    sk.WorldPositions(pose, pos.data(), rot.data());
    char label[64];
    std::snprintf(label, sizeof label, "t=%.2f", t);
    for (int view = 0; view < 2; ++view) {
      // ox is the middle of the cell and oy the ground line, 20 pixels above its bottom. In the
      // first cell the ground is at y 234, and a joint 1.5 units up lands at 84, as image rows
      // grow downwards.
      float ox = float(f * cellW + cellW / 2), oy = float(top + view * cellH + cellH - 20);
      img.Line(float(f * cellW + 6), oy, float(f * cellW + cellW - 6), oy, 0.5f, kGround);
      img.Line(float(f * cellW), float(top + view * cellH), float(f * cellW), float(top + (view + 1) * cellH), 0.3f, kGrey);
      img.Text(f * cellW + 6, top + view * cellH + 4, label, kBlack);
      auto px = [&](const Vec3& p) {
        float h = view == 0 ? p.z : p.x;
        return std::pair<float, float>(ox + h * scale, oy - p.y * scale);
      };
      // Far side first so the near limbs sit on top.
      std::vector<int> order;
      // Joint 0 is left out because each bone is drawn from the joint's parent to the joint.
      for (int j = 1; j < sk.jointCount(); ++j) order.push_back(j);
      // In the side view right limbs rank 0, the middle 1 and left limbs 2. The stable sort keeps
      // joint order within a rank, and in the front view the comparison is always false, so the
      // order stays as it was.
      std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        auto side = [&](int j) { return Colour(sk.joint(j).name) == kRed ? 0 : Colour(sk.joint(j).name) == kBlue ? 2 : 1; };
        return view == 0 ? side(a) < side(b) : false;
      });
      for (int j : order) {
        auto [x0, y0] = px(pos[size_t(sk.joint(j).parent)]);
        auto [x1, y1] = px(pos[size_t(j)]);
        img.Line(x0, y0, x1, y1, 2.5f, Colour(sk.joint(j).name));
      }
      int head = sk.Find("Head"), neck = sk.Find("Neck");
      if (head >= 0 && neck >= 0) {
        // The head drawn as a ball a little above the head joint, along the neck.
        Vec3 d = pos[size_t(head)] - pos[size_t(neck)];
        float l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // Scales the neck-to-head direction to 0.05 units; if both joints coincide there is no
        // direction and the ball sits on the head joint.
        Vec3 centre = pos[size_t(head)] + (l > 0 ? d * (0.05f / l) : Vec3(0));
        auto [hx, hy] = px(centre);
        img.Ring(hx, hy, 0.12f * scale, kBlack);
        // A nose dot shows which way the face looks.
        auto [nx, ny] = px(centre + rot[size_t(head)] * Vec3(0, 0, 0.12f));
        // The dot lies 0.12 units, one ball radius, along the head's own +z: on the rim in the
        // side view for a head facing forward, near the centre in the front view.
        img.Disc(nx, ny, 3, kBlack);
      }
    }
  }
  if (!stbi_write_png(out.c_str(), img.w, img.h, 3, img.px.data(), img.w * 3)) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s\n", out.c_str());
  return 0;
}
