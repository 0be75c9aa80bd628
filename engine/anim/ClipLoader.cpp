// Clip text parser: header lines, pose blocks (with copy and mirror), events.
#include "engine/anim/ClipLoader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "engine/core/Log.h"

namespace vz::anim {

namespace {

// One pose block as read. Angles stay in degrees until Build, since mirroring works by negating
// single angles. The map holds one rotation per joint, so a later line for the same joint replaces
// the earlier one.
struct PoseDraft {
  float time = 0;
  Interp interp = Interp::Smooth;
  std::map<int, Vec3> euler;  // joint -> degrees
  std::optional<Vec3> root;
};

// Leaves out untouched on an unknown word, so Pose can also use it to test whether an option is an
// interpolation keyword.
bool ParseInterp(const std::string& s, Interp& out) {
  if (s == "smooth") out = Interp::Smooth;
  else if (s == "linear") out = Interp::Linear;
  else if (s == "step") out = Interp::Step;
  else return false;
  return true;
}

// Leaves out untouched on an unknown word; matching is case-sensitive.
bool ParseWrap(const std::string& s, WrapMode& out) {
  if (s == "once") out = WrapMode::Once;
  else if (s == "loop") out = WrapMode::Loop;
  else if (s == "pingpong") out = WrapMode::PingPong;
  else if (s == "clampforever") out = WrapMode::ClampForever;
  else return false;
  return true;
}

// The joint on the other side: "Hand.L" <-> "Hand.R"; centre joints map to themselves.
int MirrorJoint(const Skeleton& sk, int j) {
  // For "Hand.L" the next-to-last character is the dot, so the last letter is swapped and "Hand.R"
  // looked up. If the skeleton has no such joint, the joint maps to itself.
  const std::string& n = sk.joint(j).name;
  if (n.size() > 2 && n[n.size() - 2] == '.' && (n.back() == 'L' || n.back() == 'R')) {
    std::string other = n.substr(0, n.size() - 1) + (n.back() == 'L' ? 'R' : 'L');
    int o = sk.Find(other);
    if (o >= 0) return o;
  }
  return j;
}

// Parses one text and is then spent, as clip, poses and flags are never reset. Run feeds each line
// to Line, which fills the clip's header and events directly but gathers poses as drafts; Build
// turns those into tracks once all checks have passed. The skeleton is held by reference and must
// outlive the parser.
class ClipParser {
 public:
  ClipParser(std::string_view source, const Skeleton& sk) : source_(source), sk_(sk) {}

  Loaded<Clip> Run(std::string_view text) {
    std::vector<text::Line> lines;
    std::string err;
    if (!text::Split(text, source_, lines, err)) return Fail(err);
    // The first bad line ends the parse; its message was stored in error_ by Err.
    for (const text::Line& l : lines) {
      line_ = l.number;
      if (!Line(l.words)) return Fail(error_);
    }
    line_ = lines.empty() ? 1 : lines.back().number;
    if (!seenName_) return Fail(Here("expected 'clip <name>' (the file is empty)"));
    if (poses_.empty()) return Fail(Here("expected at least one 'pose <time>' block"));
    // Pose times strictly increase, so the last pose is the latest. Events may come in any order
    // and are all looked at: poses up to 0.8 and an event at 1.0 give a length of 1.0 when none is
    // stated.
    float last = poses_.back().time;
    for (auto& e : clip_->events) last = std::max(last, e.time);
    if (!haveLength_) {
      clip_->length = last;
      if (!(clip_->length > 0)) return Fail(Here("expected 'length <seconds>' (the poses end at time 0)"));
    }
    // An event may stand before the 'length' line, where Event could not check it yet. Its offset
    // in the vector finds its source line, which works only before Build, because Finish sorts the
    // events but not eventLine_.
    for (auto& e : clip_->events)
      if (e.time > clip_->length)
        return Fail(text::At(source_, eventLine_[&e - clip_->events.data()],
                             "event time " + Num(e.time) + " is past the clip's length " + Num(clip_->length)));
    for (size_t i = 0; i < poses_.size(); ++i)
      if (poses_[i].time > clip_->length + 1e-5f)
        return Fail(text::At(source_, poseLine_[i],
                             "pose time " + Num(poses_[i].time) + " is past the clip's length " + Num(clip_->length)));
    Build();
    return {clip_, {}};
  }

