// Controller text parser.
#include "engine/anim/Controller.h"

#include <algorithm>

namespace vz::anim {

// Turns controller text into a Controller, one line at a time, and stops at the first error with
// its source and line. The controller name comes first, then parameters, then layers, each
// followed by its states and transitions. Conditions become parameter indices at once, since
// parameters are complete before a layer opens. Transitions keep state names until their layer
// closes, at the next layer or the end of the text, and only then become indices. The parser's
// methods share the current line, the error text and the open-layer flag, and return false once an
// error is stored.
const char* ParamTypeName(ParamType t) {
  switch (t) {
    case ParamType::Bool:
      return "bool";
    case ParamType::Trigger:
      return "trigger";
    case ParamType::Float:
      return "float";
    case ParamType::Int:
      return "int";
  }
  return "?";
}

// Returns the first match in file order, or -1. The parser relies on the -1 both to refuse a
// duplicate name and to report an unknown one.
int LayerDef::FindState(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return int(i);
  return -1;
}

int Controller::FindParam(std::string_view n) const {
  for (size_t i = 0; i < params.size(); ++i)
    if (params[i].name == n) return int(i);
  return -1;
}

int Controller::FindLayer(std::string_view n) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == n) return int(i);
  return -1;
}

namespace {

using Words = std::vector<text::Word>;

// Good for one text only: the flags and the controller under construction are never reset, and Run
// hands out that same controller.
class ControllerParser {
 public:
  ControllerParser(std::string_view source, const Skeleton& sk) : source_(source), sk_(sk) {}

  Loaded<Controller> Run(std::string_view body) {
    std::vector<text::Line> lines;
    std::string err;
    if (!text::Split(body, source_, lines, err)) return {nullptr, err};
    for (const text::Line& l : lines) {
      line_ = l.number;
      if (!Line(l.words)) return {nullptr, error_};
    }
    line_ = lines.empty() ? 1 : lines.back().number;
    // Any first line either sets the name or fails inside the loop, so this is reached without a
    // name only when there were no lines at all.
    if (!seenName_) return {nullptr, text::At(source_, line_, "expected 'controller <name>' (the file is empty)")};
    // No further 'layer' line follows the last layer, so its transitions have to be resolved here.
    if (!EndLayer()) return {nullptr, error_};
    if (c_->layers.empty()) return {nullptr, text::At(source_, line_, "expected at least one 'layer <name>'")};
    return {c_, {}};
  }

 private:
  // A transition whose end points are still names, because a state may be declared further down in
  // the layer. EndLayer fills in def.from and def.to.
  struct PendingTransition {
    std::string from, to;
    TransitionDef def;
  };

