// The character shop beside the main menu: coin purchase of the second and third hero, the
// not-enough-coins screen, the price text of the hero in view, video unlock records, Play.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace vz::ui {
class Text;
}

class menuinapp : public vz::Component {
 public:
  static constexpr int kPriceHero1 = 1200;
  static constexpr int kPriceHero2 = 2000;

  vz::Ref<vz::GameObject> Models;
  static inline vz::Ref<menuinapp> playinstance;
  static inline int count = 0;
  int count2 = 0;
  vz::Ref<vz::ui::Text> score;
  vz::Ref<vz::ui::Text> carprice;
  vz::Ref<vz::GameObject> buycar;
  vz::Ref<vz::GameObject> maincanvas;
  vz::Ref<vz::GameObject> notEnoughscr;
  vz::Ref<vz::GameObject> buy, play, next;
  int purchasedcar1 = 0, purchasedcar2 = 0, purchasedcar3 = 0;
  vz::Ref<vz::AudioSource> audio;
  int scorecount = 0;
  int p = 0, q = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void bikeselect();
  void BUYCAR();
  void DNTBUYCAR();
  void OK();
  void popupok();
  void buyflycar();
  void nextteam();
  void backteam();
  void ifVideoWatched();
  void ifVideoNotWatched();
  void playlevel();
  void Backlevel();

 private:
  void Refresh();
  void ShowScore();
  void Buy(int index, int cost);
};
