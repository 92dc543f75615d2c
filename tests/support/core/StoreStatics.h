#pragma once
// The stores' process-wide state (best results, the saved game, the save requests) back at its
// process-start values, so no test sees what an earlier one stored.

namespace testsupport {

void resetStoreStatics();

}  // namespace testsupport
