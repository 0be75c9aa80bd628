// The scene loader: refused content, forward references, includes, template instances, the round trip.
#include <cmath>

#include "app/GameSettings.h"
#include "tests/engine/content/ContentFixture.h"

namespace vz::test {
namespace {

// Started as the game starts: with its scene list and layer names.
[[maybe_unused]] const bool kGameSettings = (app::ApplyGameSettings(), true);

using content::LoadResult;
using content::LoadSceneText;

// Gives scene text to the loader and checks either the world it builds or the error lines it
// returns. A test first writes the include and template files its scene names, then loads.
// googletest makes a new fixture, and so a new World, for each test; loads within one test share
// that World, so a second load meets whatever the first left there.
struct LoaderTest : ContentTest {
  World world;
  // The text needs no file of its own: the label stands in for a file name at the head of its
  // error lines.
  LoadResult Load(const std::string& text, const std::string& label = "Main.json") { return LoadSceneText(world, text, label); }
};

// ---- refused content ----

struct BadCase {
  const char* what;
  const char* scene;
  const char* error;  // the start of the first error line
};

TEST_F(LoaderTest, EveryKindOfBadContentIsRefusedWithWhereAndWhatAndNothingIsLoaded) {
  Write("scenes/Part.json", R"({"objects": [{"name": "P", "components": [{"type": "Mover", "fields": {"hp": true}}]}]})");
  Write("scenes/Ok.json", R"({"objects": [{"name": "O"}]})");
  Write("scenes/Loop.json", R"({"include": ["Loop2.json"]})");
  Write("scenes/Loop2.json", R"({"include": ["Loop.json"]})");
  Write("templates/BadT.json", R"({"components": [{"type": "Mover", "fields": {"speed": [1]}}]})");
  // Outer needs Inner as a child and Inner needs Outer, so building either would not end. The
  // refusal comes in Inner.json, where Outer is asked for a second time, and prints the whole
  // chain.
  Write("templates/Outer.json", R"({"children": [{"template": "Inner"}]})");
  Write("templates/Inner.json", R"({"children": [{"template": "Outer"}]})");
  Write("templates/Broken.json", "{\n  \"name\": \"x\",\n}");
  // Indexes in paths such as objects[1] count from 0, while line and column of malformed JSON
  // count from 1. In the "malformed JSON" case the stray comma is the 17th character of its line
  // and the brace after it the 18th, so column 18 is expected.
  const BadCase cases[] = {
      {"wrong value type",
       R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Mover", "fields": {"speed": "fast"}}]}]})",
       "Main.json: objects[1].components[0].fields.speed: expected a number, got \"fast\""},
      {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Mover2"}]}]})",
       "Main.json: objects[0].components[0].type: unknown component type \"Mover2\" (did you mean \"Mover\"?)"},
      {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"sped": 2}}]}]})",
       "Main.json: objects[0].components[0].fields.sped: Mover has no field \"sped\" (did you mean \"speed\"?)"},
      {"field inside a list of records",
       R"({"objects": [{"components": [{"type": "Mover", "fields": {"kills": [{"name": "T"}, {"nam": "x"}]}}]}]})",
       "Main.json: objects[0].components[0].fields.kills[1].nam: Kill has no field \"nam\""},
      {"enum name", R"({"objects": [{"components": [{"type": "Mover", "fields": {"gait": "Fly"}}]}]})",
       "Main.json: objects[0].components[0].fields.gait: expected one of \"Walk\", \"Run\", got \"Fly\""},
      {"unresolved reference",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"target": "Nobody"}}]}]})",
       "Main.json: objects[0].components[0].fields.target: no object \"Nobody\" in the scene"},
      {"ambiguous name",
       R"({"objects": [{"name": "A"}, {"name": "A"}, {"components": [{"type": "Mover", "fields": {"target": "A"}}]}]})",
       "Main.json: objects[2].components[0].fields.target: 2 objects are named \"A\"; give a path"},
      {"component reference to an object without it",
       R"({"objects": [{"name": "A"}, {"components": [{"type": "Mover", "fields": {"peer": "A"}}]}]})",
       "Main.json: objects[1].components[0].fields.peer: object \"A\" has no Mover"},
      {"bad path",
       R"({"objects": [{"name": "A", "children": [{"name": "B"}]}, {"components": [{"type": "Mover", "fields": {"target": "A/C"}}]}]})",
       "Main.json: objects[1].components[0].fields.target: no child \"C\" under \"A\""},
      {"unknown layer", R"({"objects": [{"name": "A", "layer": "Bulding"}]})",
       "Main.json: objects[0].layer: unknown layer \"Bulding\" (did you mean \"Building\"?)"},
      {"unknown key", R"({"objects": [{"name": "A", "compnents": []}]})",
       "Main.json: objects[0].compnents: unknown key in an object (did you mean \"components\"?)"},
      {"transform value", R"({"objects": [{"children": [{"transform": {"position": [1, 2]}}]}]})",
       "Main.json: objects[0].children[0].transform.position: expected an array of 3 numbers, got an array of 2"},
      {"missing include", R"({"include": ["Nope.json"], "objects": [{"name": "A"}]})",
       "Main.json: include[0]: no scene file \"Nope.json\""},
      {"error in an included file", R"({"include": ["Part.json"], "objects": [{"name": "A"}]})",
       "Part.json: objects[0].components[0].fields.hp: expected an integer, got true"},
      {"a part included twice", R"({"include": ["Ok.json", "Ok.json"]})",
       "Main.json: include[1]: \"Ok.json\" is already included (by Main.json: include[0])"},
      {"include cycle", R"({"include": ["Loop.json"]})", "Loop2.json: include[0]: the scene includes itself"},
      {"missing template", R"({"objects": [{"name": "A"}, {"template": "Ghost"}]})",
       "Main.json: objects[1].template: no template \"Ghost\" (looked for templates/Ghost.json"},
      {"error inside a template", R"({"objects": [{"template": "BadT"}]})",
       "templates/BadT.json: components[0].fields.speed: expected a number, got an array of 1"},
      {"template containing itself", R"({"objects": [{"template": "Outer"}]})",
       "templates/Inner.json: children[0].template: the template contains itself (Outer -> Inner -> Outer)"},
      {"malformed template file", R"({"objects": [{"template": "Broken"}]})",
       "templates/Broken.json: line 3, column 1: malformed JSON"},
      {"field template that is missing",
       R"({"objects": [{"components": [{"type": "Mover", "fields": {"spawn": {"template": "Ghost"}}}]}]})",
       "Main.json: objects[0].components[0].fields.spawn: template \"Ghost\" could not be built"},
      {"malformed JSON", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}",
       "Main.json: line 3, column 18: malformed JSON: syntax error while parsing object key"},
      {"not a scene", "[1, 2]", "Main.json: expected a scene"},
  };
  for (const auto& c : cases) {
    // Drops the messages of the case before, so the log check at the end of the loop can be met
    // only by this case.
    logsink::ClearCapture();
    LoadResult r = Load(c.scene);
    EXPECT_FALSE(r.ok) << c.what;
    // Fatal, unlike the checks around it, because errors.front() below may not be called on an
    // empty list.
    ASSERT_FALSE(r.errors.empty()) << c.what;
    bool found = false;
    // rfind with position 0 can match only at the very start, so this is a prefix test. A bad
    // scene may give several lines, and the wanted one may be any of them.
    for (const auto& e : r.errors) found |= e.rfind(c.error, 0) == 0;
    EXPECT_TRUE(found) << c.what << "\n  wanted: " << c.error << "\n  got:    " << r.Message();
    EXPECT_EQ(world.objectCount(), 0u) << c.what << ": a refused scene leaves nothing behind";
    EXPECT_TRUE(logsink::Contains(r.errors.front())) << c.what << ": the problem is logged";
  }
}

