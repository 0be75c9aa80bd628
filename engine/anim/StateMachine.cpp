// State-machine animator: transitions, blends between states, layer weights and events.
#include "engine/anim/StateMachine.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace vz::anim {

namespace {
// Lives for the whole program because the state-name getters return a reference and need something
// to refer to for a bad layer or when no blend is running.
const std::string kNoName;
}

// Builds one runtime layer per LayerDef and one value per parameter, in the controller's order, so
// the same index works on both sides. The skeleton is kept as a plain pointer and must outlive the
// animator.
Animator::Animator(std::shared_ptr<const Controller> controller, const ClipLookup& clips, const Skeleton& skeleton)
    : controller_(std::move(controller)), skeleton_(&skeleton), pose_(skeleton.BindPose()) {
  if (!controller_) {
    LogError("Animator: no controller; it will hold the bind pose");
    // An empty controller stands in so that controller_ can be dereferenced without checks; with
    // no layers, the queries return their defaults.
    controller_ = std::make_shared<Controller>();
  }
  const Controller& c = *controller_;
  // Each parameter gets all three defaults, whatever its type; which member counts is decided by
  // the type check in ParamIndex.
  for (const ParamDef& p : c.params) {
    Value v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.defaultBool;
    values_.push_back(v);
  }
  for (const LayerDef& def : c.layers) {
    LayerRt L;
    L.weight = def.weight;
    for (const StateDef& sd : def.states) {
      StateRt st;
      if (!sd.clip.empty()) {
        st.clip = clips ? clips(sd.clip) : nullptr;
        if (!st.clip)
          LogError("Animator '", c.name, "': state '", sd.name, "' of layer '", def.name, "' has no clip '", sd.clip,
                   "'; it plays nothing");
      }
      if (st.clip) {
        // The state's own wrap mode, if set, overrides the clip's.
        WrapMode w = sd.wrap.value_or(st.clip->wrap);
        // A state that does not repeat holds its last frame until a transition leaves it.
        st.wrap = (w == WrapMode::Once) ? WrapMode::ClampForever : w;
        // Without a clip the length stays 1, so normalized time equals seconds there and exit
        // times still work.
        st.length = st.clip->length;
      }
      L.states.push_back(std::move(st));
    }
    L.cur.state = def.defaultState;
    layers_.push_back(std::move(L));
  }
}

