// The game's sounds as recipes: every clip the game plays, by the name content asks for.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/ClipData.h"
#include "tools/sfx/Synth.h"

namespace vz::sfx {

struct Recipe {
  std::string name;  // file name without ".wav", as the resource store finds it
  float seconds;     // exact length of the clip
  bool loop;         // made to loop seamlessly
  bool stereo;
  float peak;                    // loudest sample, full scale 1
  std::function<Stereo()> make;  // mono recipes fill only `l`
};

const std::vector<Recipe>& Recipes();
const Recipe* FindRecipe(const std::string& name);

// Renders a recipe to its final 16-bit clip: exact length, normalised, without end clicks.
audio::ClipData RenderClip(const Recipe& r);

}  // namespace vz::sfx
