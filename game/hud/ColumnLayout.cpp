// Column layout of a panel's rows.
#include "game/hud/ColumnLayout.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"

// Each LateUpdate groups the items into rows by key, stacks the shown rows downwards, then resizes
// the panel and places the items. Rows keep the order in which their first item appears.
VZ_REFLECT(ColumnLayout) {
  VZ_FIELD(items);
  VZ_FIELD(rows);
  VZ_FIELD(top);
  VZ_FIELD(spacing);
  VZ_FIELD(bottom);
}

void ColumnLayout::LateUpdate() {
  auto* box = GetComponent<vz::ui::RectTransform>();
  if (!box) return;
  if (!captured_) {
    // Taken once, from the content's layout, before the code below changes size and position.
    topEdge_ = box->anchoredPosition.y + box->sizeDelta.y * 0.5f;
    captured_ = true;
  }
  struct Row {
    int key;
    float height = 0;
    bool shown = false;
    std::vector<vz::ui::RectTransform*> members;
  };
  std::vector<Row> order;
  for (size_t i = 0; i < items.size(); ++i) {
    vz::GameObject* go = items[i].get();
    auto* rt = go ? go->GetComponent<vz::ui::RectTransform>() : nullptr;
    if (!rt) continue;
    // Negative keys cannot meet a row number of 0 or more: item 2 without an entry gets -3.
    int key = i < rows.size() ? rows[i] : -1 - int(i);
    auto it = std::find_if(order.begin(), order.end(), [&](const Row& r) { return r.key == key; });
    if (it == order.end()) it = order.insert(order.end(), Row{key});
    it->members.push_back(rt);
    if (go->activeSelf()) {
      it->shown = true;
      it->height = std::max(it->height, rt->sizeDelta.y);
    }
  }
  float used = top;
  std::vector<float> centres;
  bool first = true;
  for (const Row& r : order) {
    if (!r.shown) continue;
    if (!first) used += spacing;
    first = false;
    centres.push_back(used + r.height * 0.5f);
    used += r.height;
  }
  // With the default margins, two rows of 100 give 120 + 100 + 30 + 100 + 70 = 420; their centres
  // at 170 and 300 become y = 40 and -90 from the panel's middle.
  float height = used + bottom;
  box->sizeDelta.y = height;
  box->anchoredPosition.y = topEdge_ - height * 0.5f;
  size_t k = 0;
  for (const Row& r : order) {
    if (!r.shown) continue;
    for (vz::ui::RectTransform* rt : r.members) rt->anchoredPosition.y = height * 0.5f - centres[k];
    ++k;
  }
}