  // Returns false so that a caller can store the message and give up in one statement.
  bool Err(const std::string& m) {
    error_ = text::At(source_, line_, m);
    return false;
  }
  // The index may lie past the end of the line, so callers can pass i + 1 unchecked. A quoted
  // number is refused.
  bool Number(const Words& w, size_t i, const std::string& what, float& out) {
    if (i >= w.size()) return Err("expected " + what);
    if (w[i].quoted || !text::ToFloat(w[i].text, out)) return Err("expected " + what + " (a number), got '" + w[i].text + "'");
    return true;
  }
  // Words a transition line gives meaning to, so they cannot name what it refers to.
  static bool Reserved(const std::string& s) {
    static const char* kWords[] = {"any", "->", "when", "and", "exit", "blend"};
    return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* k) { return s == k; });
  }

  // Reads the first word without a check, so a line must hold at least one word.
  bool Line(const Words& w) {
    const std::string& key = w[0].text;
    if (!seenName_) {
      if (key != "controller" || w[0].quoted) return Err("expected 'controller <name>' first, got '" + key + "'");
      if (w.size() != 2 || w[1].text.empty()) return Err("expected one controller name after 'controller'");
      c_->name = w[1].text;
      seenName_ = true;
      return true;
    }
    if (key == "param") return Param(w);
    if (key == "layer") return Layer(w);
    if (key == "state") return State(w);
    if (key == "transition") return Transition(w);
    if (key == "controller") return Err("a file holds one controller ('controller' given twice)");
    return Err("unknown keyword '" + key + "' (expected param, layer, state or transition)");
  }

  bool Param(const Words& w) {
    // The flag stays set from one layer line to the next, so no parameter can follow a layer.
    // Conditions can therefore look parameters up straight away.
    if (layerOpen_) return Err("expected parameters before the first layer");
    if (w.size() < 3) return Err("expected 'param <name> bool|trigger|float|int [default]'");
    ParamDef p;
    p.name = w[1].text;
    if (Reserved(p.name) || p.name.empty()) return Err("'" + p.name + "' cannot name a parameter");
    if (c_->FindParam(p.name) >= 0) return Err("parameter '" + p.name + "' is declared twice");
    const std::string& t = w[2].text;
    if (t == "bool") p.type = ParamType::Bool;
    else if (t == "trigger") p.type = ParamType::Trigger;
    else if (t == "float") p.type = ParamType::Float;
    else if (t == "int") p.type = ParamType::Int;
    else return Err("expected a parameter type bool, trigger, float or int, got '" + t + "'");
    if (w.size() > 3) {
      const std::string& d = w[3].text;
      // The default is read according to the type: 'param speed float 1.5' fills defaultFloat
      // alone, and the other default fields keep their initial values.
      switch (p.type) {
        case ParamType::Bool:
        case ParamType::Trigger:
          if (d == "true") p.defaultBool = true;
          else if (d != "false") return Err("expected true or false as the default, got '" + d + "'");
          break;
        case ParamType::Float:
          if (!Number(w, 3, "the default value", p.defaultFloat)) return false;
          break;
        case ParamType::Int:
          if (!text::ToInt(d, p.defaultInt)) return Err("expected a whole number as the default, got '" + d + "'");
          break;
      }
      if (w.size() > 4) return Err("unexpected '" + w[4].text + "' at the end of the line");
    }
    c_->params.push_back(std::move(p));
    return true;
  }

  bool Layer(const Words& w) {
    // The previous layer must be closed before a new one is pushed, since EndLayer works on the
    // last layer in the list and on the pending transitions.
    if (!EndLayer()) return false;
    if (w.size() < 2) return Err("expected a layer name after 'layer'");
    LayerDef L;
    L.name = w[1].text;
    if (c_->FindLayer(L.name) >= 0) return Err("layer '" + L.name + "' is declared twice");
    for (size_t i = 2; i < w.size();) {
      if (w[i].text == "weight") {
        if (!Number(w, i + 1, "the layer weight", L.weight)) return false;
        if (L.weight < 0 || L.weight > 1) return Err("expected a layer weight from 0 to 1, got " + w[i + 1].text);
        i += 2;
      } else if (w[i].text == "mask") {
        if (i + 1 >= w.size()) return Err("expected joint names after 'mask'");
        // A layer starts with all joints allowed; the mask is cleared so that the named joints
        // build it up from nothing. On the stickman, 'mask Spine' gives joints 1 to 10: the spine,
        // chest, neck, head and both arms, but no hips or legs.
        L.mask = 0;
        // Takes every remaining word as a joint name, so a weight has to be written before the
        // mask.
        for (++i; i < w.size(); ++i) {
          int j = sk_.Find(w[i].text);
          if (j < 0) return Err("unknown joint '" + w[i].text + "' in the mask (expected a joint such as Spine)");
          L.mask |= sk_.Subtree(j);
        }
      } else {
        return Err("unexpected '" + w[i].text + "' (expected weight <0..1> or mask <joints>)");
      }
    }
    c_->layers.push_back(std::move(L));
    layerOpen_ = true;
    layerLine_ = line_;
    // Defaults are counted per layer, so each layer may mark one state of its own.
    defaultGiven_ = false;
    pending_.clear();
    return true;
  }

  bool State(const Words& w) {
    if (!layerOpen_) return Err("expected 'layer <name>' before a state");
    LayerDef& L = c_->layers.back();
    if (w.size() < 2) return Err("expected a state name after 'state'");
    StateDef s;
    s.name = w[1].text;
    if (Reserved(s.name) || s.name.empty()) return Err("'" + s.name + "' cannot name a state");
    if (L.FindState(s.name) >= 0) return Err("state '" + s.name + "' is declared twice in layer '" + L.name + "'");
    bool isDefault = false;
    for (size_t i = 2; i < w.size();) {
      const std::string& o = w[i].text;
      if (o == "clip") {
        if (i + 1 >= w.size()) return Err("expected a clip name after 'clip'");
        s.clip = w[i + 1].text;
        i += 2;
      } else if (o == "speed") {
        if (!Number(w, i + 1, "the state speed", s.speed)) return false;
        i += 2;
      } else if (o == "loop" || o == "once") {
        // Left unset when neither word is given, which is how the clip's own wrap mode stays in
        // force.
        s.wrap = o == "loop" ? WrapMode::Loop : WrapMode::ClampForever;
        ++i;
      } else if (o == "default") {
        isDefault = true;
        ++i;
      } else {
        return Err("unexpected '" + o + "' (expected clip <name>, speed <x>, loop, once or default)");
      }
    }
    if (isDefault) {
      if (defaultGiven_) return Err("layer '" + L.name + "' already has a default state");
      defaultGiven_ = true;
      // The state is pushed just below, so the current count is its index: with two states already
      // there, the new one gets 2. If no state is marked, defaultState stays 0, the first state.
      L.defaultState = int(L.states.size());
    }
    L.states.push_back(std::move(s));
    return true;
  }

  // Parses one condition starting at word i and leaves i on the first word after it. '!grounded'
  // takes one word and 'speed > 0.5' takes three, so the caller can look for 'and' next.
  bool Condition(const Words& w, size_t& i, TransitionDef& t) {
    if (i >= w.size()) return Err("expected a condition after 'when' / 'and'");
    std::string name = w[i].text;
    bool negate = !name.empty() && name[0] == '!';
    if (negate) name.erase(0, 1);
    int p = c_->FindParam(name);
    if (p < 0) return Err("unknown parameter '" + name + "' in a condition (declare it with 'param')");
    const ParamDef& pd = c_->params[size_t(p)];
    // The type needs its namespace here because this method has the same name and hides it.
    anim::Condition c;
    c.param = p;
    ++i;
    // Found before the type is checked, so that a comparison on a bool or trigger, or a missing
    // one on a float or int, gets a message showing the right form.
    bool compare = i < w.size() && (w[i].text == ">" || w[i].text == "<" || w[i].text == "==" || w[i].text == "!=");
    if (pd.type == ParamType::Bool || pd.type == ParamType::Trigger) {
      if (compare) return Err("'" + name + "' is a " + ParamTypeName(pd.type) + ": write '" + name + "' or '!" + name + "'");
      if (negate && pd.type == ParamType::Trigger) return Err("a trigger cannot be negated ('!" + name + "')");
      c.op = negate ? CondOp::IsFalse : CondOp::IsTrue;
    } else {
      if (negate || !compare)
        return Err("'" + name + "' is a " + ParamTypeName(pd.type) + ": compare it, as in '" + name + " > 0.5'");
      const std::string& op = w[i].text;
      c.op = op == ">" ? CondOp::Greater : op == "<" ? CondOp::Less : op == "==" ? CondOp::Equal : CondOp::NotEqual;
      if (pd.type == ParamType::Float && (c.op == CondOp::Equal || c.op == CondOp::NotEqual))
        return Err("compare the float '" + name + "' with > or <");
      if (!Number(w, i + 1, "a number to compare '" + name + "' with", c.value)) return false;
      i += 2;
    }
    t.conditions.push_back(c);
    return true;
  }

  bool Transition(const Words& w) {
    if (!layerOpen_) return Err("expected 'layer <name>' before a transition");
    if (w.size() < 4 || w[2].text != "->") return Err("expected 'transition <from>|any -> <to> ...'");
    PendingTransition pt;
    pt.from = w[1].text;
    pt.to = w[3].text;
    pt.def.line = line_;
    for (size_t i = 4; i < w.size();) {
      const std::string& o = w[i].text;
      // A second 'when' fails this test and ends up as an unexpected word; further conditions have
      // to be joined with 'and'.
      if (o == "when" && pt.def.conditions.empty()) {
        ++i;
        if (!Condition(w, i, pt.def)) return false;
        while (i < w.size() && w[i].text == "and") {
          ++i;
          if (!Condition(w, i, pt.def)) return false;
        }
      } else if (o == "exit") {
        if (!Number(w, i + 1, "the exit time (normalized)", pt.def.exitTime)) return false;
        // Negative values are kept out because -1 in exitTime means that no exit time was given.
        if (pt.def.exitTime < 0) return Err("expected an exit time of 0 or more");
        i += 2;
      } else if (o == "blend") {
        if (!Number(w, i + 1, "the blend duration in seconds", pt.def.blend)) return false;
        if (pt.def.blend < 0) return Err("expected a blend duration of 0 or more");
        i += 2;
      } else {
        return Err("unexpected '" + o + "' (expected when <conditions>, exit <time> or blend <seconds>)");
      }
    }
    // An exit time of 0 counts as given, so 'exit 0' is enough without conditions.
    if (pt.def.conditions.empty() && pt.def.exitTime < 0)
      return Err("a transition needs conditions ('when ...') or an exit time ('exit ...')");
    pending_.push_back(std::move(pt));
    return true;
  }

  // Resolves the finished layer's transitions (states may be named before they are declared).
  bool EndLayer() {
    // Nothing is open before the first layer, or in a text without layers; Run reports the latter
    // itself.
    if (!layerOpen_) return true;
    LayerDef& L = c_->layers.back();
    if (L.states.empty()) {
      line_ = layerLine_;
      return Err("layer '" + L.name + "' has no state");
    }
    std::vector<TransitionDef> any, rest;
    for (PendingTransition& pt : pending_) {
      // Points the error at the transition's own line, as parsing has moved past it by now.
      line_ = pt.def.line;
      if (pt.from == "any") {
        pt.def.from = -1;
      } else {
        pt.def.from = L.FindState(pt.from);
        if (pt.def.from < 0) return Err("no state '" + pt.from + "' in layer '" + L.name + "'");
      }
      // The word 'any' fails as a target, since no state can have that name.
      pt.def.to = L.FindState(pt.to);
      if (pt.def.to < 0) return Err("no state '" + pt.to + "' in layer '" + L.name + "'");
      (pt.def.from < 0 ? any : rest).push_back(pt.def);
    }
    // Puts any-state transitions first and keeps file order within both groups: a -> b, any -> c,
    // b -> a becomes any -> c, a -> b, b -> a.
    L.transitions = std::move(any);
    L.transitions.insert(L.transitions.end(), rest.begin(), rest.end());
    pending_.clear();
    layerOpen_ = false;
    return true;
  }

  std::string source_;
  // Held by reference, so the skeleton must outlive the parser.
  const Skeleton& sk_;
  std::shared_ptr<Controller> c_ = std::make_shared<Controller>();
  std::vector<PendingTransition> pending_;
  bool seenName_ = false, layerOpen_ = false, defaultGiven_ = false;
  int line_ = 0, layerLine_ = 0;
  std::string error_;
};

}  // namespace

Loaded<Controller> ParseController(std::string_view text, std::string_view source, const Skeleton& skeleton) {
  return ControllerParser(source, skeleton).Run(text);
}

// The path doubles as the source name in parse errors.
Loaded<Controller> LoadControllerFile(const std::string& path, const Skeleton& skeleton) {
  std::string body, err;
  if (!text::ReadFile(path, body, err)) return {nullptr, err};
  return ParseController(body, path, skeleton);
}

}  // namespace vz::anim