TEST_F(LoaderTest, EveryProblemOfAFileIsReportedAtOnce) {
  // Three objects with one mistake each: an unknown layer, an unknown component type and a number
  // for a tag. Stopping at the first would give 1 error, and follow-on errors would give more than
  // 3.
  LoadResult r = Load(R"({"objects": [{"layer": "Nope"}, {"components": [{"type": "Nope"}]}, {"tag": 3}]})");
  EXPECT_EQ(r.errors.size(), 3u) << r.Message();
}

// ---- references and includes ----

TEST_F(LoaderTest, ReferencesResolveAfterTheWholeSceneIncludingIncludedFiles) {
  Write("scenes/Game/City.json", R"({"objects": [{"name": "City", "children": [{"name": "Tower"}, {"name": "Park"}]}]})");
  // Hud aims at Hero, which is declared in the scene that includes this file, so the name can be
  // resolved only after both files are read. City.json is named without a folder because it lies
  // beside this file.
  Write(
      "scenes/Game/Hud.json",
      R"({"include": ["City.json"], "objects": [{"name": "Hud", "components": [{"type": "Mover", "fields": {"target": "Hero"}}]}]})");
  // Manager names Hero before Hero is declared. Its fields cover the forms a reference takes: a
  // bare name, which also finds the nested Park, a path from a root, and null. The same kind of
  // string serves object, transform and component fields; the field's type decides which part of
  // the object is taken.
  Write("scenes/Game.json", R"({
    "include": ["Game/Hud.json"],
    "objects": [
      {"name": "Manager", "components": [{"type": "Mover", "fields": {
        "target": "Hero", "point": "City/Tower", "peer": "Hud", "list": ["Park", "Hero", null],
        "kills": [{"name": "a"}, {"name": "b", "who": "Hero"}]}}]},
      {"name": "Hero", "tag": "Player", "layer": "Player"}
    ]})");
  LoadResult r = content::LoadScene(world, "Game");
  ASSERT_TRUE(r.ok) << r.Message();
  EXPECT_EQ(r.objects, 6u);
  // Included files come first, in order.
  auto roots = world.RootObjects();
  ASSERT_EQ(roots.size(), 4u);
  EXPECT_EQ(roots[0]->name, "City");
  EXPECT_EQ(roots[1]->name, "Hud");
  EXPECT_EQ(roots[2]->name, "Manager");
  auto* m = world.FindAny("Manager")->GetComponent<Mover>();
  GameObject* hero = world.FindAny("Hero");
  EXPECT_EQ(m->target.get(), hero);
  EXPECT_EQ(m->point.get(), world.FindAny("City/Tower")->transform());
  EXPECT_EQ(m->peer.get(), world.FindAny("Hud")->GetComponent<Mover>());
  ASSERT_EQ(m->list.size(), 3u);
  EXPECT_EQ(m->list[0].get(), world.FindAny("Park"));
  // A null entry keeps its place as an empty reference instead of being dropped, which is why the
  // list has 3 entries.
  EXPECT_FALSE(m->list[2]);
  ASSERT_EQ(m->kills.size(), 2u);
  EXPECT_EQ(m->kills[1].who.get(), hero) << "a reference inside a record in a list";
  EXPECT_EQ(world.FindAny("Hud")->GetComponent<Mover>()->target.get(), hero);
  EXPECT_EQ(hero->tag, "Player");
  EXPECT_EQ(hero->layer, Layers::NameToLayer("Player"));
}

