// The camera-path director.
#include "game/frontend/Storyboard.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/reflect/Reflect.h"

// Flies the camera from waypoint to waypoint while Walk pushes both characters forward. When a
// scene's waypoints run out, Update clears scenePlay and starts ChangeScene, which waits, advances
// scene and sets scenePlay again; the cleared flag keeps later frames from starting a second
// ChangeScene during the wait. Walking depends on allow alone, so the characters keep going
// through the pause and after the last scene.
void Storyboard::Walk(vz::GameObject* who) {
  if (!who) return;
  const vz::Vec3 step{0, 0, 2.0f * vz::Time::deltaTime};
  if (auto* cc = who->GetComponent<vz::CharacterController>()) cc->Move(step);
  else who->transform()->SetPosition(who->transform()->position() + step);
}

void Storyboard::Update() {
  if (!allow) return;
  if (scenePlay && scene >= 0 && scene < int(allScenes.size())) {
    StoryboardScene& s = allScenes[size_t(scene)];
    vz::GameObject* cam = Camera1.get();
    if (point < int(s.positions.size()) && cam) {
      vz::Transform* target = s.positions[size_t(point)].get();
      // An empty waypoint is skipped at the cost of one frame without camera movement.
      if (!target) {
        point++;
      } else if (cam->transform()->position() != target->position()) {
        if (auto* p = player.get()) cam->transform()->LookAt(p->transform()->position());
        cam->transform()->SetPosition(vz::MoveTowards(cam->transform()->position(), target->position(), s.camSpeed));
      } else {
        point++;
      }
    }
    // Tested apart from the flight above, so a scene with no waypoints ends on its first frame.
    if (point >= int(s.positions.size())) {
      scenePlay = false;
      point = 0;
      StartCoroutine(ChangeScene(), "ChangeScene");
    }
  }
  Walk(player.get());
  Walk(mate.get());
}

vz::Coroutine Storyboard::ChangeScene() {
  co_await vz::Wait{2.0f};
  scene++;
  // Past the last scene there is nothing to fly: the camera stays and the walkers walk on.
  if (scene >= int(allScenes.size())) {
    vz::Log("Storyboard: last scene played");
    co_return;
  }
  scenePlay = true;
  StoryboardScene& s = allScenes[size_t(scene)];
  // The camera jumps to the first waypoint while point is 0, so the next Update finds it already
  // there and goes on to waypoint 1.
  if (auto* cam = Camera1.get(); cam && !s.positions.empty() && s.positions[0])
    cam->transform()->SetPosition(s.positions[0]->position());
  // Only the scene at index 1 restages the walkers; in other scenes they carry on from where they
  // are.
  if (scene == 1) {
    auto place = [](vz::GameObject* who, const std::vector<vz::Ref<vz::Transform>>& poses) {
      if (!who || poses.empty() || !poses[0]) return;
      who->transform()->SetPosition(poses[0]->position());
      who->transform()->SetRotation(poses[0]->rotation());
    };
    place(player.get(), playerPosition);
    place(mate.get(), matePosition);
  }
}

VZ_REFLECT(StoryboardScene) {
  VZ_FIELD(name);
  VZ_FIELD(positions);
  VZ_FIELD(camSpeed);
}

VZ_REFLECT(Storyboard) {
  VZ_FIELD(player);
  VZ_FIELD(mate);
  VZ_FIELD(Camera1);
  VZ_FIELD(allScenes);
  VZ_FIELD(scene);
  VZ_FIELD(point);
  VZ_FIELD(allow);
  VZ_FIELD(scenePlay);
  VZ_FIELD(playerPosition);
  VZ_FIELD(matePosition);
}
