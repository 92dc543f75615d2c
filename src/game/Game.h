#pragma once
// The table: the layer of the table scene over the rules of the game in progress (GameRules, with the one
// GameState gstate, which outlives the table), its presentation and its saved form.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineFwd.h"
#include "engine/Types.h"
#include "game/rules/ExpertPlayer.h"
#include "game/rules/GameRules.h"
#include "game/rules/TableEvents.h"
#include "ui/Layer1.h"
#include "ui/TextId.h"

class Menu2;
class ProgressBar3;
class MenuItemImageZoom;
class MenuItemImageZoom2;

class Game : public Layer1, public GameRules, public TableEvents {
 public:
  // Tags of the table's nodes; a hidden table button carries kTagHiddenButton, which no command handles.
  static constexpr int kTagHiddenButton = 1009;
  static constexpr int kTagSeatName = 1012;
  static constexpr int kTagSeatBid = 1013;
  static constexpr int kTagSeatTricks = 1014;
  static constexpr int kTagBidFrame = 1015;
  static constexpr int kTagBidValue = 1016;
  static constexpr int kTagBidQuestion = 1017;
  static constexpr int kTagResults = 1018;
  static constexpr int kTagHistoryPage = 1019;
  static constexpr int kTagTurnTimer = 1007;
  static constexpr int kTagExitOnline = 1020;
  static constexpr int kTagOnlineState = 1021;
  static constexpr int kTagOnlineBidTime = 1022;
  // The help: a box of the hint or of a reason, the suggested bid inside the bid hint's box.
  static constexpr int kTagHelpBox = 1023;
  static constexpr int kTagHintBidValue = 1024;
  // The deal's commitment before the first bid, its hex, and the seed and nonce on the game's last sheet.
  static constexpr int kTagCommitment = 1027;
  static constexpr int kTagCommitmentHex = 1028;
  static constexpr int kTagRevealSeed = 1029;
  static constexpr int kTagRevealNonce = 1030;
  static constexpr int kTagResizeCover = 38947875;

  // The fixed rhythm of the table, in seconds.
  static constexpr float kRaiseSeconds = 0.2f;
  static constexpr float kTableMoveSeconds = 0.28f;
  static constexpr float kLandingSlackSeconds = 0.05f;
  static constexpr float kSweepDelaySeconds = 0.3f;
  static constexpr float kHandOverDelaySeconds = 0.25f;
  static constexpr float kResizeRetrySeconds = 0.3f;
  static constexpr float kOnlineRetrySeconds = 0.3f;
  static constexpr float kDefaultTurnSeconds = 30;

  // Lifecycle (Game.cpp)
  // A scene holding a new table; null (and game cleared) when the table cannot be built.
  static engine::Scene* scene(int unused);
  static Game* create(int unused);
  using engine::Layer::init;
  bool init(int unused);
  void start(float dt) override;
  void think(float dt) override;
  bool command(CommandType type, MenuItemImageZoom* item) override;
  bool procLayer(ProcLayerType type, int value) override;
  void pause(bool paused) override;
  SceneType getSceneType() override { return SCENE_GAME; }
  bool isMoveNow() const { return moveNow; }

  // What the rules tell the table (Game.cpp)
  void requestThink() override { thinkRequest = true; }
  void roundEnded() override;
  void roundClearing() override;
  void historyCleared() override;
  void roundDealt() override;
  void roundCounted(bool final) override;

  // Round flow (GameFlow.cpp)
  void thinkPlayerTurnCurrent();
  void thinkPlayer(PlayerType player);
  void opponentsBegin();
  void opponentsEnd();
  void animateCardToTableEndInner(int index, PlayerType player);
  void animateCardsOutToPlayerEndInner(PlayerType winner);
  // Confirming the round's results: the scores are added, then the next round or the game's end.
  void confirmRound();

