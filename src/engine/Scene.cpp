#include "engine/Scene.h"

namespace engine {

Scene* Scene::create() {
  Scene* scene = new Scene();
  if (!scene->init()) {
    delete scene;
    return nullptr;
  }
  scene->autorelease();
  return scene;
}

}  // namespace engine
