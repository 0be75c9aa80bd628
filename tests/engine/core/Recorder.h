// A component that records its lifecycle calls, for asserting on order.
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace vz::test {

// Logs lifecycle calls as "id.Method" into one list shared by the Recorder instances, so order can
// be compared across components. The list lives as long as the program, not the world, so a test
// has to clear it before relying on its content.
inline std::vector<std::string>& Calls() {
  static std::vector<std::string> c;
  return c;
}

class Recorder : public Component {
 public:
  std::string id = "r";
  void Awake() override { Calls().push_back(id + ".Awake"); }
  void OnEnable() override { Calls().push_back(id + ".OnEnable"); }
  void Start() override { Calls().push_back(id + ".Start"); }
  void Update() override { Calls().push_back(id + ".Update"); }
  void FixedUpdate() override { Calls().push_back(id + ".FixedUpdate"); }
  void LateUpdate() override { Calls().push_back(id + ".LateUpdate"); }
  void OnDisable() override { Calls().push_back(id + ".OnDisable"); }
  void OnDestroy() override { Calls().push_back(id + ".OnDestroy"); }
};

}  // namespace vz::test
