// Stacks a panel's rows top to bottom and fits the panel to them, so a row that is hidden leaves no gap.
#pragma once
#include <vector>

#include "engine/core/World.h"

// On the panel itself (a centred rectangle); its items are children anchored to its middle. Items with
// the same entry in `rows` share a row (a row of buttons); a row shows while any of its items is active.
// The panel keeps its top edge and grows or shrinks at the bottom.
class ColumnLayout : public vz::Component {
 public:
  std::vector<vz::Ref<vz::GameObject>> items;
  std::vector<int> rows;  // the row of each item; missing entries put an item on a row of its own
  float top = 120;        // canvas units from the panel's top edge to the first row (room for a title)
  float spacing = 30;     // between two rows
  float bottom = 70;      // below the last row

  void LateUpdate() override;

 private:
  bool captured_ = false;
  float topEdge_ = 0;  // the panel's top edge, as laid out in the content
};
