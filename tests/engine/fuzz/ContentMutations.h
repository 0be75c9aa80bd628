// Seeded mutations of content text: the values and shapes that once broke the loader or the physics.
#pragma once
#include <random>
#include <string>

namespace vz::fuzz {

// Returns text changed in one way chosen by the generator: an extreme number, a flipped byte, a cut
// or repeated span, a string turned into something else, or deep nesting.
std::string Mutate(std::string text, std::mt19937& rng);

// Loads text as a scene into a fresh world with every module installed and steps a few frames when it
// loads; returns what went wrong with the loader's contract ("" when it held: refused cleanly with
// located errors, or loaded and ran).
std::string LoadAndCheck(const std::string& text, const std::string& label);

}  // namespace vz::fuzz
