#pragma once
// The rules of the game as static operations over the one game in progress (gstate), so they run
// without a table; the table class derives from GameRules and reads them as Game::thinkPlayerBid.
#include "game/rules/DecisionReason.h"
#include "game/rules/FixedList.h"
#include "game/rules/GameResult.h"
#include "game/rules/GameState.h"

class TableEvents;
struct KnownCards;

class GameRules {
 public:
  // Indexes into a seat's hand (legal cards), and the card choice's candidates.
  using CardIndexList = FixedList<int, kHandSize>;
  using CandidateList = FixedList<CardStateThink, kHandSize>;

  // Seats (GameState.cpp). Out-of-range seats give a fixed real seat, so no caller indexes past the seats.
  static PlayerType getNextPlayer(PlayerType player);
  static PlayerType getPrevPlayer(PlayerType player);
  static PlayerType getOppositePlayer(PlayerType player);
  // The seat that opens the current round, from gstate.round; the argument plays no part.
  static PlayerType getTurnFromRound(int unused);
  // The seat that led the current trick; of the given game, for callers that hold it already.
  static PlayerType getFirstPlayer();
  static PlayerType getFirstPlayer(const GameState& state);
  static CardPositions getPositionCard(PlayerType player);
  // Where a trick's cards go when the seat has won it; the bottom's place for a seat out of range.
  static CardPositions getAwayPosition(PlayerType winner);

  // Cards (GameState.cpp). Order id (suit - 1) * 13 + value - 2, -1 for a card that does not exist;
  // card score value - 2, spades value + 11, -1 for a card that does not exist.
  static int getCardOrderId(CardSuits suit, CardValues value);
  static int getCardOrderId(const CardState& card);
  // Suit and value of an order id; both 0 when the id is outside 0..51.
  static void getCardFromOrderId(int orderId, CardSuits& suit, CardValues& value);
  static int getCardScore(CardSuits suit, CardValues value);
  static int getCardScore(const CardState& card);
  static int getCardScore(int orderId);
  // Card 1 beats card 2 whatever was led: same suit and higher, or a spade on a non-spade.
  static bool cardIsBigger(int suit1, int value1, int suit2, int value2);

  // Hands (GameState.cpp). A card the seat has on the table in this trick still counts as held.
  static bool getPlayerCardsHave(PlayerType player, CardSuits suit);
  static int getPlayerCardsCount(PlayerType player, CardSuits suit);
  // Cards of the suit nobody has played yet this round (whoever holds them).
  static int getCardsCountInHands(CardSuits suit);
  static bool getPlayerCardsHave(const CandidateList& list, CardSuits suit);
  // The seat's card on the table in this trick (its card_id inside its hand), or null. Inline: the flow
  // and the card choice ask it several times a card.
  static CardState* getTableCard(int seat) { return getTableCard(gstate, seat); }
  static CardState* getTableCard(GameState& state, int seat) {
    if (!isSeat(seat)) return nullptr;
    PlayerState& p = state.players[seat];
    if (p.card_id < 0 || p.card_id >= static_cast<int>(p.hand.size())) return nullptr;
    return &p.hand[p.card_id];
  }
  // Index in the seat's hand of the card drawn by node; -1 for null or an unknown node.
  static int getCardId(engine::Node* node, PlayerType player);
  // Diamonds, clubs, hearts, spades, each ascending; records without a real suit are dropped.
  static void sortHand(PlayerType player);
  // Deals four new sorted hands from the generator (52 draws) and resets bids and tricks.
  static void initPlayers();

  // Round and trick flow (GameRules.cpp).
  // Indexes of the seat's cards that may be played now, in hand order.
  static void thinkPlayableCards(CardIndexList& list, PlayerType player);
  // Chooses the seat's card with the computer rules and marks it played; requests the advance.
  static void thinkPlayerCard(PlayerType player);
  // The same, giving the rule that chose the card in why when it is not null (untouched for an empty hand).
  static void thinkPlayerCard(PlayerType player, DecisionReason* why);
  // The same reading the cards from known, masks that stand for the game's hands (KnownCards::readFrom),
  // instead of walking the hands.
  static void thinkPlayerCard(PlayerType player, DecisionReason* why, const KnownCards& known);
  // The hand index thinkPlayerCard would choose for the seat now, changing nothing; -1 for an empty hand.
  static int chooseCard(PlayerType player);
  // The same with the rule that chose it in why when why is not null (untouched when the result is -1).
  static int chooseCard(PlayerType player, DecisionReason* why);
  // The same reading the cards from known when it is not null.
  static int chooseCard(PlayerType player, DecisionReason* why, const KnownCards* known);
  // The human's card drawn by node goes to the table; its order id, or -1 when node is not a bottom card.
  static int pushCard(engine::Node* node);
  // A card has landed: count it and pass the turn on while the trick is open.
  static void thinkPlayerTurnNext();
  // The seat whose card wins the current trick.
  static PlayerType thinkTrickPlayer();
  static void increasePlayerTricks(PlayerType player);
  // Appends the current trick with its winner to the history; nothing when a seat has no card down.
  static void memoryHistory(PlayerType winner);
  static void clearHistory();
  // Empties the records of swept cards (away positions) and removes them from the hands.
  static void removeSweptCards();
  // Removes each seat's card of the trick from its hand: what removeSweptCards does when the trick's cards
  // are the only records swept, as in a game whose every card went through the trick flow.
  static void removeTrickCards();
  // After the sweep: the winner leads, the table is clear, and the round may be over.
  static void thinkPlayerTurnReload(PlayerType winner);
  // Ends the round (step 5) once the bottom hand is empty.
  static void checkGameEnd();
  // Next round: the opener moves on, new hands are dealt, bidding starts again.
  static void resetNewRound();

