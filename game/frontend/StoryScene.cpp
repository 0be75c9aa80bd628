// The story sequence.
#include "game/frontend/StoryScene.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// Plays a six-page story and then loads the next scene. startScene sets up a page and starts two
// coroutines: TypeSentence writes the caption, and PageTimer waits out the page, hides its actors
// and calls startScene for the next one, so the pages chain themselves. Meanwhile Update moves the
// current page's actors as long as allow is true. The last page and the back key both end in
// skipStory, which acts once.
const char* const kSentences[] = {
    "Vadazu Zude was known as one of the peaceful city untill the crime rate suddenly increased",
    "Mafia and drug dealers took over the city, money corrputed some police members and the innocent civilians were suffering",
    "Advanced Research Laboratory was successfull in preparing the enhanced soldier named as 'RuzurOvo' ",
    "Soldier was genetically enhanced, highly trained fighter and equipped with a JetPack.",
    "Project RuzurOvo is met with applause and now ready to be released.",
    "Its time to restore the Peace...",
};

// Gives null for a missing parent or an index outside its children; callers check for that, so a
// page with fewer actors simply animates fewer.
vz::GameObject* Child(vz::GameObject* parent, int k) {
  if (!parent || k < 0 || k >= parent->transform()->childCount()) return nullptr;
  return parent->transform()->GetChild(k)->gameObject();
}

vz::ui::Text* CaptionOf(vz::ui::Image* panel) {
  return panel ? panel->gameObject()->GetComponentInChildren<vz::ui::Text>() : nullptr;
}

}  // namespace

// A page outside 0..5 gives an empty caption rather than a read past the array.
const char* StoryScene::Sentence(int page) { return page >= 0 && page < 6 ? kSentences[page] : ""; }

std::string StoryScene::Caption() const {
  auto* t = CaptionOf(panel.get());
  return t ? t->text : std::string();
}

void StoryScene::Start() {
  for (auto& p : SceneNum)
    if (auto* a = p.Actors.get()) a->SetActive(false);
  // The last page's index, not a count. The list therefore needs at least six entries, which is
  // checked here because startScene and PageTimer index it unchecked.
  lastingScene = 5;
  if (int(SceneNum.size()) <= lastingScene) {
    vz::LogError("Story: ", SceneNum.size(), " pages given, six needed; the story goes straight to loading");
    skipStory();
    return;
  }
  scene = 0;
  startScene(0);
}

void StoryScene::startScene(int page) {
  StoryPage& p = SceneNum[size_t(page)];
  if (auto* a = p.Actors.get()) a->SetActive(true);
  if (auto* cam = Camera.get()) {
    // The position is set first because LookAt turns the camera from where it stands.
    if (auto* at = p.camPosition.get()) cam->transform()->SetPosition(at->position());
    if (auto* look = p.lookPoint.get()) {
      vz::Log(look->gameObject()->name);
      cam->transform()->LookAt(look->position());
    }
  }
  StartCoroutine(TypeSentence(page), "TypeSentence");
  StartCoroutine(PageTimer(page), "PageTimer");
}

// One character every 0.02 s of game time, counted from the page's start rather than waited for one
// by one: at 60 frames a second a wait per character would round each up to two frames.
vz::Coroutine StoryScene::TypeSentence(int page) {
  const std::string sentence = Sentence(page);
  if (auto* t = CaptionOf(panel.get())) t->text.clear();
  float elapsed = 0;
  size_t shown = 0;
  while (shown < sentence.size()) {
    co_await vz::NextFrame{};
    elapsed += vz::Time::deltaTime;
    // Works out the total due so far, so a slow frame catches up by adding several characters at
    // once: 0.1 s at 0.02 s each makes 5. The small addend keeps a quotient such as 4.99999 from
    // being cut to 4.
    const size_t due = std::min(sentence.size(), size_t(elapsed / kSecondsPerCharacter + 1e-4f));
    if (due > shown) {
      if (auto* t = CaptionOf(panel.get())) t->text += sentence.substr(shown, due - shown);
      shown = due;
    }
  }
}

