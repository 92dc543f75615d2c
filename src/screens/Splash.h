#pragma once
// The first screen of the launch: background, logo and a loading bar, while the application object runs one
// start-up step per frame. A plain engine layer: no commands, no layer registry, no pause counting.
#include "engine/EngineFwd.h"
#include "engine/Layer.h"

class ProgressBar3;

class Splash : public engine::Layer {
 public:
  // A new scene holding a new splash; the scene stays empty when the splash cannot be built.
  static engine::Scene* scene();
  // Null when the layer cannot be built.
  static Splash* create();
  bool init() override;

  int getStepCounter() const { return stepCounter; }
  // The bar, found by its tag; null when it could not be made.
  ProgressBar3* getProgressBar() const;

 protected:
  Splash() = default;

 private:
  void think(float dt);

  int stepCounter = 0;
};
