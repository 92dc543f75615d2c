/*
 * Holds the counter behind both functions, private to this unit.
 */
#include "engine/DrawRevision.h"

namespace engine {

namespace {

// Starts above Director's initial drawnRevision_ of 0, so the two differ from the start.
uint64_t gDrawRevision = 1;

}  // namespace

uint64_t drawRevision() { return gDrawRevision; }

void noteDrawChange() { ++gDrawRevision; }

}  // namespace engine
