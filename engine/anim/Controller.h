// State-machine controller assets: parameters, layers, states and transitions (text format in
// content/anim/README.md).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Clip.h"
#include "engine/anim/Text.h"

namespace vz::anim {

enum class ParamType { Bool, Trigger, Float, Int };
const char* ParamTypeName(ParamType t);

struct ParamDef {
  std::string name;
  ParamType type = ParamType::Bool;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class CondOp { IsTrue, IsFalse, Greater, Less, Equal, NotEqual };

struct Condition {
  int param = 0;
  CondOp op = CondOp::IsTrue;
  float value = 0;
};

struct TransitionDef {
  int from = -1;  // state index in the layer, -1 for any state
  int to = 0;
  std::vector<Condition> conditions;  // all must hold
  float exitTime = -1;                // normalized time of the source state it waits for; < 0 none
  float blend = 0.25f;                // seconds
  int line = 0;
};

struct StateDef {
  std::string name;
  std::string clip;  // empty: the state plays nothing
  float speed = 1;
  std::optional<WrapMode> wrap;  // loop / once from the file, else the clip's own
};

struct LayerDef {
  std::string name;
  float weight = 1;
  JointMask mask = kAllJoints;
  std::vector<StateDef> states;
  std::vector<TransitionDef> transitions;  // any-state ones are tried first, then in file order
  int defaultState = 0;
  int FindState(std::string_view name) const;
};

struct Controller {
  std::string name;
  std::vector<ParamDef> params;
  std::vector<LayerDef> layers;
  int FindParam(std::string_view name) const;
  int FindLayer(std::string_view name) const;
};

Loaded<Controller> ParseController(std::string_view text, std::string_view source,
                                   const Skeleton& skeleton = Skeleton::Stickman());
Loaded<Controller> LoadControllerFile(const std::string& path, const Skeleton& skeleton = Skeleton::Stickman());

}  // namespace vz::anim