 private:
  Loaded<Clip> Fail(std::string e) { return {nullptr, std::move(e)}; }
  std::string Here(std::string_view m) const { return text::At(source_, line_, m); }
  // Trims the six decimals of to_string for messages: 0.500000 becomes "0.5" and 2.000000 becomes
  // "2".
  static std::string Num(float v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  // Always returns false, so a parsing step can record its error and fail in one return statement.
  bool Err(std::string m) {
    error_ = Here(m);
    return false;
  }
  // A missing word, a quoted one and one that is not a number all fail, with `what` naming the
  // expected value in the message.
  bool Number(const std::vector<text::Word>& w, size_t i, const char* what, float& out) {
    if (i >= w.size()) return Err(std::string("expected ") + what);
    if (w[i].quoted || !text::ToFloat(w[i].text, out))
      return Err(std::string("expected ") + what + " (a number), got '" + w[i].text + "'");
    return true;
  }
  // Reads exactly three numbers starting at word i. Evaluation stops at the first bad one, so the
  // error names that component.
  bool Vector(const std::vector<text::Word>& w, size_t i, const char* what, Vec3& out) {
    std::string x = std::string(what) + " x", y = std::string(what) + " y", z = std::string(what) + " z";
    if (!Number(w, i, x.c_str(), out.x) || !Number(w, i + 1, y.c_str(), out.y) || !Number(w, i + 2, z.c_str(), out.z))
      return false;
    return NoMore(w, i + 3);
  }
  bool NoMore(const std::vector<text::Word>& w, size_t i) {
    if (i < w.size()) return Err("unexpected '" + w[i].text + "' at the end of the line");
    return true;
  }

  bool Line(const std::vector<text::Word>& w) {
    // Needs at least one word on the line.
    const std::string& key = w[0].text;
    if (!seenName_) {
      if (key != "clip" || w[0].quoted) return Err("expected 'clip <name>' first, got '" + key + "'");
      if (w.size() < 2 || w[1].text.empty()) return Err("expected a clip name after 'clip'");
      clip_->name = w[1].text;
      seenName_ = true;
      return NoMore(w, 2);
    }
    if (w[0].quoted) return Err("expected a keyword or joint name, got quoted text");
    if (key == "clip") return Err("a file holds one clip ('clip' given twice)");
    if (key == "length") {
      // Pose checks its time against the length as it reads, so a stated length has to be known
      // before any pose.
      if (!poses_.empty()) return Err("expected 'length' before the first pose");
      float v = 0;
      if (!Number(w, 1, "the length in seconds", v)) return false;
      // Written as a negation so that NaN is refused as well.
      if (!(v > 0)) return Err("expected a length above 0, got " + w[1].text);
      clip_->length = v;
      haveLength_ = true;
      return NoMore(w, 2);
    }
    if (key == "wrap") {
      if (w.size() < 2 || !ParseWrap(w[1].text, clip_->wrap))
        return Err("expected a wrap mode: once, loop, pingpong or clampforever");
      return NoMore(w, 2);
    }
    if (key == "interp") {
      // Changes the default only for poses that follow, because Pose copies it when a block
      // starts.
      if (w.size() < 2 || !ParseInterp(w[1].text, interp_)) return Err("expected smooth, linear or step after 'interp'");
      return NoMore(w, 2);
    }
    if (key == "pose") return Pose(w);
    if (key == "event") return Event(w);
    if (key == "root") {
      if (poses_.empty()) return Err("expected 'pose <time>' before a root line");
      Vec3 v;
      if (!Vector(w, 1, "root offset", v)) return false;
      poses_.back().root = v;
      return true;
    }
    // Keywords are tested first, so a joint sharing a keyword's name could not be addressed here.
    int j = sk_.Find(key);
    if (j < 0)
      return Err("unknown joint or keyword '" + key +
                 "' (expected a joint such as Hips or UpperArm.L, or one of clip, length, wrap, interp, pose, root, "
                 "event)");
    if (poses_.empty()) return Err("expected 'pose <time>' before the joint line '" + key + "'");
    Vec3 v;
    if (!Vector(w, 1, "rotation", v)) return false;
    // Overwrites any value that copy or mirror put there, so a pose can start from an earlier one
    // and change single joints.
    poses_.back().euler[j] = v;
    return true;
  }

  bool Pose(const std::vector<text::Word>& w) {
    // The draft is built apart from poses_, so src below keeps pointing at a valid element until
    // the push_back at the end.
    PoseDraft p;
    p.interp = interp_;
    if (!Number(w, 1, "the pose time in seconds", p.time)) return false;
    if (p.time < 0) return Err("expected a pose time of 0 or more, got " + w[1].text);
    // The small tolerance lets a time that differs from the length only by rounding pass.
    if (haveLength_ && p.time > clip_->length + 1e-5f)
      return Err("pose time " + w[1].text + " is past the clip's length " + Num(clip_->length));
    // Strictly increasing times mean no two keys of a track share a time, and Build gets them
    // already in order.
    if (!poses_.empty() && p.time <= poses_.back().time)
      return Err("pose times must increase (" + w[1].text + " after " + Num(poses_.back().time) + ")");
    size_t i = 2;
    while (i < w.size()) {
      const std::string& opt = w[i].text;
      Interp in;
      // With UpperArm.L at (10, 20, 30) in the pose at 0.5, "mirror 0.5" gives UpperArm.R (10,
      // -20, -30). The source pose is matched within 0.0001 seconds, and the last match wins.
      if (opt == "copy" || opt == "mirror") {
        float t = 0;
        if (!Number(w, i + 1, "the time of an earlier pose", t)) return false;
        const PoseDraft* src = nullptr;
        for (const PoseDraft& q : poses_)
          if (std::fabs(q.time - t) < 1e-4f) src = &q;
        if (!src) return Err("no earlier pose at time " + w[i + 1].text + " to " + opt);
        if (opt == "copy") {
          // Copy replaces everything gathered so far, whereas mirror writes joint by joint over
          // it. Neither takes the source pose's interpolation.
          p.euler = src->euler;
          p.root = src->root;
        } else {
          // Mirroring in the body's left-right plane: swap sides, keep pitch, negate yaw and roll.
          for (auto& [j, e] : src->euler) p.euler[MirrorJoint(sk_, j)] = Vec3(e.x, -e.y, -e.z);
          // Only the sideways offset flips: (0.1, 0.9, 0) becomes (-0.1, 0.9, 0).
          if (src->root) p.root = Vec3(-src->root->x, src->root->y, src->root->z);
        }
        i += 2;
      } else if (ParseInterp(opt, in)) {
        p.interp = in;
        ++i;
      } else {
        return Err("unexpected '" + opt +
                   "' after the pose time (expected copy <time>, mirror <time>, smooth, linear "
                   "or step)");
      }
    }
    // poses_ and poseLine_ must grow together, since Run finds a pose's source line by its index.
    poses_.push_back(std::move(p));
    poseLine_.push_back(line_);
    return true;
  }

  bool Event(const std::vector<text::Word>& w) {
    ClipEvent e;
    if (!Number(w, 1, "the event time in seconds", e.time)) return false;
    if (e.time < 0) return Err("expected an event time of 0 or more, got " + w[1].text);
    if (haveLength_ && e.time > clip_->length + 1e-5f)
      return Err("event time " + w[1].text + " is past the clip's length " + Num(clip_->length));
    // The operation must be a bare word; quotes are accepted only for the argument.
    if (w.size() < 3 || w[2].quoted || w[2].text.empty()) return Err("expected an operation name after the event time");
    e.operation = w[2].text;
    if (w.size() > 3) {
      const text::Word& a = w[3];
      int iv = 0;
      float fv = 0;
      // Quoting forces a string, so a quoted 5 is passed as text. Bare words are tried as Int,
      // then Float, and fall back to String.
      if (a.quoted) {
        e.arg.kind = EventArg::Kind::String;
        e.arg.text = a.text;
      } else if (!text::LooksLikeFloat(a.text) && text::ToInt(a.text, iv)) {
        e.arg.kind = EventArg::Kind::Int;
        e.arg.integer = iv;
        // An integer also fills the float and text fields, but kind decides which one SendEvent
        // passes on.
        e.arg.number = float(iv);
        e.arg.text = a.text;
      } else if (text::ToFloat(a.text, fv)) {
        e.arg.kind = EventArg::Kind::Float;
        e.arg.number = fv;
        e.arg.text = a.text;
      } else {
        e.arg.kind = EventArg::Kind::String;
        e.arg.text = a.text;
      }
      if (!NoMore(w, 4)) return false;
    }
    clip_->events.push_back(std::move(e));
    // Kept in step with clip_->events for the late length check in Run.
    eventLine_.push_back(line_);
    return true;
  }

  // Regroups the drafts from per pose to per joint. A joint gets keys only at poses that mention
  // it: with Hips given at 0 and 1 but not at 0.5, its track has two keys and interpolates
  // straight across the middle pose.
  void Build() {
    std::map<int, JointTrack> tracks;
    for (const PoseDraft& p : poses_) {
      for (auto& [j, e] : p.euler) {
        JointTrack& tr = tracks[j];
        tr.joint = j;
        tr.keys.push_back({p.time, ClipEuler(e), p.interp});
      }
      // Poses without a root line add no root key; if none has one, the clip leaves the root
      // offset alone.
      if (p.root) clip_->rootKeys.push_back({p.time, *p.root, p.interp});
    }
    for (auto& [j, tr] : tracks) clip_->tracks.push_back(std::move(tr));
    // Must come after all tracks are in place, because it computes the slopes and the joint mask
    // from them.
    clip_->Finish();
  }

  std::string source_;
  const Skeleton& sk_;
  std::shared_ptr<Clip> clip_ = std::make_shared<Clip>();
  std::vector<PoseDraft> poses_;
  // Source line of each pose and event, by index, for errors found only after the last line.
  std::vector<int> poseLine_, eventLine_;
  Interp interp_ = Interp::Smooth;
  bool seenName_ = false, haveLength_ = false;
  int line_ = 0;
  std::string error_;
};

}  // namespace

// The source is used only as a label in error messages.
Loaded<Clip> ParseClip(std::string_view text, std::string_view source, const Skeleton& skeleton) {
  return ClipParser(source, skeleton).Run(text);
}

// A file that cannot be read gives an empty result with the reader's error, just as a parse
// failure does.
Loaded<Clip> LoadClipFile(const std::string& path, const Skeleton& skeleton) {
  std::string body, err;
  if (!text::ReadFile(path, body, err)) return {nullptr, err};
  return ParseClip(body, path, skeleton);
}

// A clip of the same name is replaced; whoever still holds the old shared pointer keeps that clip
// alive. Null is ignored.
void ClipLibrary::Add(std::shared_ptr<const Clip> clip) {
  if (!clip) return;
  std::string name = clip->name;
  clips_[name] = std::move(clip);
}

std::shared_ptr<const Clip> ClipLibrary::Find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

// Returns how many files loaded, which can exceed the number of names gained when clips share a
// name. Subdirectories are not searched.
int ClipLibrary::LoadDirectory(const std::string& dir, const Skeleton& skeleton) {
  namespace fs = std::filesystem;
  // The error_code overloads report a missing or unreadable directory through ec instead of
  // throwing.
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".clip") files.push_back(it->path());
  if (ec) {
    LogError("Clips: cannot list ", dir, ": ", ec.message());
    return 0;
  }
  // Directory order is unspecified. Sorting makes the outcome repeatable when two files hold the
  // same clip name: the later path wins.
  std::sort(files.begin(), files.end());
  int n = 0;
  for (const fs::path& f : files) {
    Loaded<Clip> c = LoadClipFile(f.string(), skeleton);
    // One bad file is logged and skipped, so the rest still load.
    if (!c) {
      LogError(c.error);
      continue;
    }
    // Has to look before Add, which would overwrite the earlier entry.
    if (Find(c.value->name)) LogWarning("Clips: '", c.value->name, "' in ", f.string(), " replaces an earlier clip");
    Add(c.value);
    ++n;
  }
  return n;
}

// Returns copies of the names, so the list stays usable while the library changes.
std::vector<std::string> ClipLibrary::Names() const {
  std::vector<std::string> out;
  for (auto& [n, c] : clips_) out.push_back(n);
  return out;
}

}  // namespace vz::anim
