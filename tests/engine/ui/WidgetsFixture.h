// A world with the interface system at a chosen screen size, and builders for canvases and elements.
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

namespace vz::ui::test {

class WidgetsFixture : public ::testing::Test {
 protected:
  WidgetsFixture() {
    logsink::SetStderr(false);
    logsink::ClearCapture();
    ui = Install(world);
    ui->SetScreenSize(1920, 1080);
  }

  GameObject* MakeCanvas(const std::string& name, int order = 0) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Canvas>()->sortingOrder = order;
    return go;
  }
  // An element by anchors (y up, 0..1), anchored position and size in canvas units.
  GameObject* MakeElement(const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size,
                          bool image = true) {
    GameObject* go = GameObject::Create(name, parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    if (image) go->AddComponent<Image>();
    return go;
  }
  // A centred element of the given size at a canvas position measured from the lower-left corner.
  GameObject* MakeAt(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size, bool image = true) {
    return MakeElement(name, parent, {0, 0}, {0, 0}, centre, size, image);
  }
  Button* MakeButton(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size = {200, 100}) {
    return MakeAt(name, parent, centre, size)->AddComponent<Button>();
  }

  void Frame(float dt = 1.0f / 60) { world.Tick(dt); }
  // A press and release at window pixels, each followed by a frame.
  void Tap(Vec2 at, int id = 1) {
    Press(at, id);
    Release(at, id);
  }
  void Press(Vec2 at, int id = 1) {
    ui->Pointer(PointerPhase::Down, id, at);
    Frame();
  }
  void Move(Vec2 at, int id = 1) {
    ui->Pointer(PointerPhase::Move, id, at);
    Frame();
  }
  void Release(Vec2 at, int id = 1) {
    ui->Pointer(PointerPhase::Up, id, at);
    Frame();
  }
  // The on-screen centre of an element, from the last layout.
  static Vec2 CentreOf(GameObject* go) { return go->GetComponent<RectTransform>()->screenCenter(); }

  World world;
  UISystem* ui = nullptr;
};

}  // namespace vz::ui::test
