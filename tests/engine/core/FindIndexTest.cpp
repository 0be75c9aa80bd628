// Finding by name and tag from the world's index: it must answer exactly as a walk of the scene does,
// in the same order, through renames, retags, reparenting, activity changes, copies and destroys.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace vz::test {
namespace {

// Holds the world's find functions to a plain walk over its objects, which is slower but simple
// enough to serve as the right answer. Random edits change the scene, and every so often each key
// is looked up both ways and the lists compared, order included. Objects whose destroy has been
// asked for are dropped here, because they stay in the world until a later Tick but must no longer
// be found.
std::vector<GameObject*> Walk(const World& w, const std::function<bool(GameObject*)>& keep) {
  std::vector<GameObject*> out;
  w.ForEachObject([&](GameObject* g) {
    if (!g->isDestroying() && keep(g)) out.push_back(g);
  });
  return out;
}

// The single-object finds answer with the first match in walk order, or null when there is none.
GameObject* First(const std::vector<GameObject*>& v) { return v.empty() ? nullptr : v.front(); }

void ExpectSameAsWalk(const World& w, const std::string& key, const std::string& at) {
  SCOPED_TRACE(at + ", key " + key);
  auto named = Walk(w, [&](GameObject* g) { return g->name == key; });
  auto tagged = Walk(w, [&](GameObject* g) { return g->tag == key; });
  auto activeTagged = Walk(w, [&](GameObject* g) { return g->tag == key && g->activeInHierarchy(); });
  auto activeNamed = Walk(w, [&](GameObject* g) { return g->name == key && g->activeInHierarchy(); });
  EXPECT_EQ(w.FindAllNamed(key), named);
  EXPECT_EQ(w.FindAllTagged(key), tagged);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag(key), activeTagged);
  EXPECT_EQ(GameObject::FindWithTag(key), First(activeTagged));
  EXPECT_EQ(GameObject::Find(key), First(activeNamed));
  EXPECT_EQ(w.FindAny(key), First(named));
  // With false the order is not promised, so both lists are sorted before comparing. Sorting
  // changes tagged itself, so this has to stay after the ordered checks.
  auto unordered = w.FindAllTagged(key, false);
  std::sort(unordered.begin(), unordered.end());
  std::sort(tagged.begin(), tagged.end());
  EXPECT_EQ(unordered, tagged);
}

TEST(FindIndexTest, AnswersAsAWalkOfTheSceneThroughRandomEdits) {
  logsink::SetStderr(false);
  World world;
  const std::vector<std::string> keys = {"Enemy", "Player", "Mark", "Roof", "Untagged", "GameObject"};
  // The fixed seed gives the same edits on every run, so a failing step can be repeated.
  std::mt19937 rng(7);
  auto pick = [&](size_t n) { return size_t(rng() % n); };
  std::vector<Ref<GameObject>> all;
  // The templates carry names and tags that are also search keys, so a find that let a template
  // through would differ from the walk.
  GameObject* tmpl = world.CreateTemplate("Enemy");
  tmpl->tag = "Enemy";
  GameObject* part = world.CreateTemplate("Enemy");
  part->tag = "Mark";
  part->transform()->SetParent(tmpl->transform(), false);

  auto live = [&] {
    std::vector<GameObject*> v;
    for (auto& r : all)
      if (r && !r->isDestroying()) v.push_back(r.get());
    return v;
  };
  for (int step = 0; step < 1500; ++step) {
    auto v = live();
    // With nothing alive the step must create: g is null then, and the other cases use it.
    int op = v.empty() ? 0 : int(pick(9));
    GameObject* g = v.empty() ? nullptr : v[pick(v.size())];
    switch (op) {
      case 0:
      case 1: {  // create, often under another object (some parents get many children)
        // Parents come from the first four live objects, so children gather under a few of them.
        GameObject* parent = v.empty() || pick(3) == 0 ? nullptr : v[pick(std::min<size_t>(v.size(), 4))];
        GameObject* c = GameObject::Create(keys[pick(keys.size())], parent ? parent->transform() : nullptr);
        c->tag = keys[pick(keys.size())];
        all.emplace_back(c);
        break;
      }
      case 2:
        g->name = keys[pick(keys.size())];
        break;
      case 3:
        g->tag = keys[pick(keys.size())];
        break;
      case 4: {
        GameObject* p = v[pick(v.size())];
        bool cycle = false;
        // Climbs from p to its root. Meeting g on the way, or p being g itself, means p lies under
        // g and the move would close a loop, so g becomes a root instead.
        for (Transform* t = p->transform(); t; t = t->parent()) cycle = cycle || t == g->transform();
        g->transform()->SetParent(cycle || pick(4) == 0 ? nullptr : p->transform(), false);
        break;
      }
      case 5:
        g->SetActive(!g->activeSelf());
        break;
      case 6:
        Destroy(g);
        break;
      case 7:
        all.emplace_back(Instantiate(pick(2) ? g : tmpl));
        break;
      case 8:
        if (pick(10) == 0) DontDestroyOnLoad(g);
        else world.Tick(1 / 60.f);
        break;
    }
    // True at steps 49, 99 and so on up to 1499, which makes 30 rounds of comparison. Ticks come
    // at random, so destroys may still be pending in some of them.
    if (step % 50 == 49)
      for (const auto& k : keys) ExpectSameAsWalk(world, k, "step " + std::to_string(step));
  }
  world.Tick(1 / 60.f);
  for (const auto& k : keys) ExpectSameAsWalk(world, k, "at the end");
  // Copies are named "<name>(Clone)", a key of their own.
  ExpectSameAsWalk(world, "Enemy(Clone)", "copies");
  // Two empty lists would also compare equal, so this makes sure that copies were there to find.
  EXPECT_FALSE(world.FindAllNamed("Enemy(Clone)").empty());
}

TEST(FindIndexTest, TemplatesAndObjectsBeingDestroyedAreNotFound) {
  logsink::SetStderr(false);
  World world;
  GameObject* tmpl = world.CreateTemplate("Thug");
  tmpl->tag = "Enemy";
  GameObject* hand = world.CreateTemplate("Hand");
  hand->tag = "Enemy";
  hand->transform()->SetParent(tmpl->transform(), false);
  EXPECT_TRUE(world.FindAllTagged("Enemy").empty());
  EXPECT_TRUE(world.FindAllNamed("Hand").empty());
  GameObject* copy = Instantiate(tmpl);
  ASSERT_EQ(world.FindAllTagged("Enemy").size(), 2u) << "the copy and its child are in the scene";
  EXPECT_EQ(world.FindAllTagged("Enemy").front(), copy);
  Destroy(copy);
  // Asked before the Tick, when the copy still exists but is already marked for destruction.
  auto after = world.FindAllTagged("Enemy");
  EXPECT_EQ(std::find(after.begin(), after.end(), copy), after.end()) << "not found once its destroy is asked for";
  world.Tick(1 / 60.f);
  EXPECT_TRUE(world.FindAllNamed("Hand").empty());
}

}  // namespace
}  // namespace vz::test