// Gatekeeper of the typed setters and getters: the type must match exactly, with no conversion. On
// -1 a setter does nothing and a getter returns false or 0.
int Animator::ParamIndex(std::string_view name, ParamType want, const char* op) const {
  int i = controller_->FindParam(name);
  if (i < 0) {
    LogOnce(Str("anim.animator.noparam.", controller_->name, ".", name), "Animator '", controller_->name, "': ", op,
            ": no parameter '", name, "'");
    return -1;
  }
  ParamType t = controller_->params[size_t(i)].type;
  if (t != want) {
    LogOnce(Str("anim.animator.paramtype.", controller_->name, ".", name, ".", op), "Animator '", controller_->name, "': ", op,
            ": '", name, "' is a ", ParamTypeName(t), ", not a ", ParamTypeName(want));
    return -1;
  }
  return i;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int i = ParamIndex(name, ParamType::Bool, "SetBool"); i >= 0) values_[size_t(i)].b = value;
}
bool Animator::GetBool(std::string_view name) const {
  int i = ParamIndex(name, ParamType::Bool, "GetBool");
  return i >= 0 && values_[size_t(i)].b;
}
void Animator::SetTrigger(std::string_view name) {
  // Triggers share the bool member. A set trigger stays set across steps until a transition that
  // tests it fires, or until ResetTrigger.
  if (int i = ParamIndex(name, ParamType::Trigger, "SetTrigger"); i >= 0) values_[size_t(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = ParamIndex(name, ParamType::Trigger, "ResetTrigger"); i >= 0) values_[size_t(i)].b = false;
}
void Animator::SetFloat(std::string_view name, float value) {
  // NaN would fail both Greater and Less yet pass NotEqual, so the old value is kept instead.
  if (!std::isfinite(value)) {
    LogOnce(Str("anim.animator.nan.", name), "Animator: SetFloat '", name, "' ignores ", value);
    return;
  }
  if (int i = ParamIndex(name, ParamType::Float, "SetFloat"); i >= 0) values_[size_t(i)].f = value;
}
float Animator::GetFloat(std::string_view name) const {
  int i = ParamIndex(name, ParamType::Float, "GetFloat");
  return i >= 0 ? values_[size_t(i)].f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = ParamIndex(name, ParamType::Int, "SetInteger"); i >= 0) values_[size_t(i)].i = value;
}
int Animator::GetInteger(std::string_view name) const {
  int i = ParamIndex(name, ParamType::Int, "GetInteger");
  return i >= 0 ? values_[size_t(i)].i : 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= layerCount()) {
    LogOnce(Str("anim.animator.layer.", controller_->name, ".", layer), "Animator '", controller_->name,
            "': SetLayerWeight: no layer ", layer);
    return;
  }
  // std::clamp lets NaN through, so it has to be stopped before.
  if (!std::isfinite(weight)) return;
  layers_[size_t(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[size_t(layer)].weight : 0.0f;
}

const std::string& Animator::GetCurrentStateName(int layer) const {
  if (layer < 0 || layer >= layerCount()) return kNoName;
  const LayerRt& L = layers_[size_t(layer)];
  return controller_->layers[size_t(layer)].states[size_t(L.cur.state)].name;
}

const std::string& Animator::GetNextStateName(int layer) const {
  if (layer < 0 || layer >= layerCount() || !layers_[size_t(layer)].inTransition) return kNoName;
  return controller_->layers[size_t(layer)].states[size_t(layers_[size_t(layer)].next.state)].name;
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[size_t(layer)].inTransition;
}

// A negative layer searches them all; one past the end matches none and gives false.
bool Animator::HasState(std::string_view state, int layer) const {
  for (int i = 0; i < layerCount(); ++i)
    if ((layer < 0 || layer == i) && controller_->layers[size_t(i)].FindState(state) >= 0) return true;
  return false;
}

float Animator::GetCurrentStateNormalizedTime(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0;
  const LayerRt& L = layers_[size_t(layer)];
  // Not wrapped: 2.5 means halfway through the third pass.
  return float(L.cur.time / L.states[size_t(L.cur.state)].length);
}

float Animator::GetCurrentStateLength(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0;
  const LayerRt& L = layers_[size_t(layer)];
  const StateRt& st = L.states[size_t(L.cur.state)];
  // Both speeds count, and playing backwards still gives a positive length: a 3 s clip at state
  // speed 2 and animator speed 1.5 lasts 1 s. At speed 0 the unscaled length is returned, which
  // avoids dividing by zero.
  float sp = std::fabs(controller_->layers[size_t(layer)].states[size_t(L.cur.state)].speed * speed);
  return sp > 0 ? st.length / sp : st.length;
}

// Shared by the current and next getters, which check the layer first; p must hold a valid state
// index.
StateInfo Animator::Info(int layer, const Playing& p) const {
  StateInfo info;
  const LayerRt& L = layers_[size_t(layer)];
  const StateRt& st = L.states[size_t(p.state)];
  const StateDef& def = controller_->layers[size_t(layer)].states[size_t(p.state)];
  info.name = def.name;
  info.normalizedTime = float(p.time / st.length);
  float sp = std::fabs(def.speed * speed);
  info.length = sp > 0 ? st.length / sp : st.length;
  info.loop = st.wrap == WrapMode::Loop || st.wrap == WrapMode::PingPong;
  return info;
}

StateInfo Animator::GetCurrentStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return Info(layer, layers_[size_t(layer)].cur);
}

StateInfo Animator::GetNextStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount() || !layers_[size_t(layer)].inTransition) return {};
  return Info(layer, layers_[size_t(layer)].next);
}

int Animator::GetCurrentClipCount(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0;
  const LayerRt& L = layers_[size_t(layer)];
  int n = L.states[size_t(L.cur.state)].clip ? 1 : 0;
  if (L.inTransition && L.states[size_t(L.next.state)].clip) ++n;
  return n;
}

// Returns the lowest layer that has the state, limited to the given layer unless that is negative.
int Animator::ResolveLayer(std::string_view state, int layer, const char* op) const {
  for (int i = 0; i < layerCount(); ++i)
    if ((layer < 0 || layer == i) && controller_->layers[size_t(i)].FindState(state) >= 0) return i;
  LogOnce(Str("anim.animator.nostate.", controller_->name, ".", state, ".", layer), "Animator '", controller_->name, "': ", op,
          ": no state '", state, "'", layer >= 0 ? Str(" in layer ", layer) : std::string());
  return -1;
}

bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
  int li = ResolveLayer(state, layer, "Play");
  if (li < 0) return false;
  LayerRt& L = layers_[size_t(li)];
  int si = controller_->layers[size_t(li)].FindState(state);
  // NaN is kKeepTime, the default argument, and needs isnan because it never compares equal. An
  // explicit 0 therefore restarts a playing state, while the default leaves it alone. During a
  // blend this shortcut does not apply and the state starts from 0.
  if (std::isnan(normalizedTime) && !L.inTransition && L.cur.state == si) return true;
  float n = std::isnan(normalizedTime) ? 0.0f : normalizedTime;
  // Normalized time becomes seconds: 0.25 of a 2 s state starts at 0.5 s.
  L.cur = {si, double(n) * L.states[size_t(si)].length};
  L.inTransition = false;
  L.next = {};
  return true;
}

bool Animator::CrossFade(std::string_view state, float seconds, int layer, float normalizedTime) {
  int li = ResolveLayer(state, layer, "CrossFade");
  if (li < 0) return false;
  LayerRt& L = layers_[size_t(li)];
  int si = controller_->layers[size_t(li)].FindState(state);
  // Without a time, repeating the same call every frame must not restart a blend that is already
  // heading there.
  if (std::isnan(normalizedTime)) {
    if (!L.inTransition && L.cur.state == si) return true;
    if (L.inTransition && L.next.state == si) return true;
  }
  float n = std::isnan(normalizedTime) ? 0.0f : normalizedTime;
  // Negative or non-finite durations become 0, which Begin treats as a cut.
  Begin(li, si, std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f, double(n) * L.states[size_t(si)].length);
  return true;
}

// Common entry for CrossFade and fired transitions. Only two states can play on a layer, so a
// running blend is reduced to one state before a new one starts. startTime is in seconds.
void Animator::Begin(int layer, int to, float blend, double startTime) {
  LayerRt& L = layers_[size_t(layer)];
  if (blend <= 0) {
    L.cur = {to, startTime};
    L.inTransition = false;
    L.next = {};
    return;
  }
  // With a 0.4 s blend, an interruption at 0.1 s keeps the old state and one at 0.3 s keeps the
  // new one; exactly half goes to the new one.
  if (L.inTransition) {
    // Interrupted: carry on from whichever of the two showed more.
    if (L.blendElapsed >= 0.5f * L.blendDuration) L.cur = L.next;
    L.inTransition = false;
    L.next = {};
  }
  // After an interruption the target may be the very state that was kept; it then plays on from
  // its own time without a blend.
  if (to == L.cur.state) return;
  L.next = {to, startTime};
  L.inTransition = true;
  L.blendDuration = blend;
  L.blendElapsed = 0;
}

// All conditions must pass, then the exit time if there is one (negative means none). Reads
// parameters without consuming triggers; Advance does that once the transition is chosen.
bool Animator::Holds(const TransitionDef& t, const LayerRt& L, double from, double to) const {
  for (const Condition& c : t.conditions) {
    const Value& v = values_[size_t(c.param)];
    bool isInt = controller_->params[size_t(c.param)].type == ParamType::Int;
    float x = isInt ? float(v.i) : v.f;
    bool ok = false;
    switch (c.op) {
      case CondOp::IsTrue:
        ok = v.b;
        break;
      case CondOp::IsFalse:
        ok = !v.b;
        break;
      case CondOp::Greater:
        ok = x > c.value;
        break;
      case CondOp::Less:
        ok = x < c.value;
        break;
      case CondOp::Equal:
        // Ints compare as ints against the rounded threshold (2.5 becomes 3), whereas Greater and
        // Less compare as floats.
        ok = isInt ? v.i == int(std::lround(c.value)) : x == c.value;
        break;
      case CondOp::NotEqual:
        ok = isInt ? v.i != int(std::lround(c.value)) : x != c.value;
        break;
    }
    if (!ok) return false;
  }
  if (t.exitTime >= 0) {
    WrapMode w = L.states[size_t(L.cur.state)].wrap;
    bool repeats = w == WrapMode::Loop || w == WrapMode::PingPong;
    // With exit time 0.9, a step from 1.85 to 1.95 passes, since the floors go from 0 to 1; a step
    // from 1.95 to 2.05 does not. An exit time of 1 or more is a plain threshold even for a
    // repeating state, so it keeps holding once reached.
    if (repeats && t.exitTime < 1) {
      // A repeating state passes the exit time once per cycle.
      if (!(std::floor(to - t.exitTime) > std::floor(from - t.exitTime))) return false;
    } else if (to < t.exitTime) {
      return false;
    }
  }
  return true;
}

