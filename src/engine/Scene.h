#pragma once
// The root of a tree the director runs.
#include "engine/Node.h"

namespace engine {

class Scene : public Node {
 public:
  static Scene* create();

 protected:
  Scene() = default;
};

}  // namespace engine
