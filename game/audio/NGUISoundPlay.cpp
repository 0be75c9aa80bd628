// The inert click-sound hook: kept so content that names it loads, and silent by design.
#include "game/audio/NGUISoundPlay.h"

#include "engine/reflect/Reflect.h"

// The three pointer handlers have empty bodies, so a hover, press or click changes nothing, while
// the reflection block still registers the settings and handlers by name.
void NGUISoundPlay::OnHover(bool) {}
void NGUISoundPlay::OnPress(bool) {}
void NGUISoundPlay::OnClick() {}

VZ_ENUM(NGUISoundPlay::Trigger, {{"OnClick", NGUISoundPlay::Trigger::OnClick},
                                 {"OnMouseOver", NGUISoundPlay::Trigger::OnMouseOver},
                                 {"OnMouseOut", NGUISoundPlay::Trigger::OnMouseOut},
                                 {"OnPress", NGUISoundPlay::Trigger::OnPress},
                                 {"OnRelease", NGUISoundPlay::Trigger::OnRelease}});

// None of the four fields is read by the handlers, so changing the trigger or volume has no
// audible effect here.
VZ_REFLECT(NGUISoundPlay) {
  VZ_FIELD(audioClip);
  VZ_FIELD(trigger);
  VZ_FIELD(volume);
  VZ_FIELD(pitch);
  t.Op("OnHover", &NGUISoundPlay::OnHover);
  t.Op("OnPress", &NGUISoundPlay::OnPress);
  t.Op("OnClick", &NGUISoundPlay::OnClick);
}
