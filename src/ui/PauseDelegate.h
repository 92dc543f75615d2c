#pragma once
// Pause counting for stacked dialogs: a member is told to pause on the first request in force and to
// resume when the last one is withdrawn.
#include <cstdint>
#include <string>
#include <vector>

class PauseDelegate {
 public:
  virtual ~PauseDelegate();

  virtual void pause(bool paused) = 0;

  // Appends this member with the name unless it is already listed (the first name stays).
  void pauseVectorAddThis(const std::string& name);
  void pauseVectorRemoveThis();
  // This member's place in pauseVector, or its end.
  std::vector<PauseDelegate*>::iterator pauseFindThis();
  // Requests (withdraws) a pause of every member listed before this one; all of them when it is not listed.
  void pauseInc();
  void pauseDec();

  int32_t getPauseCount() const { return pauseCount; }
  const std::string& getPauseName() const { return pauseName; }

  // Members in the order they joined; not owned.
  static std::vector<PauseDelegate*> pauseVector;

 protected:
  PauseDelegate() = default;

  int32_t pauseCount = 0;
  std::string pauseName = "<unknown>";
};
