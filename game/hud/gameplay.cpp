// HUD start-up of the gameplay scene.
#include "game/hud/gameplay.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Url.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Reflect.h"
#include "game/base/StoreLink.h"
#include "game/base/Services.h"

// Puts the gameplay scene's HUD into its opening state and answers its buttons. Start hides the
// second banner, switches on the stored hero's model, resets the time scale and the class-wide
// counters, turns off the shop canvases and fills in the score from the preference store. Ads,
// analytics and audio are used only when present, so the scene starts and the menu button works
// without them.
VZ_REFLECT(gameplay) {
  VZ_FIELD(player1);
  VZ_FIELD(player2);
  VZ_FIELD(player3);
  VZ_FIELD(score);
  VZ_FIELD(carprice);
  VZ_FIELD(prices);
  VZ_FIELD(maincanvas);
  VZ_FIELD(buy);
  VZ_FIELD(buycar);
  VZ_FIELD(notEnoughscr);
  VZ_FIELD(notavail);
  VZ_FIELD(sound_touch);
  t.Static("count", &gameplay::count);
  t.Static("skipCounter", &gameplay::skipCounter);
  t.Static("weapon", &gameplay::weapon);
  t.Op("Backtomenu", &gameplay::Backtomenu);
  t.Op("Rateus", &gameplay::Rateus);
  t.Op("BUYCAR", &gameplay::BUYCAR);
  t.Op("SendActionButtonPressedEvent", &gameplay::SendActionButtonPressedEvent);
  t.Op("Play_ButtonClickSound", &gameplay::Play_ButtonClickSound);
}

void gameplay::Start() {
  if (ports::Ads* ads = ports::AdsPort(); ads && ads->Present()) ads->HideBanner2();
  else vz::LogOnce("gameplay.ads", "gameplay: no ad manager: the banner stays where it is");

  const vz::Ref<vz::GameObject>* models[] = {&player1, &player2, &player3};
  int chosen = vz::PrefStore::GetInt("PlayerCounter", 0);
  // Stored values 0, 1 and 2 stand for player1, player2 and player3, and a missing key reads as 0.
  // The chosen model is only switched on; the other two keep the state they already had.
  if (chosen >= 0 && chosen < 3) {
    if (vz::GameObject* m = models[chosen]->get()) m->SetActive(true);
  } else {
    vz::LogOnce("gameplay.playerCounter", "gameplay: stored PlayerCounter ", chosen, " is not a hero: none activated");
  }

  // The time scale does not belong to this object, so a slowed or stopped value set earlier could
  // carry over without this line.
  vz::Time::timeScale = 1.0f;
  skipCounter = 0;
  // Writes heroindex::active through the reference, so its other readers see 0 as well, whichever
  // model was chosen above.
  count = 0;

  if (auto* source = GetComponent<vz::AudioSource>()) source->volume = 1.0f;

  for (const vz::Ref<vz::ui::Canvas>* c : {&buycar, &notEnoughscr, &notavail})
    if (vz::ui::Canvas* canvas = c->get()) canvas->SetEnabled(false);
  if (buy) buy->gameObject()->SetActive(false);
  if (prices) prices->SetActive(true);
  if (carprice) carprice->text = "FREE";

  if (score) score->text = std::to_string(vz::PrefStore::GetInt("TotalScore"));
}

void gameplay::Backtomenu() {
  if (ports::Analytics* a = ports::AnalyticsPort()) a->ActionButtonPressed("Home");
  vz::SceneManager::LoadScene("MainMenu");
}

void gameplay::Rateus() {
  Play_ButtonClickSound();
  storelink::OpenStorePage();
}

void gameplay::SendActionButtonPressedEvent(const std::string& buttonName) {
  if (ports::Analytics* a = ports::AnalyticsPort()) a->ActionButtonPressed(buttonName);
}

void gameplay::Play_ButtonClickSound() {
  auto* source = GetComponent<vz::AudioSource>();
  if (source && sound_touch) source->PlayOneShot(sound_touch, 0.7f);
}
