/*
 * Keeps ticket, waiting flag and orientation in one word, changed only by compare-exchange loops.
 * A request issues a ticket, and passing that ticket to applied() clears the waiting flag. For
 * example, a first landscape request stores 7 (ticket 1, both flags), and applied(1) leaves 5.
 */
#include "app/PendingOrientation.h"

namespace {

// Bit 0: landscape; bit 1: a change waits; the bits above: the newest change's ticket, never 0.
constexpr uint32_t kLandscapeBit = 1u;
constexpr uint32_t kWaitingBit = 2u;
constexpr uint32_t kTicketShift = 2;

uint32_t ticketOf(uint32_t state) { return state >> kTicketShift; }
bool isWaiting(uint32_t state) { return (state & kWaitingBit) != 0; }
bool isLandscape(uint32_t state) { return (state & kLandscapeBit) != 0; }

uint32_t nextTicket(uint32_t ticket) {
  // The mask wraps the ticket at 30 bits; zero is skipped because request() returns 0 for an
  // ignored change.
  const uint32_t next = (ticket + 1) & (~0u >> kTicketShift);
  return next == 0 ? 1 : next;
}

uint32_t makeState(uint32_t ticket, bool waiting, bool landscape) {
  return (ticket << kTicketShift) | (waiting ? kWaitingBit : 0u) | (landscape ? kLandscapeBit : 0u);
}

}  // namespace

void PendingOrientation::settle(bool landscape) {
  uint32_t state = state_.load();
  while (!::isWaiting(state)) {
    // A failed exchange reloads state, so the loop condition is tested again on the fresh value.
    if (state_.compare_exchange_weak(state, makeState(ticketOf(state), false, landscape))) return;
  }
}

uint32_t PendingOrientation::request(bool landscape, bool evenWhenSame) {
  uint32_t state = state_.load();
  for (;;) {
    if (!evenWhenSame && !::isWaiting(state) && ::isLandscape(state) == landscape) return 0;
    const uint32_t ticket = nextTicket(ticketOf(state));
    if (state_.compare_exchange_weak(state, makeState(ticket, true, landscape))) return ticket;
  }
}

void PendingOrientation::applied(uint32_t ticket) {
  uint32_t state = state_.load();
  // An older ticket fails this test, leaving the newer change waiting.
  while (::isWaiting(state) && ticketOf(state) == ticket) {
    if (state_.compare_exchange_weak(state, state & ~kWaitingBit)) return;
  }
}

bool PendingOrientation::isWaiting() const { return ::isWaiting(state_.load()); }

bool PendingOrientation::isHeadingLandscape() const { return ::isLandscape(state_.load()); }
