// Fills the play folders' rate-us port with the front end's rate-us panel.
#include "engine/core/Log.h"
#include "game/base/Services.h"
#include "game/frontend/RateUsStarManager.h"
#include "game/frontend/FrontendLinks.h"

namespace {

class RateUsPanelPort final : public ports::RateUs {
 public:
  void PlayStars() override {
    vz::Component* stars = RateUsStarManager::instance.get();
    if (!stars) stars = vz::FindObjectOfType<RateUsStarManager>();
    if (!stars) {
      vz::LogOnce("links.missing.RateUsStarManager.test", "No RateUsStarManager found: test skipped");
      return;
    }
    // The star animation is a sequence the panel owns; its operation starts it on the panel.
    frontendlinks::RateUsStarManager_test.Call(stars);
  }
};

RateUsPanelPort port;
const bool installed = [] {
  ports::InstallRateUs(&port);
  return true;
}();

}  // namespace
