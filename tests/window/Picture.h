#pragma once
// Screenshots of the real window, read back to check that they show something and that they changed.
#include <optional>
#include <string>

#include "engine/backend/RenderBackend.h"

namespace windowtest {

// The PNG's pixels; nothing when it is not a readable PNG.
std::optional<engine::Image> readPicture(const std::string& path);
// One colour covers more than 95 % of the picture (an empty or unpainted window).
bool isBlank(const engine::Image& image);
// The share of pixels that differ between two pictures of the same size; 1 when the sizes differ.
double changedShare(const engine::Image& before, const engine::Image& after);

}  // namespace windowtest