// Mover's speedAtAwake shows the order: 4.5 means the field was in place when the object woke. The
// scene also switches parts off, to show that a disabled component and an inactive child are still
// built and can be found.
TEST_F(LoaderTest, ObjectsPropertiesAndFieldsAreSetBeforeAnyAwake) {
  LoadResult r = Load(R"({
    "layers": {"Rope": 20},
    "objects": [
      {"name": "A", "layer": "Rope", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
       "components": [{"type": "Mover", "fields": {"speed": 4.5, "gait": "Run", "dir": [1, 0, 0], "kills": [{"name": "Thug", "count": 3}]}},
                      {"type": "Marker", "enabled": false}],
       "children": [{"name": "Off", "active": false, "components": [{"type": "Mover"}]}]}
    ]})");
  ASSERT_TRUE(r.ok) << r.Message();
  GameObject* a = world.FindAny("A");
  auto* m = a->GetComponent<Mover>();
  EXPECT_FLOAT_EQ(m->speedAtAwake, 4.5f) << "fields are set before Awake";
  EXPECT_EQ(m->gait, Gait::Run);
  ASSERT_EQ(m->kills.size(), 1u);
  EXPECT_EQ(m->kills[0].count, 3);
  EXPECT_EQ(a->layer, 20);
  EXPECT_NEAR(a->transform()->position().z, 3, 1e-5);
  EXPECT_NEAR(a->transform()->eulerAngles().y, 90, 1e-3);
  EXPECT_NEAR(a->transform()->localScale().x, 2, 1e-6);
  EXPECT_FALSE(a->GetComponent<Marker>()->enabled());
  GameObject* off = world.FindAny("A/Off");
  EXPECT_FALSE(off->activeInHierarchy());
  EXPECT_FLOAT_EQ(off->GetComponent<Mover>()->speedAtAwake, -1) << "an inactive object does not wake";
}