  // Table scene (GameTable.cpp)
  void initUI();
  engine::Sprite* getPlayerNode(PlayerType player) const;
  void setPlayerNode(engine::Sprite* sprite, PlayerType player);
  // false: the seat in turn is highlighted; true: the bottom seat.
  void updatePlayerUI(bool bottom);
  void selectPlayerUI(PlayerType player);
  void setSelectButton(bool shown, int textId);
  void setBackButton(bool shown, int textId);
  void autoButtonsStates();
  void autoFramesStates();
  void resize() override;
  void doResize();

  // Hand layout and card motion (GameHand.cpp)
  void initPlayerHandUI();
  void makeCards();
  void makeOpponentCard(PlayerType player, int index);
  void moveCardsGetPositions(std::vector<engine::Vec2>& points, bool all);
  void moveCardsGetPositionsPortret(std::vector<engine::Vec2>& points, bool all);
  void moveCards();
  void moveCardsAdjust(bool animate);
  bool moveCardsCheck(bool animate);
  void updateCardsOnTable();
  bool moveCard(engine::Node* node, CardPositions position, bool row, bool animate);
  bool moveCard(CardState& card, CardPositions position, bool animate);
  void setCardEnabled(CardState& card, bool enabled, bool animate);
  void activateCards();
  void updateCards();
  void enableCards(bool enabled);
  void removeCard(CardState& card);
  void removeCardsAll();
  void removeAwayCardsAll();
  static CardPositions getPositionCardAway(PlayerType player);
  engine::Vec2 getCardPoint(CardPositions position, bool row, engine::Vec2 current) const;
  static float moveCardGetAnimationTime(CardPositions position);
  float animateCardToTable(int index, PlayerType player);
  void animateCardToTableEnd(int index, PlayerType player, float delay);
  float animateCardsOutToPlayer(PlayerType winner);
  void animateCardsOutToPlayerEnd(PlayerType winner, float delay);
  void pushSelect();
  void pushBack();
  void pushScroll();
  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

  // Bid panel (GameBidPanel.cpp)
  void showMakeBet();
  void showMakeBetInc(bool up);
  void showMakeBetQuestion();
  void confirmBid();
  void updateBid(int bid, PlayerType player, bool blank) override;
  void updateTrick(int tricks, PlayerType player, bool blank);
  void updateBids(bool blank);
  void updateTricks(bool blank);
  void updateBidsInited();

  // The hint for the human and the reasons of the computer seats (GameHint.cpp, GameReasons.cpp). Nothing of it
  // is saved and nothing of the game changes: the hint only raises a card or shows a bid beside the panel.
  // The hint and Why? buttons, in the slot below the score-sheet button; called by initUI.
  void makeHelpButtons();
  // Per frame: the buttons follow the table, a hint or a reason box goes once its moment has passed.
  void thinkHelp();
  // The human is to bid or to choose a card of a single game, with nothing else open.
  bool canHint() const;
  void showHint(bool shown);
  bool isHintShown() const { return hintShown; }
  // The raised card's index in the bottom hand; -1 without a card hint.
  int getHintedCard() const { return hintedCard; }
  MenuItemImageZoom2* getHintButton() const { return hintButton; }
  MenuItemImageZoom2* getWhyButton() const { return whyButton; }
  // The rules' reasons as the seats decide, for this round at this table only.
  void recordBidReason(PlayerType seat, DecisionReason why);
  void recordBidReasons(const SeatReasons& reasons);
  void recordCardReason(PlayerType seat, DecisionReason why);
  // The reason of the seat's card in trick (0-based) of the current round, or of its bid; none when the table
  // did not see that seat decide.
  std::optional<DecisionReason> getCardReason(int trick, PlayerType seat) const;
  std::optional<DecisionReason> getBidReason(PlayerType seat) const;
  static TextId reasonTextId(DecisionReason why);
  // A long press or right click at the world point: the reason of the computer card (or, on a seat's plate,
  // of its bid) under it; false when there is none to show.
  bool showReasonAt(engine::Vec2 world);
  // The Why? button: the reasons of the computer cards of the trick the history shows, or hides them.
  void showTrickReasons(bool shown);
  void hideReasons();
  bool areReasonsShown() const { return reasonsShown; }
  // The framed box of a seat's reason (its name and the reason, or "no reason kept"), not yet placed; the
  // bid hint's box with its heading, the bid and the reason.
  engine::NineSliceSprite* makeReasonBox(PlayerType seat, std::optional<DecisionReason> why);
  // With expected set (an expert game), a last line gives the search's expected score of the round.
  engine::NineSliceSprite* makeBidHintBox(int bid, DecisionReason why, const std::string& expected = {});
  static std::string expectedScoreText(const expert::Outcome& outcome);
  void touchesEnable() override;