// dt already includes the animator's speed; the state's own speed is applied here. Time is left
// unwrapped, since exit times and event collection need the whole span.
void Animator::StepPlaying(const LayerDef& def, LayerRt& L, Playing& p, double dt, bool fire) {
  const StateRt& st = L.states[size_t(p.state)];
  double from = p.time, to = from + dt * double(def.states[size_t(p.state)].speed);
  if (fire && st.clip && from != to) {
    scratch_.clear();
    st.clip->CollectEvents(from, to, st.wrap, scratch_);
    for (const ClipEvent* e : scratch_) events_.push_back({st.clip->name, e->operation, e->arg, e->time});
  }
  p.time = to;
}

const Pose& Animator::Advance(float dt, bool evaluate) {
  if (!std::isfinite(dt) || dt < 0) {
    LogOnce("anim.animator.dt", "Animator: ignoring a step of ", dt, " s");
    dt = 0;
  }
  // events() therefore covers just the latest step.
  events_.clear();
  const Controller& c = *controller_;
  for (int li = 0; li < layerCount(); ++li) {
    const LayerDef& def = c.layers[size_t(li)];
    LayerRt& L = layers_[size_t(li)];
    double step = double(dt) * speed;
    // Transitions look at this step of the current state, so an exit time passed during it counts with
    // the parameters as they are now.
    const StateRt& curSt = L.states[size_t(L.cur.state)];
    double from = L.cur.time / curSt.length;
    double to = from + step * def.states[size_t(L.cur.state)].speed / curSt.length;
    for (const TransitionDef& t : def.transitions) {
      // During a blend, transitions tied to a source state wait; those with a negative from may
      // interrupt it.
      if (t.from >= 0 && (L.inTransition || t.from != L.cur.state)) continue;
      // Keeps a from-anywhere transition from starting again each step while its conditions still
      // hold.
      if (t.from < 0 && t.to == (L.inTransition ? L.next.state : L.cur.state)) continue;
      if (!Holds(t, L, from, to)) continue;
      // Triggers are used up only by a transition that fires, and at once, so a later layer
      // testing the same trigger in this step no longer sees it.
      for (const Condition& cond : t.conditions)
        if (c.params[size_t(cond.param)].type == ParamType::Trigger) values_[size_t(cond.param)].b = false;
      Begin(li, t.to, t.blend, 0);
      // List order is priority: the first match wins, one per layer per step.
      break;
    }
    // A layer at weight 0 keeps its states and blends moving but fires no events.
    bool fire = L.weight > 0;
    StepPlaying(def, L, L.cur, step, fire);
    if (L.inTransition) StepPlaying(def, L, L.next, step, fire);
    if (L.inTransition) {
      // Blends run on unscaled dt, unlike playback. The step that starts one already counts: a 0.5
      // s blend at dt 0.25 is half done after its first Advance and finished after the second.
      L.blendElapsed += dt;
      if (L.blendElapsed >= L.blendDuration) {
        L.cur = L.next;
        L.next = {};
        L.inTransition = false;
      }
    }
  }

  if (evaluate) {
    inputs_.clear();
    mixLayers_.clear();
    inputs_.reserve(layers_.size() * 2);  // never grows past this, so layer spans may point into it
    // Layers reach the mixer in reverse, the last one first.
    for (int li = layerCount() - 1; li >= 0; --li) {
      const LayerRt& L = layers_[size_t(li)];
      const LayerDef& def = c.layers[size_t(li)];
      size_t start = inputs_.size();
      float t = L.inTransition && L.blendDuration > 0 ? std::clamp(L.blendElapsed / L.blendDuration, 0.0f, 1.0f) : 0.0f;
      auto add = [&](const Playing& p, float w) {
        const StateRt& st = L.states[size_t(p.state)];
        // A state without a clip adds no input, and the other side keeps its weight: a quarter of
        // the way out of an empty state, the sole input has weight 0.25.
        if (st.clip && w > 0) inputs_.push_back({st.clip.get(), st.clip->LocalTime(p.time, st.wrap), st.wrap, w, def.mask});
      };
      add(L.cur, L.inTransition ? 1 - t : 1);
      if (L.inTransition) add(L.next, t);
      if (inputs_.size() > start) mixLayers_.push_back({L.weight, inputs_.data() + start, int(inputs_.size() - start)});
    }
    mixer_.Mix(*skeleton_, mixLayers_.data(), int(mixLayers_.size()), pose_);
  }

  if (handler_ && !events_.empty()) {
    // Handlers run last, on a copy, because one that calls Advance would clear events_ during the
    // loop.
    std::vector<FiredEvent> fired = events_;
    for (const FiredEvent& e : fired) handler_(e);
  }
  return pose_;
}

}  // namespace vz::anim
