// The minimap-marker kit: an icon that only the map camera sees, kept over a marked object.
//
// On the marked object itself (food, destinations, cars) it marks its own object. On a separate marker
// object (`markSelf` false, named "<Name>Mark" and tagged "Mark") it waits for a target: the character
// status gives each enemy a free marker of its name as it starts, and a waiting marker also takes an
// active enemy (tagged `enemyTag`) called <Name> that no other marker shows; two markers on one object keep only the first.
// The icon goes when its object does, hides while the object is inactive, and is removed for good by
// DestroyItem(true).
#pragma once
#include <string>

#include "engine/core/GameSettings.h"
#include "engine/core/World.h"
#include "engine/render/RenderTypes.h"

namespace vz {

class MinimapItem : public Component {
 public:
  Ref<GameObject> target;  // the marked object; unset: its own object (when markSelf)
  bool markSelf = true;
  Color color{0.92f, 0.2f, 0.2f, 1};
  std::string shape = "Cylinder";  // a flat disc; "Cone" makes a pointer, "Box" a square
  float size = 0.07f;              // share of the map's height, so an icon reads the same at every zoom
  float height = 8;                // metres above the object, under the map camera (10 above the hero)
  bool rotateWithTarget = false;
  std::string mapLayer = GameSettings::Current().mapLayer;
  std::string enemyTag = GameSettings::Current().enemyTag;  // what a waiting marker takes

  // Removes the marker: the icon at once; with destroyObject, a separate marker object (markSelf
  // false) goes as well. The marked object itself always stays.
  void DestroyItem(bool destroyObject);
  // The icon object while it exists (tests, tools).
  GameObject* icon() const { return icon_.get(); }
  bool removed() const { return removed_; }

  void Start() override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Ref<GameObject> icon_;
  Ref<GameObject> checked_;  // the target last checked against the other markers
  bool hadTarget_ = false;
  bool removed_ = false;
  float nextSearch_ = 0;
  bool registered_ = false;
  void Register();
  void Unregister();
  // Drops a target that an earlier marker already shows; takes an unmarked enemy of its name.
  void Match();
  GameObject* Marked() const;
  void MakeIcon();
  void RemoveIcon();
};

}  // namespace vz
