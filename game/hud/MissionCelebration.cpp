// The celebration's timeline: pops, the count-up, the confetti's fall and the bursts around the hero.
#include "game/hud/MissionCelebration.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Effect.h"
#include "engine/ui/RectTransform.h"

namespace {

// The same pieces fall the same way every time: a hash of the piece's number, not a random stream.
float Rand(uint32_t i, uint32_t salt) {
  // Unsigned arithmetic wraps, so the same piece and salt give the same value on every run. The +
  // 1 keeps salt 0 from dropping out of the mix.
  uint32_t h = i * 0x9E3779B1u ^ (salt + 1) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // The low 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
  return float(h & 0xFFFFFFu) / 16777216.0f;
}

// 0 before `age` 0, then a grow that overshoots a little and settles at 1 after `span` seconds.
float Pop(float age, float span) {
  if (age <= 0) return 0;
  if (age >= span) return 1;
  // x runs from -1 to 0, where the cubic gives exactly 0 and 1, so it meets both early returns
  // without a jump. The peak is about 1.1, some 58% of the way through.
  float x = age / span - 1;
  constexpr float c1 = 1.70158f, c3 = c1 + 1;
  return 1 + c3 * x * x * x + c1 * x * x;
}

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

void Scale(vz::GameObject* go, float s) {
  if (go) go->transform()->SetLocalScale({s, s, 1});
}

template <class C>
vz::GameObject* OwnerOf(const vz::Ref<C>& c) {
  C* p = c.get();
  return p ? p->gameObject() : nullptr;
}

}  // namespace

std::string MissionCelebration::MissionLine(int quest, const std::string& name, bool freeRoam) {
  if (freeRoam) return "FREE ROAM";
  // quest counts from 0: quest 2 reads "MISSION 3".
  std::string line = "MISSION " + std::to_string(quest + 1);
  if (!name.empty()) {
    line += " \u00b7 ";
    // toupper is undefined for a negative char, hence the cast; it works byte by byte.
    for (char c : name) line += char(std::toupper(static_cast<unsigned char>(c)));
  }
  return line;
}

void MissionCelebration::Play(int starsOfResult, int coinsOfResult, float seconds, vz::GameObject* hero) {
  // Kept within the star slots there are; a negative coin result counts as 0.
  starsEarned = std::clamp(starsOfResult, 0, int(stars.size()));
  coinsWon = std::max(0, coinsOfResult);
  // Half a second or less falls back to 8 s, which also keeps StartConfetti from dividing by zero.
  length = seconds > 0.5f ? seconds : kReference;
  elapsed = 0;
  starsShown = coinsShown = 0;
  skipped_ = false;
  burstDone_ = false;
  hero_ = hero;
  for (size_t i = 0; i < stars.size(); ++i)
    if (vz::ui::Image* star = stars[i].get()) {
      bool earned = int(i) < starsEarned;
      star->sprite = earned ? earnedSprite : emptySprite;
      star->color = earned ? earnedColor : emptyColor;
    }
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  playing = true;
  StartConfetti();
  // Laid out at once, so nothing stands at full size before the first Update. It also sets the
  // root back to scale 1 after an earlier run shrank it to 0.
  Layout(0);
}

void MissionCelebration::Skip() {
  if (!playing) return;
  skipped_ = true;
  // elapsed is left alone: only the counts and pops jump ahead.
  Layout(elapsed);
}

