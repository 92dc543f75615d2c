#include "support/core/StoreStatics.h"

#include "game/Game.h"
#include "storage/PendingSaves.h"
#include "storage/Scores.h"

namespace testsupport {

void resetStoreStatics() {
  Scores::reset();
  Scores::loaded = false;
  Scores::needSave = 0;
  Scores::lastRewardMpTournamentId = -1;
  Scores::setDamaged("scores.bin", false);
  Scores::setDamaged("profile.json", false);
  PendingSaves::reset();
  Game::saveDelete();
  Game::gstate_save.clear();
  Game::isMultiplayer = false;
  Game::dealSeed = 0;
  Game::dealsDrawn = 0;
  Game::dealNonce.clear();
}

}  // namespace testsupport
