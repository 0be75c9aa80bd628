// The minimap-marker kit: an icon that only the map camera sees, kept over a marked object.
//
// On the marked object itself (food, destinations, cars) it marks its own object. On a separate marker
// object (tagged "Mark", `markSelf` false) it waits until someone sets `target` (the character status
// gives each enemy the free "<Name>Mark" marker). The icon goes when its object does, hides while the
// object is inactive, and is removed for good by DestroyItem(true).
#pragma once
#include <string>

#include "engine/core/World.h"
#include "engine/render/RenderTypes.h"

namespace vz {

class MinimapItem : public Component {
 public:
  Ref<GameObject> target;       // the marked object; unset: its own object (when markSelf)
  bool markSelf = true;
  Color color{0.92f, 0.2f, 0.2f, 1};
  std::string shape = "Cylinder";  // a flat disc; "Cone" makes a pointer, "Box" a square
  float size = 0.07f;           // share of the map's height, so an icon reads the same at every zoom
  float height = 60;            // metres above the object, over every roof
  bool rotateWithTarget = false;
  std::string mapLayer = "Minimap";

  // Removes the marker: the icon at once; with destroyObject, a separate marker object (markSelf
  // false) goes as well. The marked object itself always stays.
  void DestroyItem(bool destroyObject);
  // The icon object while it exists (tests, tools).
  GameObject* icon() const { return icon_.get(); }
  bool removed() const { return removed_; }

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Ref<GameObject> icon_;
  bool hadTarget_ = false;
  bool removed_ = false;
  GameObject* Marked() const;
  void MakeIcon();
  void RemoveIcon();
};

}  // namespace vz
