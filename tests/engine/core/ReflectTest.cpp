// Field codecs: reading content values with useful errors, and walking lists and records.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/reflect/Links.h"
#include "engine/reflect/Reflect.h"

namespace vz::test {
namespace {

// The values 0 and 3 leave a gap, so a codec that took the place in the name table for the value
// would read Fly wrongly.
enum class Mode { Walk, Fly = 3 };
VZ_ENUM(Mode, {{"Walk", Mode::Walk}, {"Fly", Mode::Fly}});

// A plain aggregate, which lets the tests write a list of records as {{"Thug", 2}, {"Boss", 1}}.
struct Kill {
  std::string name;
  int count = 0;
};
VZ_REFLECT(Kill) {
  VZ_FIELD(name);
  VZ_FIELD(count);
}

// Carries a field for each kind of value the cases below read, from plain numbers to a list of
// records and an object handle.
class Fields : public Component {
 public:
  float speed = 1;
  bool on = false;
  int n = 0;
  std::string text;
  Vec3 v{0};
  Color c;
  Mode mode = Mode::Walk;
  std::vector<Kill> kills;
  Ref<GameObject> target;
};
VZ_REFLECT(Fields) {
  VZ_FIELD(speed);
  VZ_FIELD(on);
  VZ_FIELD(n);
  VZ_FIELD(text);
  VZ_FIELD(v);
  VZ_FIELD(c);
  VZ_FIELD(mode);
  VZ_FIELD(kills);
  VZ_FIELD(target);
}

// Looks an object up at once in the current World, so a World must exist. An unknown name becomes
// an error text. The reference has to be a string, as the library's get throws on another kind.
struct NowContext : ReadContext {
  void ResolveObject(const Json& ref, std::function<std::string(GameObject*)> assign) override {
    GameObject* g = World::Current()->FindAny(ref.get<std::string>());
    err = g ? assign(g) : "no object " + ref.get<std::string>();
  }
  // ResolveObject returns nothing, so its error is left here for Set to pick up.
  std::string err;
};

struct ReflectTest : ::testing::Test {
  void SetUp() override { logsink::SetStderr(false); }
  World world;
  // Returns an empty string when the value was taken. A fault found by the codec itself comes
  // first; otherwise the one from resolving an object is returned.
  std::string Set(Component* c, const char* field, const Json& j) {
    const FieldInfo* f = c->type().FindField(field);
    if (!f) return "no field";
    NowContext ctx;
    std::string e = f->codec->Read(f->access(c), j, ctx);
    return e.empty() ? ctx.err : e;
  }
};

TEST_F(ReflectTest, ReadsEveryKindAndRefusesWrongOnes) {
  GameObject* go = GameObject::Create("a");
  GameObject::Create("Hero");
  auto* f = go->AddComponent<Fields>();
  struct Case {
    const char* field;
    Json good;
    Json bad;
  };
  std::vector<Case> cases = {
      {"speed", 2.5, "fast"},
      {"on", true, 1},
      {"n", 3, 3.5},
      {"text", "hi", 5},
      {"v", Json::array({1, 2, 3}), Json::array({1, 2})},
      {"c", "#FF8000", "orange"},
      {"mode", "Fly", "Swim"},
      {"kills", Json::parse(R"([{"name":"Thug","count":2}])"), Json::parse(R"([{"nam":"x"}])")},
      {"target", "Hero", 7},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Set(f, c.field, c.good), "") << c.field;
    EXPECT_NE(Set(f, c.field, c.bad), "") << c.field << " accepted " << c.bad.dump();
  }
  // The bad value was tried after the good one, so these checks also show that a refused value
  // leaves the field as it was.
  EXPECT_FLOAT_EQ(f->speed, 2.5f);
  EXPECT_EQ(f->mode, Mode::Fly);
  ASSERT_EQ(f->kills.size(), 1u);
  EXPECT_EQ(f->kills[0].count, 2);
  EXPECT_EQ(f->target->name, "Hero");
  // The green part 80 is hexadecimal for 128, which is stored as 128 / 255, about 0.5.
  EXPECT_NEAR(f->c.g, 128 / 255.0f, 1e-3);
  EXPECT_EQ(Set(f, "speed", "fast"), "expected a number, got \"fast\"");
}

TEST_F(ReflectTest, WritesBackAndWalksIntoListsAndRecords) {
  auto* f = GameObject::Create("a")->AddComponent<Fields>();
  f->kills = {{"Thug", 2}, {"Boss", 1}};
  const FieldInfo* fi = f->type().FindField("kills");
  // From here on the codecs work on untyped pointers: access gives the address of the list, and
  // Element and Member step inward, handing back the codec that fits the new address.
  void* list = fi->access(f);
  EXPECT_EQ(fi->codec->Length(list), 2);
  const Codec* ec = nullptr;
  void* second = fi->codec->Element(list, 1, ec);
  ASSERT_TRUE(second);
  const Codec* mc = nullptr;
  void* count = ec->Member(second, "count", mc);
  ASSERT_TRUE(count);
  EXPECT_EQ(mc->Write(count), Json(1));
  // Index 2 is one past the two records and must give null, not an address beyond the list.
  EXPECT_EQ(fi->codec->Element(list, 2, ec), nullptr);
  EXPECT_EQ(f->type().FindField("mode")->codec->Write(&f->mode), Json("Walk"));
}

// Hit adds 1 and Push adds the x of its argument, so the total in hits tells which calls got
// through.
class Linked : public Component {
 public:
  static inline int level = 1;
  int hits = 0;
  bool armed = false;
  Ref<GameObject> master;
  void Hit() { ++hits; }
  void Push(Vec3 d) { hits += int(d.x); }
};
VZ_REFLECT(Linked) {
  VZ_FIELD(hits);
  VZ_FIELD(armed);
  VZ_FIELD(master);
  t.Static("level", &Linked::level);
  t.Op("Hit", &Linked::Hit);
  t.Op("Push", &Linked::Push);
}

// Calls and fields by name: a miss is skipped and logged once, never a crash.
TEST_F(ReflectTest, LinksCallAndReachFieldsByNameAndSkipMisses) {
  // The number of captured lines is compared further down, so lines from before must not count.
  logsink::ClearCapture();
  GameObject* go = GameObject::Create("hero");
  GameObject* boss = GameObject::Create("boss");
  auto* l = go->AddComponent<Linked>();

  EXPECT_EQ(links::On(go, "Linked"), l);
  EXPECT_EQ(links::InScene("Linked"), l);
  EXPECT_EQ(links::WithOp(go, "Push"), l);
  EXPECT_TRUE(links::CallOn(go, "Linked", "Hit"));
  EXPECT_TRUE(links::Call(l, "Push", Arg::Vector(Vec3(3, 0, 0))));
  // Hit gave 1 and Push with x = 3 gave 3.
  EXPECT_EQ(l->hits, 4);

  // Three ways to miss: an unknown operation, a known one with the wrong kind of argument, and no
  // component at all. In the last case the name passed to Call is what the log line shows.
  struct Miss {
    Component* c;
    const char* op;
    Arg arg;
    const char* logged;
  } misses[] = {
      {l, "Fly", {}, "Linked has no operation Fly"},
      {l, "Push", Arg::String("far"), "Linked has no operation Push"},
      {nullptr, "Hit", {}, "No Tranformation found: Hit skipped"},
  };
  for (const Miss& m : misses) {
    EXPECT_FALSE(links::Call(m.c, m.op, m.arg, "Tranformation")) << m.op;
    // The repeat is deliberate: six calls in all must leave three lines in the log.
    EXPECT_FALSE(links::Call(m.c, m.op, m.arg, "Tranformation")) << m.op;
    EXPECT_TRUE(logsink::Contains(m.logged)) << m.logged;
  }
  EXPECT_EQ(l->hits, 4);
  EXPECT_EQ(logsink::Captured().size(), 3u) << "each miss is logged once";
  // Comes after the lines were counted, so whatever this miss logs does not disturb the count.
  EXPECT_FALSE(links::CallOn(boss, "Linked", "Hit"));

  // The result points into the component itself, so writing through it changes the field. Null
  // stands for a missing name or a field of another kind, so test it before use.
  ASSERT_NE(links::BoolField(l, "armed"), nullptr);
  *links::BoolField(l, "armed") = true;
  EXPECT_TRUE(l->armed);
  EXPECT_EQ(links::BoolField(l, "hits"), nullptr) << "a field of another kind is no bool";
  EXPECT_EQ(links::IntField(l, "hits"), &l->hits);
  EXPECT_TRUE(links::SetObjectField(l, "master", boss));
  EXPECT_EQ(links::ObjectField(l, "master"), boss);
  EXPECT_FALSE(links::SetObjectField(l, "hits", boss));
  // Class-wide fields are reached by type name alone, with no object needed.
  EXPECT_EQ(links::StaticInt("Linked", "level"), &Linked::level);
  EXPECT_EQ(links::StaticBool("Linked", "level"), nullptr);
  EXPECT_EQ(links::StaticInt("NoSuchType", "level"), nullptr);
}

}  // namespace
}  // namespace vz::test
