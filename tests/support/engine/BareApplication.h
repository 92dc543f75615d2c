#pragma once
// The smallest application a headless host can launch: every hook succeeds and does nothing.
#include "engine/Application.h"

namespace testsupport {

class BareApplication : public engine::Application {
 public:
  bool onLaunch() override { return true; }
  void onEnterBackground() override {}
  void onEnterForeground() override {}
};

}  // namespace testsupport
