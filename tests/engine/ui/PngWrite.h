// Writes RGBA8 pictures to PNG for the interface's look checks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vz::ui::test {
// rows top to bottom; returns false when the file cannot be written
bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba);
}  // namespace vz::ui::test
