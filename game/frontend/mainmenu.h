// The main menu's controller: hero carousel, Play, reset and exit confirmations, daily reward, rate-us,
// the coin balance and the free-coin button backed by a rewarded video.
#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/platform/DateTime.h"

namespace vz::ui {
class Button;
class Canvas;
class Text;
}  // namespace vz::ui

class mainmenu : public vz::Component {
 public:
  vz::Ref<vz::GameObject> Models;
  std::vector<int> price;
  // The heroes' preview objects; each name is that hero's ownership key.
  std::vector<vz::Ref<vz::GameObject>> playercostume;
  static inline int counters = 0;
  vz::Ref<vz::GameObject> Resetpannel;
  vz::Ref<vz::GameObject> aftervideo;
  vz::Ref<vz::GameObject> Unlock;
  vz::Ref<vz::ui::Canvas> Reward1;
  vz::Ref<vz::ui::Canvas> rate;
  vz::Ref<vz::GameObject> exitscreen;
  vz::Asset<vz::AudioClip> sound_touch;
  vz::Ref<vz::AudioSource> audio;
  vz::Ref<vz::GameObject> Playbutton, buyButton, Resetbutton, Exitbutton;
  static inline vz::platform::DateTime nexttade{};
  vz::Ref<vz::ui::Text> coinstimer;
  vz::Ref<vz::GameObject> CoinButton;
  vz::Ref<vz::ui::Text> ScoreTxt;
  vz::Ref<vz::ui::Button> Next, Prev;
  static inline vz::Ref<mainmenu> instance;
  // The name shown under the hero in view (one per carousel entry; optional).
  std::vector<std::string> heroNames;
  vz::Ref<vz::ui::Text> heroName;
  // Panels that cover the stage: while one shows, the hero models step off it, or they would show
  // through above the panel.
  std::vector<vz::Ref<vz::GameObject>> stagePanels;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void Play_ButtonClickSound();
  void PlayShow();
  void ResetShow();
  void LPC(int step);
  void PlayLevel();
  void unlocallresetpannel();
  void Reset();
  void noooexit();
  void Exitscreen();
  void Exit();
  void noexit();
  void unlock();
  void close();
  void DailyRewaRd();
  void closeRewaRd();
  void openrateus();
  void rateex();
  void Rateus();
  void freeCoin();
  void rewardedpopup();
  void Closeaftervideo1();
  void CoinSystem();
  void StopWatchVideo();
  void SendActionButtonPressedEvent(const std::string& buttonName);

 private:
  void ShowBalance();
  void RefreshCarousel();
  vz::GameObject* Costume(int i) const;
  bool StageCovered() const;
  bool modelsOff_ = false;  // the models were taken off the stage for a panel
};