// ---- templates ----

TEST_F(LoaderTest, TemplateInstancesTakeOverridesAndKeepTheirOwnInnerReferences) {
  Write("templates/Thug.json", R"({
    "tag": "Enemy",
    "components": [{"type": "Mover", "fields": {"speed": 2, "target": "Body/Head", "spawn": {"template": "Bullet"}}}],
    "children": [{"name": "Body", "children": [{"name": "Head", "components": [{"type": "Marker", "fields": {"id": 1}}]}]}]
  })");
  // Names itself as its own spawn. A field may do that, since it only refers to the template; a
  // template holding itself as a child would never end.
  Write("templates/Bullet.json",
        R"({"components": [{"type": "Mover", "fields": {"speed": 30, "spawn": {"template": "Bullet"}}}]})");
  Write("templates/BigThug.json",
        R"({"template": "Thug", "transform": {"scale": [2, 2, 2]}, "components": [{"type": "Mover", "fields": {"hp": 99}}]})");
  // In Thug1, hp is laid over the template's Mover, Marker is new to the root, and Hat joins Body
  // as a child. The override finds Head by its name in the template, though it then renames it.
  // peer names Thug2, which comes later in the scene.
  LoadResult r = Load(R"({"objects": [
    {"name": "Boss"},
    {"template": "Thug", "name": "Thug1", "transform": {"position": [5, 0, 0]},
     "components": [{"type": "Mover", "fields": {"hp": 50, "peer": "Thug2"}}, {"type": "Marker", "fields": {"id": 7}}],
     "overrides": {"Body/Head": {"name": "Skull", "active": false, "components": [{"type": "Marker", "fields": {"id": 2}}]}},
     "children": [{"name": "Hat"}]},
    {"template": "Thug", "name": "Thug2", "active": false},
    {"template": "BigThug"}
  ]})");
  ASSERT_TRUE(r.ok) << r.Message();
  GameObject* t1 = world.FindAny("Thug1");
  GameObject* t2 = world.FindAny("Thug2");
  ASSERT_TRUE(t1 && t2);
  auto* m1 = t1->GetComponent<Mover>();
  auto* m2 = t2->GetComponent<Mover>();
  EXPECT_EQ(t1->tag, "Enemy");
  // Thug1 changes other fields of the same Mover, so the 2 still comes from the template:
  // components merge field by field.
  EXPECT_FLOAT_EQ(m1->speed, 2);
  EXPECT_EQ(m1->hp, 50);
  EXPECT_EQ(m2->hp, 10) << "an override changes one instance only";
  EXPECT_EQ(m1->peer.get(), m2) << "an instance's own references name scene objects";
  EXPECT_NEAR(t1->transform()->position().x, 5, 1e-6);
  EXPECT_EQ(t1->GetComponent<Marker>()->id, 7) << "a component the template lacks is added";
  GameObject* skull = world.FindAny("Thug1/Body/Skull");
  ASSERT_TRUE(skull);
  EXPECT_FALSE(skull->activeSelf());
  EXPECT_EQ(skull->GetComponent<Marker>()->id, 2);
  // The template says Body/Head and the object is now called Skull, so the renaming must not break
  // or redirect the reference.
  EXPECT_EQ(m1->target.get(), skull) << "the template's inner reference points into its own copy";
  EXPECT_EQ(m2->target.get(), world.FindAny("Thug2/Body/Head"));
  EXPECT_FALSE(t2->activeSelf());
  EXPECT_TRUE(world.FindAny("Thug1/Hat"));
  // A variant template: named after itself, with its own changes over the base.
  GameObject* big = world.FindAny("BigThug");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->GetComponent<Mover>()->hp, 99);
  EXPECT_NEAR(big->transform()->localScale().y, 2, 1e-6);
  // A field template is one template object for every reference, outside the scene.
  GameObject* bullet = m1->spawn.get();
  ASSERT_TRUE(bullet);
  EXPECT_TRUE(bullet->isTemplate());
  EXPECT_EQ(m2->spawn.get(), bullet);
  EXPECT_EQ(bullet->GetComponent<Mover>()->spawn.get(), bullet) << "a template may name itself";
  EXPECT_EQ(content::Template("Bullet"), bullet);
  GameObject* shot = Instantiate(bullet, Vec3(0, 1, 0), Quat(1, 0, 0, 0));
  EXPECT_FLOAT_EQ(shot->GetComponent<Mover>()->speed, 30);
  EXPECT_TRUE(shot->activeInHierarchy());
}

