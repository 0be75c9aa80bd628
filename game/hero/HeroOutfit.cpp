// Dressing a model from lists of parts.
#include "game/hero/HeroOutfit.h"

#include "engine/core/Log.h"

namespace herooutfit {

// Switches entries of the caller's lists on and off. ShowOne leaves the other entries as they are,
// so call HideAll first.
void HideAll(const std::vector<vz::Ref<vz::GameObject>>& list) {
  for (const auto& r : list)
    if (r) r->SetActive(false);
}

void ShowOne(const std::vector<vz::Ref<vz::GameObject>>& list, int index, std::string_view what) {
  // The range is tested before the entry is read; an empty reference counts as missing too.
  if (index < 0 || index >= int(list.size()) || !list[size_t(index)]) {
    vz::LogOnce(vz::Str("herooutfit.", what, ".", index), "No ", what, " at index ", index, " (", list.size(),
                " listed): none shown");
    return;
  }
  list[size_t(index)]->SetActive(true);
}

int LoadoutChoice(const glink::Static<int>& choice) {
  int* v = choice.Get();
  return v ? *v : 0;
}

}  // namespace herooutfit
