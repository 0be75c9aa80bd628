// Gives writes the store could not make (a locked file, a full disk) a chance every frame.
#include "engine/core/Modules.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"

namespace vz {
namespace {

class PrefsSystem final : public WorldSystem {
 public:
  void FrameBegin() override { PrefStore::RetryPending(); }
};

void Install(World& world) { world.AddSystem<PrefsSystem>(); }

const ModuleRegistrar kPrefs("prefs", &Install);

}  // namespace
}  // namespace vz
