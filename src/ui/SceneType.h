#pragma once
// The three scenes a layer can switch to with Layer1::startScene.
#include <cstdint>

enum SceneType : int32_t {
  SCENE_NONE = 0,
  SCENE_PRIVACY = 1,
  SCENE_MAIN_MENU = 2,
  SCENE_GAME = 3,
};
