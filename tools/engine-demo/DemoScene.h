#pragma once
// The engine demo's sample scene, built from the app's pictures and fonts; shared by the demo
// program, the render benchmark and the screenshot tests.
#include <string>

#include "engine/EngineFwd.h"
#include "engine/Types.h"

namespace demo {

// Points Files at the assets root with the app's search paths, registers the system fonts and loads
// the three atlases; false when a picture or font the scene needs is missing.
bool loadDemoAssets(const std::string& assetsRoot);
// A headless view of that frame size whose short side is 1080 design units, as on the app's phones.
engine::View* createDemoView(engine::Size framePixels);
// Felt, title, buttons, a frame with a scrolling text, cards, seat plates, a clipped progress bar
// and lines, laid out for the visible size (portrait when taller than wide). Null when assets lack.
engine::Scene* createDemoScene(engine::Size visible);

}  // namespace demo