vz::Coroutine StoryScene::PageTimer(int page) {
  allow = true;
  co_await vz::Wait{SceneNum[size_t(page)].time};
  // Stops Update's movement before the actors go off. It stays false during the 0.2 s after the
  // last page, when scene is 6 and no page has that index.
  allow = false;
  if (auto* a = SceneNum[size_t(page)].Actors.get()) a->SetActive(false);
  scene = page + 1;
  if (scene > lastingScene) {
    co_await vz::Wait{0.2f};
    skipStory();
    co_return;
  }
  startScene(scene);
}

void StoryScene::Move(vz::GameObject* actor, const vz::Vec3& motion) {
  if (!actor) return;
  // With a character controller the motion goes through it; only actors without one have their
  // position set directly.
  if (auto* cc = actor->GetComponent<vz::CharacterController>()) cc->Move(motion);
  else actor->transform()->SetPosition(actor->transform()->position() + motion);
}

void StoryScene::Update() {
  // The phone's back key leaves the story as the skip button does.
  if (vz::Input::GetKeyDown(vz::KeyCode::Escape)) {
    skipStory();
    return;
  }
  if (!allow || scene < 0 || scene >= int(SceneNum.size())) return;
  const float dt = vz::Time::deltaTime;
  vz::GameObject* actors = SceneNum[size_t(scene)].Actors.get();
  switch (scene) {
    case 0:
      if (auto* cam = Camera.get(); cam && SceneNum[0].lookPoint)
        cam->transform()->SetPosition(vz::MoveTowards(cam->transform()->position(), SceneNum[0].lookPoint->position(), 0.1f));
      break;
    case 1:
      // Speeds are per second: 0.6 * dt is 0.01 units a frame at 60 frames a second. The first
      // actor walks against the x axis, the other two along it.
      Move(Child(actors, 0), {-0.6f * dt, 0, 0});
      Move(Child(actors, 1), {0.6f * dt, 0, 0});
      Move(Child(actors, 2), {0.6f * dt, 0, 0});
      break;
    case 3: {
      // This page is seen through multiCam instead of Camera; page 4 switches back.
      if (auto* m = multiCam.get()) m->SetActive(true);
      if (auto* cam = Camera.get()) cam->SetActive(false);
      if (auto* a = Child(actors, 0))
        if (auto* an = a->GetComponent<vz::Animator>()) an->PlayState("punch");
      if (auto* a = Child(actors, 1))
        if (auto* an = a->GetComponent<vz::Animator>()) an->PlayState("blend_shoot_1");
      vz::GameObject* orbit = Child(multiCam.get(), 2);
      vz::GameObject* target = Child(actors, 2);
      if (orbit && target) {
        orbit->transform()->LookAt(target->transform()->position());
        // At 60 degrees per second the orbit closes in 6 s.
        orbit->transform()->RotateAround(target->transform()->position(), {0, 1, 0}, 60 * dt);
      }
      break;
    }
    case 4:
      if (auto* m = multiCam.get()) m->SetActive(false);
      if (auto* cam = Camera.get()) cam->SetActive(true);
      if (auto* a = Child(actors, 0)) {
        Move(a, {1.0f * dt, 0, 0});
        if (auto* an = a->GetComponent<vz::Animator>()) an->SetBool("walk", true);
      }
      break;
    default:
      break;
  }
}

void StoryScene::skipStory() {
  // The page timer keeps running after a skip and may arrive here too; the flag keeps the scene
  // from being loaded a second time.
  if (skipped_) return;
  skipped_ = true;
  vz::PrefStore::SetString("Scene", "MainScene");
  vz::SceneManager::LoadScene("Loading");
}

VZ_REFLECT(StoryPage) {
  VZ_FIELD(scene);
  VZ_FIELD(Actors);
  VZ_FIELD(camPosition);
  VZ_FIELD(lookPoint);
  VZ_FIELD(time);
}

VZ_REFLECT(StoryScene) {
  VZ_FIELD(Camera);
  VZ_FIELD(panel);
  VZ_FIELD(multiCam);
  VZ_FIELD(SceneNum);
  VZ_FIELD(allow);
  VZ_FIELD(scene);
  VZ_FIELD(lastingScene);
  t.Op("skipStory", &StoryScene::skipStory);
}
