#pragma once
// One counter for "what the running scene draws may have changed": every change to a node's drawn state, to
// the tree, to the running scene or to the view bumps it, so a host that idles compares two numbers instead of
// walking the tree. It may bump for a change nobody sees (a node off the tree); it must never miss one.
#include <cstdint>

namespace engine {

// Engine thread only, like the tree itself.
uint64_t drawRevision();
void noteDrawChange();

}  // namespace engine