  // Online game (GameOnline.cpp). Every text from the other device is outside input: a message changes the
  // game only when it is well formed and due now; anything else is dropped.
  // Server, first round: sends the 104-character deal of the four hands.
  void sendMultiplayerCards();
  // Server, later rounds: the deal with the opening seat and, when the top seat opens, its bid; opens the
  // bid panel when the bottom seat opens.
  void sendMultiplayerRound();
  // A message from the other device: applied, queued while the table cannot take it, or retried once the
  // table is idle.
  void setMultiplayerState(const std::string& text);
  // Applies the queued messages in their order of arrival, until one cannot be taken yet.
  void replayMultiplayerStates();
  // The service's verdict on the match.
  void setMultiplayerGameState(int state);
  void showMultiplayerGameStateDialog(int state);
  // Opens or closes the question whether to leave the match.
  void showExitMultiplayer();
  void setGameOpponentsInProgressMP(bool inProgress);
  // The online game is over for this table: online mode ends and the single game saved before the match is
  // read back from the scores store.
  static void leaveMultiplayerGame();
  bool areTimersStopped() const { return timersStopped; }
  float getTurnTime() const { return turnTime; }
  float getTurnTimeLimit() const { return turnTimeLimit; }
  float getOpponentTime() const { return opponentTime; }
  int getPendingGameState() const { return pendingGameState; }
  size_t getRetryCount() const { return retryStates.size(); }

  // Score sheet and history (GameResults.cpp)
  void showGameResults();
  void showHistory(bool open);
  void showHistoryInc(bool forward);
  void showHistoryUpdate();

  // The deal's commitment (GameCommitment.cpp). Per frame: the commitment's frame is there exactly while a
  // single game is in its first bidding, placed anew when the table's layout moves.
  void updateCommitment();
  // The sheet on screen is the game's last and the game has a commitment: it reveals the seed and the nonce.
  bool dealRevealShown() const;
  // The height the reveal takes at the bottom of the sheet.
  float dealRevealHeight() const;
  // The seed and the nonce on the sheet, from (x0, y0) up, within the width.
  void addDealReveal(engine::Node* sheet, float x0, float y0, float width);

  // Read by tests and the robot user.
  ProgressBar3* getTurnTimerBar() const { return turnTimerBar; }
  engine::Label* getCountdownLabel(bool own) const { return own ? ownCountdownLabel : opponentCountdownLabel; }
  engine::Label* getTurnTimeLabel() const { return turnTimeLabel; }
  bool isAnimating() const { return animating; }
  bool isWaitingOpponents() const { return waitingOpponents; }
  bool isHistoryShown() const { return historyShown; }
  int getHistoryPage() const { return historyPage; }
  bool hasThinkRequest() const { return thinkRequest; }
  Menu2* getCardsMenu() const { return cardsMenu; }
  MenuItemImageZoom2* getSelectButton() const { return selectButton; }
  MenuItemImageZoom2* getBackButton() const { return backButton; }
  MenuItemImageZoom2* getScrollButton() const { return scrollButton; }
  MenuItemImageZoom2* getHistoryArrow(bool next) const { return next ? historyNext : historyPrev; }
  float getCardHeight() const { return cardHeight; }
  float getCardWidth() const { return cardWidth; }
  float getHandY() const { return handY; }
  float getHandYLow() const { return handYLow; }
  float getUpperRowY() const { return upperRowY; }
  float getTextHeight() const { return textHeight; }

