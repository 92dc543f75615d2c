#include "support/core/StoreStatics.h"

#include "app/GameApp.h"
#include "game/Game.h"
#include "storage/GameStats.h"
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
  Scores::setDamaged(GameStats::kFileName, false);
  GameStats::reset();
  GameStats::needSave = 0;
  PendingSaves::reset();
  Game::saveDelete();
  Game::gstate_save.clear();
  Game::isMultiplayer = false;
  // The deal's record beside the saved game goes through the document path, cached from the first test's
  // writable directory otherwise.
  docFullPathCache.clear();
  Game::dealSeed = 0;
  Game::dealsDrawn = 0;
  Game::dealNonce.clear();
}

}  // namespace testsupport