// Manager is in the scene, yet Lost may not reach it: a template's references are looked up among
// its own objects, so they do not depend on the scene it is used in.
TEST_F(LoaderTest, ATemplateRefersOnlyToItsOwnObjectsAndABadOverridePathIsRefused) {
  Write("templates/Lost.json", R"({"components": [{"type": "Mover", "fields": {"target": "Manager"}}]})");
  Write("templates/Plain.json", R"({"children": [{"name": "Body"}]})");
  LoadResult r = Load(R"({"objects": [{"name": "Manager"}, {"template": "Lost"}]})");
  ASSERT_FALSE(r.ok);
  EXPECT_NE(r.Message().find("templates/Lost.json: components[0].fields.target: no object \"Manager\" in the template"),
            std::string::npos)
      << r.Message();
  r = Load(R"({"objects": [{"template": "Plain", "overrides": {"Body/Arm": {"active": false}}}]})");
  ASSERT_FALSE(r.ok);
  // The error tells how far the path got: Body was found under Plain, but Arm was not found under
  // Body.
  EXPECT_NE(r.Message().find(
                "Main.json: objects[0].overrides[\"Body/Arm\"]: no child \"Arm\" under \"Plain/Body\" in template \"Plain\""),
            std::string::npos)
      << r.Message();
  EXPECT_EQ(world.objectCount(), 0u);
  EXPECT_EQ(content::Template("Plain")->transform()->childCount(), 1);
}

// ---- scenes by name and the round trip ----

TEST_F(LoaderTest, LoadSceneBuildsTheNamedFileAndABadSceneLeavesAnEmptyRunningWorld) {
  content::Install(world);
  Write("scenes/MainScene.json", R"({"objects": [{"name": "GameManager", "components": [{"type": "Mover"}]}]})");
  Write("scenes/MainMenu.json",
        R"({"objects": [{"name": "Menu", "components": [{"type": "Mover", "fields": {"speed": "x"}}]}]})");
  // The name matches the listed "MainScene" without regard to case. A true result tells that the
  // request was accepted, not that the scene is sound: the broken MainMenu gets true as well. So a
  // Tick is run before the outcome is checked.
  ASSERT_TRUE(world.LoadScene("mainscene"));
  world.Tick(1 / 60.f);
  EXPECT_EQ(world.activeSceneName(), "MainScene");
  EXPECT_TRUE(world.FindAny("GameManager"));
  ASSERT_TRUE(world.LoadScene("MainMenu"));
  world.Tick(1 / 60.f);
  // GameManager is gone too: the old scene is not kept when the new one fails.
  EXPECT_EQ(world.objectCount(), 0u);
  EXPECT_TRUE(logsink::Contains("MainMenu.json: objects[0].components[0].fields.speed: expected a number"));
  EXPECT_TRUE(logsink::Contains("Scene 'MainMenu' failed to load"));
  world.Tick(1 / 60.f);
}

TEST_F(LoaderTest, AListedSceneWithoutItsFileIsRecoveredFromAndLoggedAsAnError) {
  // Every listed scene ships, so a missing one is a broken build: the world opens another in its place
  // (the player goes on) and says so as an error, each time; why is told once, plainly.
  content::Install(world);
  world.SetSceneFallback(true);
  Write("scenes/MainScene.json", R"({"objects": [{"name": "GameManager"}]})");
  logsink::ClearCapture();
  auto count = [](LogLevel level, const char* text) {
    int n = 0;
    for (const auto& r : logsink::Captured()) n += r.level == level && r.text.find(text) != std::string::npos;
    return n;
  };
  // Two rounds tell the repeated message from the single one: the error must appear twice, the
  // reason once.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(world.LoadScene("InAppPurchase"));
    world.Tick(1 / 60.f);
    EXPECT_EQ(world.activeSceneName(), "MainScene");
    EXPECT_TRUE(world.FindAny("GameManager"));
  }
  EXPECT_EQ(count(LogLevel::Error, "Scene 'InAppPurchase' could not be opened; opening 'MainScene' instead"), 2);
  EXPECT_EQ(count(LogLevel::Info, "'InAppPurchase' has no scene file in the content folders"), 1);
  // Asked for by name (a tool, a script), the reason is in the result.
  LoadResult r = content::LoadListedScene(world, "MainMenu");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.Message().find("no scene file \"MainMenu.json\""), std::string::npos) << r.Message();
}