  // Bidding and card choice (GameAI.cpp). Deterministic; nothing is drawn from the generator.
  // Stores and returns the seat's computer bid; -1 for a seat out of range.
  static int thinkPlayerBid(PlayerType player);
  static int thinkPlayerBid(PlayerType player, DecisionReason* why);
  // The bid thinkPlayerBid would store for the seat now, changing nothing; with the rule that set it in why
  // when why is not null (untouched for a seat out of range).
  static int computeBid(PlayerType player);
  static int computeBid(PlayerType player, DecisionReason* why);
  // The order of bidding, shared by the table and the rules-only driver. The seats from the opener (turn) up
  // to the human that have not bid yet bid now; the number of bids made. With reasons, each bidding seat's
  // reason is set there.
  static int bidSeatsBeforeHuman(SeatReasons* reasons = nullptr);
  // After the human's bid: every seat still without a bid bids, in seat order (exactly the seats after the
  // human in the order of play); the number of bids made.
  static int bidSeatsAfterHuman(SeatReasons* reasons = nullptr);
  // No seat is still waiting to bid.
  static bool isBiddingComplete();
  // Hand index of the card the seat plays from the legal indexes; -1 when none of them is valid.
  static int thinkPlayerCardInner(PlayerType player, const CardIndexList& list);
  // The same with the rule that chose the card in why when why is not null (untouched when the result is -1).
  static int thinkPlayerCardInner(PlayerType player, const CardIndexList& list, DecisionReason* why);
  // The same reading the cards from known when it is not null.
  static int thinkPlayerCardInner(PlayerType player, const CardIndexList& list, DecisionReason* why,
                                  const KnownCards* known);
  // Control value: >= 0 when no card outside the seat's hand can beat the card in its suit.
  static int getAIcardValue(PlayerType player, CardSuits suit, CardValues value);
  // Discard value of the seat's hand card idx: high for a card likely to take a trick later.
  static int getAIcardValueToDiscard(PlayerType player, int idx);

  // Scoring and game end (GameScoring.cpp).
  static void thinkGameResults(GameResult& we, GameResult& them);
  // Adds the round's results to the running totals.
  static void memoryGameEndResults();
  static bool isGameFinal(int a, int b);
  static bool isGameFinal();
  // The side that has won with these totals: we when our total is the greater, otherwise them (the totals
  // of a final game always differ). The table counts wins and losses with it.
  static GameSide getGameWinner(int scoreWe, int scoreThem);
  static GameSide getGameWinner();
  // Counts the confirmed round and tells the table; whether the game is over. False without a game.
  static bool checkGameFinal();
  static int getScoreWe();
  static int getScoreThem();

  // The game in progress; "a game exists" means gstate.exist. Per thread, so that self-play games run side
  // by side; the app plays on one thread and sees a single game. Defined here and constant-initialised, so
  // that an access compiles to a thread-pointer offset instead of a call to an initialisation function.
  static inline thread_local constinit GameState gstate{};
  // The table's difficulty (0..3); 2 makes the left and right seats play smart, 3 makes every seat the
  // computer plays use the expert search.
  static inline thread_local constinit int difficulty = 0;
  // A level for one seat (0..3) in place of the table's difficulty, or -1 for the table's: a match between
  // two levels gives each side its own. Level 2 plays the fixed rules smart, 3 is the expert.
  static inline thread_local constinit std::array<int8_t, kSeats> seatLevels{-1, -1, -1, -1};
  // The seat decides by the expert search (its level, or the table's difficulty, is 3).
  static bool playsExpert(int seat) {
    return isSeat(seat) && (seatLevels[seat] >= 0 ? seatLevels[seat] == 3 : difficulty == 3);
  }
  // The live table's hooks, or null.
  static inline thread_local constinit TableEvents* tableEvents = nullptr;

 private:
  // Both forms of thinkPlayerCard; known may be null.
  static void playChosenCard(PlayerType player, DecisionReason* why, const KnownCards* known);
  // chooseCard for a seat with cards, from masks that stand for the hands: the legal cards and the
  // candidates in one pass over the hand (GameAI.cpp).
  static int chooseKnownCard(PlayerType player, const KnownCards& known, DecisionReason* why);
};
