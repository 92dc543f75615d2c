#pragma once
// The orientation change waiting for the engine thread, shared by the screen-size hook (which may run on another
// thread) and the engine thread that applies it. One atomic word holds the orientation the screens have or are
// heading to, whether a change waits, and the number of the newest change, so that a check and the claim that
// follows it are one exchange: a change made while another is being applied is never mistaken for "nothing to do".
#include <atomic>
#include <cstdint>

class PendingOrientation {
 public:
  // The screens have this orientation. Ignored while a change waits, since that change decides where they end.
  void settle(bool landscape);
  // For the screen-size hook, one call at a time: the ticket of this change, which replaces any change still
  // waiting; 0 when nothing waits and the screens already have this orientation (the change is ignored), unless
  // evenWhenSame asks for a ticket anyway (a window that grew or shrank).
  uint32_t request(bool landscape, bool evenWhenSame = false);
  // The change with this ticket has been applied: nothing waits any more, unless a newer change came meanwhile.
  void applied(uint32_t ticket);
  bool isWaiting() const;
  // The orientation the screens have, or will have once the waiting change is applied.
  bool isHeadingLandscape() const;

 private:
  std::atomic<uint32_t> state_{0};
};