// Compares numbers within 1e-4, so that rounding between two saves does not count as a change: 20
// and 20.00005 match, 20 and 20.001 do not. Numbers are tested before types, so an integer 1
// equals a float 1.0. Objects and arrays are compared by recursion.
bool NearJson(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) < 1e-4;
  // With equal sizes the loops below need to walk only a: if each of its keys or items has a
  // partner, b can hold nothing extra.
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_object()) {
    // contains has to come before b[...], because operator[] on a const object may not be used
    // with a missing key.
    for (auto it = a.begin(); it != a.end(); ++it)
      if (!b.contains(it.key()) || !NearJson(*it, b[it.key()])) return false;
    return true;
  }
  if (a.is_array()) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!NearJson(a[i], b[i])) return false;
    return true;
  }
  return a == b;
}

TEST_F(LoaderTest, ASavedSceneLoadsBackTheSame) {
  Write("templates/Thug.json",
        R"({"components": [{"type": "Mover", "fields": {"target": "Head"}}], "children": [{"name": "Head"}]})");
  // Holds what a save could easily lose: escaped quotes, a float with no exact binary form, a
  // rotation about three axes, a reference to a template instance, a template field and an
  // inactive parent.
  const char* scene = R"({"objects": [
    {"name": "Hero", "tag": "Player", "layer": "Player", "transform": {"position": [1, 2, 3], "rotation": [10, 20, 30], "scale": [1, 2, 1]},
     "components": [{"type": "Mover", "fields": {"speed": 0.1, "label": "hi \"there\"", "gait": "Run", "target": "Enemies/Thug", "list": ["Hero"],
                                                 "spawn": {"template": "Thug"}, "kills": [{"name": "Thug", "count": 2}]}},
                    {"type": "Marker", "enabled": false}]},
    {"name": "Enemies", "active": false, "children": [{"template": "Thug"}]}
  ]})";
  ASSERT_TRUE(Load(scene).ok);
  Json saved = content::SaveScene(world);
  const Json& hero = saved["objects"][0];
  // 0.1 held as a float and widened to double is about 0.1000000015, which does not equal 0.1, so
  // the saver has to write the short decimal.
  EXPECT_EQ(hero["components"][0]["fields"]["speed"], Json(0.1)) << "floats are written as they were given";
  EXPECT_FALSE(hero["components"][0]["fields"].contains("hp")) << "defaults are left out";
  EXPECT_EQ(hero["components"][0]["fields"]["spawn"], Json({{"template", "Thug"}}));
  EXPECT_EQ(hero["layer"], "Player");
  EXPECT_EQ(saved["objects"][1]["active"], false);

  // The world is emptied first; otherwise the old Hero would stand beside the new one, and the
  // name "Hero" in its list would be ambiguous.
  for (GameObject* r : world.RootObjects()) DestroyImmediate(r);
  ASSERT_EQ(world.RootObjects().size(), 0u);
  ASSERT_TRUE(LoadSceneText(world, saved.dump(2), "Saved.json").ok);
  Json again = content::SaveScene(world);
  // One save is compared with the next, not with the text above, because a save leaves out
  // defaults. A field lost in the first save would be missing from both, so the checks around this
  // one look at values directly.
  EXPECT_TRUE(NearJson(saved, again)) << saved.dump(2) << "\n---\n" << again.dump(2);
  auto* m = world.FindAny("Hero")->GetComponent<Mover>();
  EXPECT_EQ(m->label, "hi \"there\"");
  EXPECT_EQ(m->target.get(), world.FindAny("Enemies/Thug"));
}

}  // namespace
}  // namespace vz::test
