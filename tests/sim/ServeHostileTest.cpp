// Requests a client gets wrong, or sends to do harm: each gets one error line naming the field at fault,
// and the server answers the next good request as if nothing had happened.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "ServeFixtures.h"
#include "ServeProcess.h"
#include "ServeProtocol.h"
#include "support/ParamName.h"

namespace {

// The good card request's answer up to its sentence.
const std::string kGoodAnswer = "{\"id\":42,\"card\":\"AD\",\"reason\":\"cheapest-winner\",\"sentence\":\"";

// One table row: a line that must be refused and the beginning of the error it earns. The wording
// after that beginning is left free, so the server may add detail there without a change here.
struct HostileCase {
  const char* name;
  // A function, not a ready string, so the line is built when its test runs: the thousand-card
  // hand and the 60000 brackets are not made while the static table is set up.
  std::function<std::string()> line;
  const char* error;  // how the answer's error text starts
};

// Works on a fresh copy of the card fixture, so one row's change cannot show up in another.
// ServePosition::json writes values unchecked, which lets a seat 7 or a fourth table card get as
// far as the server. Seat 1 leads both trick 2 and the open trick, so index i of either is the
// card of seat (1 + i) % 4: trick.cards[2] is seat 3's.
std::string cardRequest(const std::function<void(ServePosition&)>& change) {
  ServePosition p = leftEndsTrickThreeInSeedOne();
  change(p);
  return p.json();
}

// The same for the bidding fixture. Seat 3 opens, so the bids come in the order 3, 0, 1, 2: with
// seat 0 to decide, bids[3] must be set and the other three must not.
std::string bidRequest(const std::function<void(ServePosition&)>& change) {
  ServePosition p = leftBidsInSeedOne();
  change(p);
  return p.json();
}

// The good request with its first '{' replaced by the given opening.
std::string withOpening(const std::string& opening) { return opening + leftEndsTrickThreeInSeedOne().json().substr(1); }

// Rows that change several fields do so to keep the rest of the request consistent, so that the
// expected error is the one reached. Some rows have a second thing wrong and so pin the order of
// the checks: {"seat":7} also lacks a hand, yet the seat is named. The 30000 opening and 30000
// closing brackets make 60000 bytes, under the 65536-byte limit, so that line is refused as JSON
// and not for its length.
const HostileCase kHostileCases[] = {
    {"BadJson", [] { return std::string("{\"seat\":0,\"hand\":[\"AS\""); }, "request: not JSON"},
    {"NotAnObject", [] { return std::string("[0,1,2]"); }, "request: not a JSON object"},
    {"TextAfterTheObject", [] { return leftEndsTrickThreeInSeedOne().json() + " {}"; }, "request: more after"},
    {"BinaryBytes", [] { return std::string("\x01\xff\x00{", 4); }, "request: not JSON"},
    {"FourteenCardsInAHand", [] { return bidRequest([](ServePosition& p) { p.hand.push_back("QD"); }); },
     "hand: 14 cards, 13 expected"},
    {"TwelveCardsInAHand", [] { return bidRequest([](ServePosition& p) { p.hand.pop_back(); }); },
     "hand: 12 cards, 13 expected"},
    {"CardInHandAndOnTheTable", [] { return cardRequest([](ServePosition& p) { p.hand[0] = "7D"; }); },
     "trick.cards[0]: 7D is also at hand[0]"},
    {"CardInHandAndInATrick", [] { return cardRequest([](ServePosition& p) { p.hand[1] = "AC"; }); },
     "played[0].cards[2]: AC is also at hand[1]"},
    {"CardTwiceInAHand", [] { return bidRequest([](ServePosition& p) { p.hand[1] = "2D"; }); },
     "hand[1]: 2D is also at hand[0]"},
    {"CardInTwoTricks", [] { return cardRequest([](ServePosition& p) { p.trick->cards[1] = "3C"; }); },
     "trick.cards[1]: 3C is also at played[1].cards[1]"},
    {"SeatSeven", [] { return cardRequest([](ServePosition& p) { p.seat = 7; }); }, "seat: 7 is not a seat"},
    {"SeatSevenAlone", [] { return std::string("{\"seat\":7}"); }, "seat: 7 is not a seat"},
    {"NotTheSeatsTurn", [] { return cardRequest([](ServePosition& p) { p.seat = 1; }); },
     "seat: 1, but seat 0 is to play"},
    {"FollowsWithASuitItShowedVoidIn", [] { return cardRequest([](ServePosition& p) { p.trick->cards[2] = "6C"; }); },
     "trick.cards[2]: 6C, but seat 3 showed no clubs earlier"},
    {"LeadsASpadeUnbrokenThenPlaysAnotherSuit",
     [] {
       return cardRequest([](ServePosition& p) {
         // Seat 1 now leads 2S before any spade has been played, which only a hand of nothing but
         // spades may do, so it counts as void in the other three suits.
         p.played[1] = {1, {"2S", "3C", "4D", "JC"}};
         // This is the fixture's own value; it becomes wrong only through the spade lead above.
         p.trick->cards[0] = "7D";
         // JC on a spade lead shows that seat 0 has no spades, so KS must go. KC, no longer in
         // trick 2, replaces it: it is appended at index 11, then KS is erased at index 10, and
         // the hand still has 11 cards.
         p.hand.push_back("KC");
         p.hand.erase(p.hand.begin() + 10);
         // Left unset, since the fixture's false would contradict the 2S now played.
         p.spadesBroken.reset();
       });
     },
     "trick.cards[0]: 7D, but seat 1 showed no diamonds earlier"},
    {"HandHoldsASuitTheSeatShowedVoidIn",
     [] {
       return cardRequest([](ServePosition& p) {
         // The fourth card of a trick led by seat 1 is seat 0's. A heart on the lead of KC shows
         // seat 0 void in clubs.
         p.played[1].cards[3] = "2H";
         // 2H has to leave the hand or it would be a repeated card. JC, freed from trick 2, makes
         // up the 11 cards and lands at index 10, which the error names.
         std::erase(p.hand, "2H");
         p.hand.push_back("JC");
       });
     },
     "hand[10]: JC, but seat 0 showed no clubs earlier"},
    {"BidAboveThirteen", [] { return cardRequest([](ServePosition& p) { p.bids[1] = 14; }); },
     "bids[1]: 14 is not a bid"},
    {"BidBelowNone", [] { return cardRequest([](ServePosition& p) { p.bids[2] = -2; }); }, "bids[2]: -2 is not a bid"},
    {"NoBidWhilePlaying", [] { return cardRequest([](ServePosition& p) { p.bids[3] = -1; }); },
     "bids[3]: none yet, but the bidding is over"},
    {"BidOfASeatStillToBid", [] { return bidRequest([](ServePosition& p) { p.bids[2] = 3; }); },
     "bids[2]: 3, but seat 2 bids after seat 0"},
    {"BidOfTheDecidingSeat", [] { return bidRequest([](ServePosition& p) { p.bids[0] = 3; }); },
     "bids[0]: 3, but seat 0 is to bid now"},
    {"NoBidOfASeatBefore", [] { return bidRequest([](ServePosition& p) { p.bids[3] = -1; }); },
     "bids[3]: none yet, but seat 3 bids before seat 0"},
    {"TricksTakenDoNotAddUp", [] { return cardRequest([](ServePosition& p) {
                                     // The counts add up to 3 with two tricks finished, both won
                                     // by seat 1 with AC and KC.
                                     p.taken = {{0, 3, 0, 0}};
                                   }); },
     "taken[1]: 3, but seat 1 won 2 of the tricks played"},
    {"TricksTakenByTheWrongSeat", [] { return cardRequest([](ServePosition& p) {
                                         // Here the sum of 2 is right, so checking the total alone
                                         // would let this through: the counts have to match seat
                                         // by seat.
                                         p.taken = {{1, 1, 0, 0}};
                                       }); },
     "taken[0]: 1, but seat 0 won 0"},
    {"SpadesBrokenWithoutASpade", [] { return cardRequest([](ServePosition& p) { p.spadesBroken = true; }); },
     "spades_broken: true, but no spade has been played"},
    {"TrickLedByTheWrongSeat", [] { return cardRequest([](ServePosition& p) { p.trick->leader = 2; }); },
     "trick.leader: 2, but seat 1 leads this trick"},
    {"TrickLedBySeatNine", [] { return cardRequest([](ServePosition& p) { p.trick->leader = 9; }); },
     "trick.leader: 9 is not a seat"},
    {"TrickBeingPlayedOfFourCards",
     [] { return cardRequest([](ServePosition& p) { p.trick->cards.push_back("AD"); }); },
     "trick.cards: 4 cards, the trick being played has at most 3"},
    {"FirstTrickNotLedByTheOpener", [] { return cardRequest([](ServePosition& p) { p.opener = 2; }); },
     "played[0].leader: 3, but seat 2 leads this trick"},
    {"PlayedTrickOfThreeCards", [] { return cardRequest([](ServePosition& p) { p.played[0].cards.pop_back(); }); },
     "played[0].cards: 3 cards, a finished trick has 4"},
    {"TricksDuringTheBidding",
     [] { return bidRequest([](ServePosition& p) {
            // This trick also contains 10C, which the bidding fixture has in its hand. The
            // expected error names played, so the bidding rule has to be reported ahead of the
            // repeated card.
            p.played = {{3, {"5C", "10C", "AC", "2C"}}};
          }); },
     "played: tricks are played only after the bidding"},
    {"SuitsMissingForACard", [] { return cardRequest([](ServePosition& p) { p.suits[2].reset(); }); },
     "suits[2]: missing"},
    {"SuitsAfterShowingVoid", [] { return cardRequest([](ServePosition& p) { p.suits[3] = "DCHS"; }); },
     "suits[3]: spades clubs diamonds hearts, but seat 3 showed no clubs earlier"},
    {"SuitsOfTheOwnHandWrong", [] { return cardRequest([](ServePosition& p) { p.suits[0] = "DS"; }); },
     "suits[0]: spades diamonds, but the hand holds spades diamonds hearts"},
    {"SuitNobodyHolds",
     [] { return cardRequest([](ServePosition& p) {
            // The hand has 2D 3D 9D AD, and 4D 7D 8D 10D are played: 13 - 8 leaves 5 diamonds that
            // some other seat must hold.
            p.suits = {std::nullopt, "CHS", "CHS", "HS"};
          }); },
     "suits: 5 unseen cards of diamonds, but no other seat holds diamonds"},
    {"HeartsNobodyHolds",
     [] { return cardRequest([](ServePosition& p) {
            // The six hearts in the hand are the only ones seen, which leaves 13 - 6 = 7.
            p.suits = {std::nullopt, "DCS", "DCS", "DS"};
          }); },
     "suits: 7 unseen cards of hearts, but no other seat holds hearts"},
    {"SuitsThatCannotFillTheHands",
     [] { return cardRequest([](ServePosition& p) {
            // Every suit has a possible holder here, but the numbers fail: each other seat has 10
            // cards left, and seat 3 alone may hold the 5 unseen diamonds and 7 unseen hearts, 12
            // cards in all. Looking at one suit at a time does not find this.
            p.suits = {std::nullopt, "CS", "S", "DHS"};
          }); },
     "suits: the unseen cards cannot be dealt"},
    {"SuitLetterUnknown", [] { return cardRequest([](ServePosition& p) { p.suits[1] = "DX"; }); },
     "suits[1]: not a string of suit letters"},
    {"CardNameUnknown", [] { return cardRequest([](ServePosition& p) { p.hand[0] = "1X"; }); },
     "hand[0]: not a card name"},
    {"DifficultyFour", [] { return cardRequest([](ServePosition& p) { p.difficulty = 4; }); },
     "difficulty: 4 is not 0, 1, 2 or 3"},
    {"DifficultyThreeOfSeatSeven",
     [] {
       return cardRequest([](ServePosition& p) {
         // The bad seat has to be refused at the expert's difficulty with the same text as at
         // difficulty 0.
         p.difficulty = 3;
         p.seat = 7;
       });
     },
     "seat: 7 is not a seat"},
    {"RoundNegative", [] { return cardRequest([](ServePosition& p) { p.round = -4; }); },
     "round: -4 is not a round (0 or more)"},
    // The bottom seat opens rounds 0, 4, 8...; round 5 is the left seat's.
    {"RoundOpenedByAnotherSeat", [] { return cardRequest([](ServePosition& p) { p.round = 5; }); },
     "round: 5, but seat 0 opens that round, not seat 3"},
    {"ScoreBeyondAnyGame", [] { return cardRequest([](ServePosition& p) {
                                  p.scores = {{0, 100001}};
                                }); },
     "scores[1]: 100001 is not a game total"},
    {"ScoresOfAGameAlreadyWon", [] { return bidRequest([](ServePosition& p) {
                                       p.scores = {{512, 288}};
                                     }); },
     "scores: 512 to 288: the game is over"},
    {"ScoresOfThreeSides", [] { return withOpening("{\"scores\":[0,0,0],"); }, "scores: more than 2 entries"},
    {"ScoresOfOneSide", [] { return withOpening("{\"scores\":[10],"); }, "scores: not one entry for each of the 2"},
    {"ScoreNotAnInteger", [] { return withOpening("{\"scores\":[10,\"20\"],"); }, "scores[1]: not an integer"},
    {"FirstScoreNotAnInteger", [] { return withOpening("{\"scores\":[null,20],"); }, "scores[0]: not an integer"},
    {"BagsThatTheTotalDoesNotCount",
     [] {
       return cardRequest([](ServePosition& p) {
         // The last digit of a total counts the bags, so 247 means 7 and not 6. A negative total
         // counts up from the ten below it: -13 is 7 above -20, so bags[0] agrees and the error
         // falls on bags[1].
         p.scores = {{-13, 247}};
         p.bags = {{7, 6}};
       });
     },
     "bags[1]: 6, but the total 247 counts 7"},
    {"BagsTen", [] { return cardRequest([](ServePosition& p) {
                       // No scores are sent, so the range is checked without a total to compare
                       // with.
                       p.bags = {{10, 0}};
                     }); }, "bags[0]: 10 is not 0 to 9"},
    {"SeedNegative", [] { return cardRequest([](ServePosition& p) { p.seed = -1; }); }, "seed: -1 is not a game seed"},
    {"SeedBeyondThirtyTwoBits", [] { return cardRequest([](ServePosition& p) { p.seed = 4294967296LL; }); },
     "seed: 4294967296 is not a game seed (0 to 4294967295)"},
    {"SeedAFraction", [] { return withOpening("{\"seed\":1.5,"); }, "seed: not an integer"},
    {"SeedHuge", [] { return withOpening("{\"seed\":1e300,"); }, "seed: not an integer"},
    {"OpenerFour", [] { return cardRequest([](ServePosition& p) { p.opener = 4; }); }, "opener: 4 is not a seat"},
    {"DecisionUnknown", [] { return cardRequest([](ServePosition& p) { p.decision = "pass"; }); }, "decision: not "},
    {"UnknownField", [] { return withOpening("{\"colour\":\"red\","); }, "colour: unknown field"},
    {"SeatNotAnInteger", [] { return withOpening("{\"seat\":0.5,"); }, "seat: not an integer"},
    {"SeatAString", [] { return withOpening("{\"seat\":\"0\","); }, "seat: not an integer"},
    {"TrickWithAnUnknownField",
     [] {
       std::string line = leftEndsTrickThreeInSeedOne().json();
       // The text searched for is 9 characters long, so the new field goes in just behind the
       // opening brace of trick; a length of 0 replaces nothing. The search succeeds because the
       // fixture sets trick.
       return line.replace(line.find("\"trick\":{") + 9, 0, "\"colour\":1,");
     },
     "trick.colour: unknown field"},
    {"SuitsNotAnArray", [] { return withOpening("{\"suits\":\"DCHS\","); }, "suits: not an array"},
    {"TakenWithANull", [] { return withOpening("{\"taken\":[0,null,0,0],"); }, "taken[1]: not an integer"},
    {"SeatHuge", [] { return withOpening("{\"seat\":1e300,"); }, "seat: not an integer"},
    {"FieldTwice", [] { return withOpening("{\"seat\":1,"); }, "seat: given twice"},
    {"IdAnObject", [] { return withOpening("{\"id\":{\"a\":1},"); }, "id: not a number or a string"},
    {"HandMissing",
     [] {
       // Spelt out as text because ServePosition::json writes the hand field even when the hand is
       // empty.
       return std::string(
           "{\"seat\":0,\"decision\":\"bid\",\"difficulty\":0,\"opener\":3,\"bids\":[null,null,null,2]}");
     },
     "hand: missing"},
    {"HandOfAThousandCards",
     [] {
       return cardRequest([](ServePosition& p) {
         // The array of 1011 entries is refused for its size, not for the repeated AS. The line is
         // only about 5 KB, far below the length limit.
         for (int i = 0; i < 1000; ++i) p.hand.push_back("AS");
       });
     },
     "hand: more than 52 entries"},
    {"DeeplyNested", [] { return std::string(30000, '[') + std::string(30000, ']'); }, "request: not JSON"},
};

// The instantiated suite is called Serve/ServeHostile, so the plain TESTs named ServeHostile below
// form a suite of their own and do not use this class. A filter of ServeHostile.* selects only
// those.
class ServeHostile : public testing::TestWithParam<HostileCase> {};

// Each row gets its own server process, so a row that brings the server down cannot spoil the
// next.
TEST_P(ServeHostile, AnswersOneErrorAndGoesOn) {
  ServeProcess server;
  ASSERT_TRUE(server.started());
  const std::string answer = server.ask(GetParam().line());
  // There is no closing quote, so the error must begin with the row's text and may go on. The
  // prefix is searched for anywhere in the answer because an id can stand before it.
  const std::string prefix = "\"error\":\"" + std::string(GetParam().error);
  EXPECT_NE(answer.find(prefix), std::string::npos) << answer;
  EXPECT_EQ(answer.find("\"card\""), std::string::npos) << answer;
  // rfind from position 0 can match only at the very start, so a result of 0 means that the answer
  // begins with kGoodAnswer.
  EXPECT_EQ(server.ask(leftEndsTrickThreeInSeedOne().json()).rfind(kGoodAnswer, 0), 0u);
  long kib = 0;
  EXPECT_EQ(server.finish(kib), 0);
}

// gtest needs unique names of letters, digits and underscores for the instances; keep the name
// fields of new rows to that.
INSTANTIATE_TEST_SUITE_P(Serve, ServeHostile, testing::ValuesIn(kHostileCases), testsupport::ParamName());

TEST(ServeHostile, ErrorsKeepTheRequestsId) {
  ServeProcess server;
  ASSERT_TRUE(server.started());
  // Compared whole, so the range in brackets is pinned here as well, which the table leaves open.
  EXPECT_EQ(server.ask(cardRequest([](ServePosition& p) { p.seat = 7; })),
            "{\"id\":42,\"error\":\"seat: 7 is not a seat (0 to 3)\"}");
  // The line still carries the fixture's own id of 42 further on; the answer must have the id that
  // was read first.
  EXPECT_EQ(server.ask(withOpening("{\"id\":\"x-1\",\"colour\":1,")).rfind("{\"id\":\"x-1\",\"error\":\"", 0), 0u);
}

TEST(ServeHostile, GoodFixturesAreAnsweredAsTheGameChose) {
  ServeProcess server;
  ASSERT_TRUE(server.started());
  EXPECT_EQ(server.ask(leftBidsInSeedOne().json()).rfind("{\"id\":41,\"bid\":1,\"reason\":", 0), 0u);
  EXPECT_EQ(server.ask(leftEndsTrickThreeInSeedOne().json()).rfind(kGoodAnswer, 0), 0u);
  // Card names in lower case and with T for ten read the same.
  ServePosition spelt = leftEndsTrickThreeInSeedOne();
  // The cast keeps tolower defined for any char value. 10H becomes 10h and then th, so the hand
  // mixes both changes of spelling.
  for (std::string& c : spelt.hand) {
    for (char& x : c) x = static_cast<char>(std::tolower(static_cast<unsigned char>(x)));
    if (c == "10h") c = "th";
  }
  // Td pairs a capital T with a small suit letter. The answer must still say AD, in the usual
  // spelling.
  spelt.trick->cards = {"7d", "8d", "Td"};
  EXPECT_EQ(server.ask(spelt.json()).rfind(kGoodAnswer, 0), 0u) << spelt.json();
}

// The expert through the pipe at its own budget: the answer this process's protocol gives, with the search's
// reason and the score it expects.
TEST(ServeExpert, AnswersThroughThePipeAsTheProtocolHere) {
  ServeProcess server;
  ASSERT_TRUE(server.started());
  for (ServePosition p : {leftBidsInSeedOne(), leftEndsTrickThreeInSeedOne()}) {
    p.difficulty = 3;
    // The bottom seat opens round 4 as it does round 0, so the fixtures' opener of 3 still fits.
    p.round = 4;
    p.scores = {{-13, 247}};
    p.seed = 1;
    const std::string line = server.ask(p.json());
    // Equality of the whole line requires the expert's result to follow from the request, seed
    // included, and not from the process it runs in.
    EXPECT_EQ(line, ServeProtocol::answer(p.json()));
    EXPECT_NE(line.find(p.decision == "bid" ? "\"reason\":\"expert-bid\"" : "\"reason\":\"expert-card\""),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("\"expected_score\":"), std::string::npos) << line;
  }
  // After two expert searches the same process must still answer a difficulty 0 request by the
  // fixed rules.
  EXPECT_EQ(server.ask(leftEndsTrickThreeInSeedOne().json()).rfind(kGoodAnswer, 0), 0u);
}

// A 10 MB line is skipped in chunks as it arrives: the server's peak memory stays that of one that never
// saw it, and it answers the next line.
TEST(ServeLines, TenMegabyteLineCostsNoMemoryAndIsAnsweredOnce) {
  const std::string good = leftEndsTrickThreeInSeedOne().json();
  long quietKiB = 0, floodedKiB = 0;
  {
    // The baseline process answers the same good request, so the long line is the only difference
    // between the two memory figures.
    ServeProcess quiet;
    ASSERT_TRUE(quiet.started());
    EXPECT_EQ(quiet.ask(good).rfind(kGoodAnswer, 0), 0u);
    EXPECT_EQ(quiet.finish(quietKiB), 0);
  }
  ServeProcess flooded;
  ASSERT_TRUE(flooded.started());
  std::string huge = "{\"id\":\"" + std::string(10 * 1024 * 1024, 'x') + "\"}\n";
  ASSERT_TRUE(flooded.send(huge));
  // clear alone keeps the capacity; shrink_to_fit asks for the 10 MB to be given back.
  huge.clear();
  huge.shrink_to_fit();
  // The id is not echoed. A second error for the same line would turn up as the answer to the good
  // request below.
  EXPECT_EQ(flooded.readLine(), "{\"error\":\"request: longer than 65536 bytes\"}");
  EXPECT_EQ(flooded.ask(good).rfind(kGoodAnswer, 0), 0u);
  EXPECT_EQ(flooded.finish(floodedKiB), 0);
  // Without this a figure of 0 for both processes would pass the comparison below.
  EXPECT_GT(quietKiB, 0);
  // The margin is 4 MiB, less than half the line, so a server that stored all of it would fail.
  EXPECT_LT(floodedKiB, quietKiB + 4 * 1024) << "quiet " << quietKiB << " KiB, flooded " << floodedKiB << " KiB";
}

TEST(ServeLines, LimitIsExactlyTheLongestLineRead) {
  ServeProcess server;
  ASSERT_TRUE(server.started());
  std::string atLimit = leftEndsTrickThreeInSeedOne().json();
  // Trailing blanks are allowed after the object, so padding changes the length and nothing else.
  atLimit.resize(ServeProtocol::kMaxLineBytes, ' ');
  EXPECT_EQ(server.ask(atLimit).rfind(kGoodAnswer, 0), 0u);
  // One byte more is refused, and the line at the limit must still work afterwards.
  EXPECT_EQ(server.ask(atLimit + " "), "{\"error\":\"request: longer than 65536 bytes\"}");
  EXPECT_EQ(server.ask(atLimit).rfind(kGoodAnswer, 0), 0u);
}

TEST(ServeLines, BlankLinesGetNoAnswerAndTheLastLineNeedsNoNewline) {
  ServeProcess server;
  ASSERT_TRUE(server.started());
  const std::string good = leftEndsTrickThreeInSeedOne().json();
  // Five lines: three blank ones, of which one has spaces and a carriage return, and two requests,
  // the last without a newline. Just two answers may come back.
  ASSERT_TRUE(server.send("\n  \r\n" + good + "\r\n\n" + good));
  long kib = 0;
  // Closing the input ends the last line.
  std::string first = server.readLine();
  EXPECT_EQ(first.rfind(kGoodAnswer, 0), 0u) << first;
  // This has to come before the second readLine: the last request is complete only once the input
  // is closed.
  EXPECT_EQ(server.finish(kib), 0);
  EXPECT_EQ(server.readLine().rfind(kGoodAnswer, 0), 0u);
  // An empty string means that nothing is left, so the blank lines produced no output.
  EXPECT_EQ(server.readLine(), "");
}

}  // namespace
