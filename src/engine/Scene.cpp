/*
 * Builds a scene in two steps, allocation then init(), for its caller.
 */
#include "engine/Scene.h"

namespace engine {

Scene* Scene::create() {
  auto* scene = new Scene();
  return autoreleasedOrNull(scene, scene->init());
}

}  // namespace engine