void MissionCelebration::Hide() {
  playing = false;
  // Destroyed before the object is switched off, since OnDisable only forgets the bursts.
  for (auto& b : bursts_)
    if (vz::GameObject* go = b.get(); go && !go->isDestroying()) vz::Destroy(go);
  bursts_.clear();
  if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void MissionCelebration::OnDisable() {
  // The bursts end and remove themselves within a second; nothing is destroyed from here, which also
  // runs while the scene is taken down.
  playing = false;
  bursts_.clear();
}

void MissionCelebration::Update() {
  if (!playing) return;
  float dt = vz::Time::deltaTime;
  elapsed += dt;
  Layout(elapsed);
  MoveConfetti(dt);
  // The object goes at 7.2 s of an 8 s celebration, when Layout has shrunk it to nothing.
  if (elapsed >= At(kOutTo)) Hide();
}

void MissionCelebration::Layout(float t) {
  // A tap brings the counts to their end; the leaving still keeps to the shot's clock.
  float shown = skipped_ ? std::max(t, At(kCoinsTo)) : t;
  // Needed in short celebrations: at length 1 the counts end at 0.5 s, when a third star, due at
  // 0.25 s, would still be inside its 0.3 s pop.
  float settled = skipped_ ? 10.0f : 0.0f;  // pops already over
  float titleAge = shown - At(kTitleAt) + settled;
  Scale(OwnerOf(title), Pop(titleAge, 0.35f));
  Scale(OwnerOf(mission), Pop(titleAge - 0.15f, 0.3f));
  if (vz::GameObject* g = glow.get()) {
    // The pulse and turn run on t, not shown, so a tap does not make them jump.
    float s = Pop(titleAge, 0.5f) * (1.0f + 0.06f * std::sin(t * 3.0f));
    g->transform()->SetLocalScale({s, s, 1});
    g->transform()->SetLocalEulerAngles({0, 0, t * 20.0f});
  }
  // Also on t: a tap before the title's moment does not bring the burst forward. The flag is spent
  // even without a hero.
  if (!burstDone_ && t >= At(kTitleAt)) {
    burstDone_ = true;
    if (vz::GameObject* h = hero_.get()) Burst(h->transform()->position() + vz::Vec3(0, 1.1f, 0), 1.0f, 10);
  }
  int nowShown = 0;
  for (size_t i = 0; i < stars.size(); ++i) {
    // The gaps scale with length but the pops do not: at 4 s the stars start at 0.5, 0.75 and 1 s,
    // and each still takes 0.3 s.
    float age = shown - At(kFirstStarAt + kStarGap * float(i)) + settled;
    if (age > 0) ++nowShown;
    ShowStar(int(i), age);
  }
  // Each earned star that lands this frame sparkles around the hero.
  for (int i = starsShown; i < nowShown && !skipped_; ++i)
    if (i < starsEarned)
      if (vz::GameObject* h = hero_.get()) Burst(h->transform()->position() + vz::Vec3(0, 1.6f, 0), 0.5f, 6);
  // Stars appear in order, so this count doubles as the index of the next one to land. Empty stars
  // count too, and after a tap it moves on without sparkles.
  starsShown = nowShown;
  float u = Clamp01((shown - At(kCoinsFrom)) / std::max(0.01f, At(kCoinsTo) - At(kCoinsFrom)));
  // Fast at first, then slowing: halfway through, 200 coins already show 150.
  coinsShown = int(std::lround(float(coinsWon) * (1 - (1 - u) * (1 - u))));
  if (vz::ui::Text* c = coins.get()) {
    c->text = "+" + std::to_string(coinsShown) + " COINS";
    // With a parent, the parent is scaled, so whatever surrounds the text pops with it.
    vz::GameObject* pill = c->transform()->parent() ? c->transform()->parent()->gameObject() : c->gameObject();
    // The pop starts 0.25 s before the count, so "+0 COINS" appears first.
    Scale(pill, Pop(shown - At(kCoinsFrom) + 0.25f + settled, 0.3f));
  }
  float out = Clamp01((t - At(kOutFrom)) / std::max(0.01f, At(kOutTo) - At(kOutFrom)));
  // Scaling the root takes every child along; halfway through the leaving it is still at 0.75.
  float s = 1 - out * out;
  gameObject()->transform()->SetLocalScale({s, s, 1});
}

void MissionCelebration::ShowStar(int i, float age) {
  vz::ui::Image* star = stars[size_t(i)].get();
  if (!star) return;
  Scale(star->gameObject(), Pop(age, 0.3f));
}

void MissionCelebration::Burst(vz::Vec3 at, float size, int sparks) {
  auto add = [&](vz::Vec3 p, vz::gfx::EffectKind kind, float life, float from, float to, float alpha) {
    vz::GameObject* go = vz::GameObject::Create("CelebrationBurst");
    go->transform()->SetPosition(p);
    auto* e = go->AddComponent<vz::Effect>();
    e->kind = kind;
    e->lifetime = life;
    e->startSize = from;
    e->endSize = to;
    e->color = burstColor;
    e->startAlpha = alpha;
    e->additive = true;
    // Kept so that Hide can remove a burst before its lifetime ends.
    bursts_.push_back(go);
  };
  // Bursts that already ended have removed themselves.
  std::erase_if(bursts_, [](const vz::Ref<vz::GameObject>& b) { return !b.get() || b->isDestroying(); });
  add(at, vz::gfx::EffectKind::Soft, 1.1f, 0.4f * size, 3.2f * size, 0.9f);
  // Taken from the bursts still alive, so overlapping bursts scatter their sparks differently.
  uint32_t salt = uint32_t(bursts_.size());
  for (int k = 0; k < sparks; ++k) {
    // One spark per equal slice of the circle, shifted at random within it: 10 sparks get 36
    // degrees each, which avoids large gaps.
    float a = 6.2831853f * (float(k) + Rand(uint32_t(k), salt)) / float(sparks);
    float r = size * (0.7f + 0.6f * Rand(uint32_t(k), salt + 7));
    float y = size * (1.6f * Rand(uint32_t(k), salt + 13) - 0.8f);
    add(at + vz::Vec3(std::cos(a) * r, y, std::sin(a) * r), vz::gfx::EffectKind::Spark, 0.6f + 0.4f * Rand(uint32_t(k), salt + 3),
        0.12f * size, 0.45f * size, 1.0f);
  }
}

void MissionCelebration::StartConfetti() {
  pieces_.clear();
  vz::GameObject* holder = confetti.get();
  if (!holder) return;
  // Used when the holder has no rectangle or one without a real size yet.
  vz::Vec2 area{1920, 1080};
  if (auto* rt = holder->GetComponent<vz::ui::RectTransform>(); rt && rt->size().x > 1 && rt->size().y > 1) area = rt->size();
  float pace = kReference / length;  // a shorter celebration lets them fall faster
  uint32_t i = 0;
  for (vz::Transform* child : holder->transform()->children()) {
    Piece p;
    p.go = child->gameObject();
    p.x = (Rand(i, 1) - 0.5f) * area.x;
    // Pieces start above the top edge, at 580 to 1552 for a height of 1080, so they come into view
    // one after another.
    p.y = area.y * 0.5f + 40 + Rand(i, 2) * area.y * 0.9f;
    p.speed = (260 + 220 * Rand(i, 3)) * pace;
    p.sway = 20 + 50 * Rand(i, 4);
    p.swayRate = (1.0f + 1.5f * Rand(i, 5)) * pace;
    p.phase = 6.2831853f * Rand(i, 6);
    p.spin = (Rand(i, 7) < 0.5f ? -1.0f : 1.0f) * (90 + 310 * Rand(i, 8)) * pace;
    p.flip = (2 + 3 * Rand(i, 9)) * pace;
    // Hidden until MoveConfetti starts the fall at the title's moment.
    child->gameObject()->SetActive(false);
    pieces_.push_back(p);
    ++i;
  }
}

void MissionCelebration::MoveConfetti(float dt) {
  float t = elapsed - At(kTitleAt);
  if (t < 0) return;
  vz::GameObject* holder = confetti.get();
  // 60 below the lower edge, so a piece is out of view before it is switched off; this value
  // matches the 1080 fallback height.
  float bottom = -540 - 60;
  if (holder)
    if (auto* rt = holder->GetComponent<vz::ui::RectTransform>(); rt && rt->size().y > 1) bottom = -rt->size().y * 0.5f - 60;
  for (Piece& p : pieces_) {
    vz::GameObject* go = p.go.get();
    if (!go) continue;
    // Only the height adds up frame by frame; sway, spin and flip are worked out from t. As y only
    // falls, a piece that has left stays off.
    p.y -= p.speed * dt;
    bool falling = p.y > bottom;
    if (go->activeSelf() != falling) go->SetActive(falling);
    if (!falling) continue;
    vz::Transform* tr = go->transform();
    tr->SetLocalPosition({p.x + p.sway * std::sin(p.phase + t * p.swayRate * 6.2831853f), p.y, 0});
    tr->SetLocalEulerAngles({0, 0, p.spin * t});
    // The width swings between 1 and -1, so the flat piece seems to turn over, edge-on at 0.
    tr->SetLocalScale({std::cos(p.phase + t * p.flip * 3.14159265f), 1, 1});
  }
}

VZ_REFLECT(MissionCelebration) {
  VZ_FIELD(title);
  VZ_FIELD(mission);
  VZ_FIELD(coins);
  VZ_FIELD(stars);
  VZ_FIELD(glow);
  VZ_FIELD(confetti);
  VZ_FIELD(earnedSprite);
  VZ_FIELD(emptySprite);
  VZ_FIELD(earnedColor);
  VZ_FIELD(emptyColor);
  VZ_FIELD(burstColor);
  // Play sets the fields from here to coinsShown anew, so values given in content do not outlast
  // it.
  VZ_FIELD(playing);
  VZ_FIELD(elapsed);
  VZ_FIELD(length);
  VZ_FIELD(starsEarned);
  VZ_FIELD(starsShown);
  VZ_FIELD(coinsWon);
  VZ_FIELD(coinsShown);
  t.Op("Skip", &MissionCelebration::Skip);
  t.Op("Hide", &MissionCelebration::Hide);
}
