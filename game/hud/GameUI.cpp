// Shooter overlay.
#include "game/hud/GameUI.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Pictures.h"
#include "engine/ui/UI.h"
#include "game/hud/GameManager.h"
#include "game/base/HudCursor.h"
#include "game/hero/HeroLinks.h"

// Draws the shooter's overlay anew on each OnGUI call, with Mode choosing between the playing,
// paused and game-over screens. Update moves from playing to paused on Escape, the Resume button
// moves back, and GameManager sets game over from outside. Figures come from GameManager and,
// through the callbacks in link(), from the shooter controls. Drawing also has side effects: it
// switches the controls on or off, frees the cursor and stops time in a pause.
VZ_REFLECT(GameUI) {
  VZ_FIELD(skin);
  VZ_FIELD(Logo);
  VZ_FIELD(Mode);
  VZ_FIELD(gameManager);
  VZ_FIELD(controls);
}

using vz::ui::GUI;
using vz::ui::GUIStyle;
using vz::ui::Rect;
using vz::ui::TextAnchor;

// One link shared by all overlays. The second static registers the reset on the first call only,
// so callbacks set for one world do not reach into the next.
GameUI::ShooterLink& GameUI::link() {
  static ShooterLink l;
  static const bool reset = [] {
    vz::TypeRegistry::AddStaticReset([] { l = ShooterLink{}; });
    return true;
  }();
  (void)reset;
  return l;
}

void GameUI::Start() {
  if (!gameManager) gameManager = vz::FindObjectOfType<GameManager>();
}

namespace {
// A style counts as set once any of these properties differs from its empty state.
bool StyleSet(const GUIStyle& s) {
  return s.fontSize > 0 || !s.background.empty() || s.backgroundColor.a > 0 || s.bold || s.wordWrap;
}
}  // namespace

bool GameUI::SkinSet() const {
  return StyleSet(skin.label) || StyleSet(skin.box) || StyleSet(skin.button) || StyleSet(skin.window);
}

void GameUI::SetControlsActive(bool on) {
  if (bool* active = herolinks::PlayerControllers_Active.Of(controls.get())) *active = on;
}

void GameUI::Update() {
  // Escape only opens the pause; while paused or after game over it does nothing here.
  if (Mode == kPlaying && vz::Input::GetKeyDown(vz::KeyCode::Escape)) Mode = kPaused;
}

void GameUI::DrawMenu(const char* title, float W, float H) {
  // A copy, so centring the title leaves the skin's own label style as it was.
  GUIStyle centred = SkinSet() ? skin.label : GUI::skin ? GUI::skin->label : vz::ui::GUISkin::Default().label;
  centred.alignment = TextAnchor::MiddleCenter;
  GUI::Label({0, H / 2 + 10, W, 30}, title, &centred);
  if (!Logo.empty()) {
    if (const vz::ui::Sprite* s = vz::ui::Pictures::Shared().Find(Logo))
      GUI::DrawTexture({W / 2 - float(s->w) / 2, H / 2 - 150, float(s->w), float(s->h)}, Logo);
  }
}

void GameUI::OnGUI() {
  // The skin is this overlay's own; the components drawn after it get back what they had.
  struct SkinScope {
    // Restoring in the destructor covers the early returns of the playing screen too.
    const vz::ui::GUISkin* saved = GUI::skin;
    ~SkinScope() { GUI::skin = saved; }
  } scope;
  if (SkinSet()) GUI::skin = &skin;
  vz::ui::UISystem* ui = vz::ui::UISystem::Current();
  const float W = ui ? float(ui->screenWidth()) : 1920.0f;
  const float H = ui ? float(ui->screenHeight()) : 1080.0f;
  const GUIStyle& base = GUI::skin ? GUI::skin->label : vz::ui::GUISkin::Default().label;

  if (Mode == kPlaying) {
    // Without controls a draw only searches for them; the screen appears from the next draw that
    // has them.
    if (!controls) {
      const ShooterLink& l = link();
      controls = l.findControls ? l.findControls() : herolinks::PlayerControllers.InScene();
      return;
    }
    SetControlsActive(true);
    GUIStyle big = base;
    big.fontSize = 30;
    big.alignment = TextAnchor::UpperLeft;
    const GameManager* gm = gameManager.get();
    GUI::Label({20, 20, 200, 50}, "Kills " + std::to_string(gm ? gm->Killed : 0), &big);
    GUI::Label({20, 60, 200, 50}, "Score " + std::to_string(gm ? gm->Score : 0), &big);
    const ShooterLink& l = link();
    if (l.hitPoints) {
      big.alignment = TextAnchor::UpperRight;
      GUI::Label({W - 220, 20, 200, 50}, "ARMOR " + std::to_string(l.hitPoints(controls.get())), &big);
    } else {
      vz::LogOnce("GameUI.hitPoints", "GameUI: the shooter controls' hit points are not reachable: armour not shown");
    }
    GUIStyle small = base;
    small.fontSize = 16;
    small.alignment = TextAnchor::UpperLeft;
    WeaponView w;
    if (l.weapon && l.weapon(controls.get(), w)) {
      if (!w.icon.empty()) GUI::DrawTexture({W - 100, H - 100, 80, 80}, w.icon);
      if (!w.infiniteAmmo) {
        // The percentage follows reload progress downwards: 0.25 shows 75%. While rounds are left,
        // the count is shown even during a reload.
        std::string line = (w.ammo <= 0 && w.reloading)
                               ? "Reloading " + std::to_string(int(std::floor((1.0f - w.reloadProgress) * 100.0f))) + "%"
                               : std::to_string(w.ammo);
        GUI::Label({W - 230, H - 120, 200, 30}, line, &small);
      }
    }
    GUI::Label({20, H - 50, 250, 30}, "R Mouse : Switch Guns C : Change Camera", &small);
    return;
  }

  // Repeated on each draw outside play; the next playing draw switches the controls on again.
  SetControlsActive(false);
  hudcursor::Lock(false);
  if (Mode == kPaused) {
    vz::Time::timeScale = 0.0f;
    DrawMenu("Pause", W, H);
    if (GUI::Button({W / 2 - 150, H / 2 + 50, 300, 40}, "Resume")) {
      Mode = kPlaying;
      vz::Time::timeScale = 1.0f;
    }
    if (GUI::Button({W / 2 - 150, H / 2 + 100, 300, 40}, "Main menu")) {
      // The pause has stopped time, so it is set running before the scene changes.
      vz::Time::timeScale = 1.0f;
      Mode = kPlaying;
      vz::SceneManager::LoadScene("Mainmenu");
    }
  } else if (Mode == kGameOver) {
    DrawMenu("Game Over", W, H);
    if (GUI::Button({W / 2 - 150, H / 2 + 50, 300, 40}, "Restart"))
      vz::SceneManager::LoadScene(vz::SceneManager::ActiveSceneName());
    if (GUI::Button({W / 2 - 150, H / 2 + 100, 300, 40}, "Main menu")) vz::SceneManager::LoadScene("Mainmenu");
  }
}