  // Saved game (GameSave.cpp). The record is gstate itself, so "no record" and "an emptied record" are the
  // same state: a fresh GameState with exist false.
  static bool saveIsExist();  // gstate holds a started or loaded game
  static void saveNew();      // a fresh record
  static void saveDelete();   // the game is gone: a fresh record
  static void saveReset();    // every field to its initial value, exist false included
  // Rebuilds gstate_save from gstate; empty when no game exists. Nothing during an online game.
  static void save();
  // Appends gstate_save to a scores document under construction, when it holds a game and parses.
  static void saveToJson(std::string& doc);
  // Rebuilds gstate from a scores document; gstate changes only when the whole saved game passes its checks.
  // False when the document holds a saved game ("g_exist" true) that fails them.
  static bool saveFromJson(const engine::JsonItem& json);

  // The deal's generator beside the saved game (GameDeal.cpp), in "deal.json" of our own.
  // A new game: the generator seeded (the fixed seed, else the clock), nothing drawn yet.
  static void dealStart();
  // One more deal has been drawn.
  static void dealDrawn();
  // Without a saved game: a new game's record and its first deal, from a fresh generator.
  static void dealNewGameIfNone();
  // A continued game: the generator reseeded from "deal.json" with the deals already drawn skipped, and the
  // commitment's nonce read back; false when the document is missing or unreadable (then only the nonce is
  // gone).
  static bool dealResume();
  // Writes "deal.json" for the game in progress; called with every write of the scores store.
  static bool dealSaveReal();
  static uint32_t dealSeed;
  static int32_t dealsDrawn;
  // The commitment's nonce: 64 hex digits from the system's random source, empty when the game has none.
  static std::string dealNonce;
  // The SHA-256 of "<seed>:<nonce>" for the single game in progress; empty without a nonce.
  static std::string dealCommitment();

  // The saved-game fragment of the last save: field lines without the document's braces.
  static std::string gstate_save;
  // The table plays an online game, which is never saved.
  static bool isMultiplayer;
  // In an online game this device deals and runs the computer seats; true outside online games.
  static bool isMultiplayerServer;
  // The server's first deal, received with the match start (client only).
  static std::string multiplayerSave;
  // Messages that arrived while no table could take them, oldest first.
  static std::deque<std::string> multiplayerPauseStateStack;
  // The final totals of the last finished game, for the game-over dialog.
  static int end_score_we;
  static int end_score_them;

 protected:
  Game() = default;
  ~Game() override;

 private:
  // Table scene helpers (GameTable.cpp)
  void placePanels(float s);
  void placeHandRows();
  void makeSeatTexts();
  void showResizeCover();
  // The side of the screen a seat's cards come from and go to.
  engine::Vec2 offscreenPoint(PlayerType player) const;
  // Runs the function after the delay on the table layer.
  void after(float seconds, std::function<void()> function, int tag = -1);
  // The commitment's frame (GameCommitment.cpp)
  bool commitmentWanted() const;
  engine::Rect commitmentArea() const;
  // Online game helpers (GameOnline.cpp)
  void initMultiplayer();
  void thinkOnlineTimers(float dt);
  void startOnlinePlay();
  void applyMultiplayerState(const std::string& text);
  bool applyMultiplayerDeal(const std::string& text);
  void applyMultiplayerMove(int kind, PlayerType seat, int value, bool insideDeal);
  void bidForLocalSeat(PlayerType seat);
  void showOnlinePanel(int textId, const std::string& text, int tag);
  void retryMultiplayerStates();
  // After a rebuild: an online game's step drawn again where the table's start would not.
  void restoreMultiplayerTable(bool bidPanelOpen);
  // The turn timer bar and the countdown texts of an online table.
  void makeOnlineTimers();
  void removeOnlineTimers();
  void showOnlineTimers();
  static std::string onlineOpponentName();
  static PlayerType seatFromPeer(int peerSeat);
  // Both stores' save requests, after the saved game's fragment has been rebuilt.
  static void saveGameAndScores();
  // Help helpers (GameHint.cpp, GameReasons.cpp)
  void setHelpButton(MenuItemImageZoom2* button, bool shown, int command);
  void showHintBid();
  void showHintCard();
  // The moment the help belongs to; a hint or a reason box goes when it changes.
  std::array<int, 7> helpMoment() const;
  engine::NineSliceSprite* makeHelpBox(const std::vector<std::string>& lines,
                                       const std::vector<engine::Color3B>& colours, float maxWidth, int valueLine = -1);
  // Puts the box beside the node (above it, else below), inside the content rectangle, in cardsMenu.
  void placeHelpBox(engine::NineSliceSprite* box, const engine::Node* beside);
  void showSeatReason(PlayerType seat, std::optional<DecisionReason> why, const engine::Node* beside);
  void removeHelpBoxes();
  void onTouchHeld(engine::Touch* touch);

