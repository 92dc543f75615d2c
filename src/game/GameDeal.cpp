// The deal's generator beside the saved game: the seed a game's deals come from, how many deals it has
// drawn and the nonce of its commitment, kept in "deal.json" so that a continued game deals on exactly as the
// uninterrupted one would and shows the same commitment.
#include <fstream>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "engine/Json.h"
#include "game/DealCommitment.h"
#include "game/Game.h"
#include "game/rules/ExpertPlayer.h"
#include "game/rules/Mt19937.h"
#include "storage/AtomicFile.h"
#include "storage/Scores.h"

uint32_t Game::dealSeed = 0;
int32_t Game::dealsDrawn = 0;
std::string Game::dealNonce;

namespace {

constexpr const char* kDealFile = "deal.json";
// Far more deals than any game reaches; a larger count is a damaged document, not a long game.
constexpr int32_t kMaxDeals = 100000;

}  // namespace

void Game::dealStart() {
  dealSeed = GameApp::randomSeed();
  Mt19937::seed(dealSeed);
  // The expert's own generator mixes in the same seed, so a game replays from it at every level.
  expert::setGameSeed(dealSeed);
  dealsDrawn = 0;
  dealNonce = DealCommitment::drawNonce();
}

void Game::dealDrawn() { ++dealsDrawn; }

void Game::dealNewGameIfNone() {
  if (saveIsExist()) return;
  dealStart();
  saveNew();
  initPlayers();
  dealDrawn();
}

bool Game::dealResume() {
  // Whatever happens below, a nonce not read back from this game's record commits to nothing.
  dealNonce.clear();
  std::ifstream in(GameApp::getDocFullPath(kDealFile), std::ios::binary);
  if (!in) return false;
  // Read one byte past the stores' bound: a larger record is damaged, as a larger stored document is.
  std::string text(Scores::kMaxDocumentBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > Scores::kMaxDocumentBytes) return false;
  const std::unique_ptr<engine::JsonDoc> doc = engine::JsonDoc::parse(text);
  if (!doc || !doc->root().isObject()) return false;
  int64_t seed = -1;
  int32_t deals = -1;
  Scores::getInt64FromJson(doc->root(), "seed", -1, seed);
  Scores::getIntFromJson(doc->root(), "deals", -1, deals);
  if (seed < 0 || seed > int64_t{UINT32_MAX} || deals < 0 || deals > kMaxDeals) return false;
  dealSeed = static_cast<uint32_t>(seed);
  dealsDrawn = deals;
  // A record from before commitments, or a damaged nonce: the game goes on without one.
  std::string nonce;
  Scores::getStringFromJson(doc->root(), "nonce", std::string(), nonce);
  if (DealCommitment::isNonce(nonce)) dealNonce = nonce;
  Mt19937::seed(dealSeed);
  expert::setGameSeed(dealSeed);
  // The draws already made are made again on a scratch record, whatever a deal draws.
  const GameState kept = gstate;
  for (int32_t i = 0; i < deals; ++i) initPlayers();
  gstate = kept;
  return true;
}

bool Game::dealSaveReal() {
  if (isMultiplayer || !saveIsExist()) return true;
  std::string doc;
  Scores::addJsonBegin(doc);
  Scores::addInt64ToJson(doc, "seed", dealSeed);
  Scores::addIntToJson(doc, "deals", dealsDrawn);
  if (!dealNonce.empty()) Scores::addStringToJson(doc, "nonce", dealNonce);
  Scores::addJsonEnd(doc);
  return AtomicFile::replace(GameApp::getDocFullPath(kDealFile), doc);
}

std::string Game::dealCommitment() {
  if (isMultiplayer || !saveIsExist()) return {};
  return DealCommitment::commitment(dealSeed, dealNonce);
}