  bool tableStarted = false;
  bool tablePaused = false;
  bool moveNow = false;
  bool thinkRequest = false;
  bool animating = false;
  bool waitingOpponents = false;
  bool historyShown = false;
  bool autoSelect = false;
  bool autoPlay = false;
  bool timersStopped = false;
  bool inBackground = false;
  bool resizing = false;
  bool resizeWaiting = false;  // a retry of resize is under way
  double backgroundSince = 0;
  int pendingGameState = -1;
  float turnTime = 0;
  float turnTimeLimit = 30;
  float opponentTime = 0;
  int savedStep = 0;
  int historyPage = 0;
  // The round's deal has arrived (client) or been sent (server); a second deal of the round is dropped.
  bool roundDealReceived = false;
  bool retryScheduled = false;
  bool replaying = false;
  int verdictShown = -1;
  bool commitmentShown = false;
  engine::Rect commitmentPlace;
  ProgressBar3* turnTimerBar = nullptr;
  engine::Label* opponentCountdownLabel = nullptr;
  engine::Label* ownCountdownLabel = nullptr;
  engine::Label* turnTimeLabel = nullptr;
  // Messages kept while the table was busy, oldest first.
  std::deque<std::string> retryStates;

  // The reasons of this round's decisions as this table saw them.
  struct RoundReasons {
    int round = -1;
    SeatReasons bids;
    std::array<SeatReasons, kHandSize> tricks;
  };
  RoundReasons reasons;
  MenuItemImageZoom2* hintButton = nullptr;
  MenuItemImageZoom2* whyButton = nullptr;
  bool hintShown = false;
  int hintedCard = -1;
  bool reasonsShown = false;
  std::array<int, 7> hintMoment{};
  std::array<int, 7> reasonsMoment{};

  engine::Node* tableNode = nullptr;
  Menu2* cardsMenu = nullptr;
  engine::Sprite* backgroundSprite = nullptr;
  engine::Sprite* titleSprite = nullptr;
  MenuItemImageZoom2* backButton = nullptr;
  MenuItemImageZoom2* selectButton = nullptr;
  MenuItemImageZoom2* scrollButton = nullptr;
  MenuItemImageZoom2* historyPrev = nullptr;
  MenuItemImageZoom2* historyNext = nullptr;
  engine::Sprite* leftPanel = nullptr;
  engine::Sprite* rightPanel = nullptr;
  engine::Sprite* topPanel = nullptr;
  engine::Sprite* bottomPanel = nullptr;
  engine::Size bannerMargin;
  engine::Size arrowSize;
  float textHeight = 0;
  float cardHeight = 0;
  float cardWidth = 0;
  float handY = 0;
  float handYLow = 0;
  float upperRowY = 0;
  float upperRowYLow = 0;
};
