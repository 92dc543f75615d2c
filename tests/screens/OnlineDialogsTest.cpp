// The online dialogs with the service's documents arriving through their callbacks: the account panel of the
// online menu, the search, the rules and the delete question, the leaderboard with its places, gap row and
// own row, the reward shown once per tournament, and the rating report at the end of an online game.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "app/CommonHelpers.h"
#include "app/GameApp.h"
#include "engine/Json.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "game/Game.h"
#include "online/MultiplayerGame.h"
#include "platform/AppEventQueue.h"
#include "platform/PlatformNatives.h"
#include "screens/OnlineDialogs.h"
#include "storage/Scores.h"
#include "support/ParamName.h"
#include "support/core/DialogFixture.h"
#include "support/engine/LabelBoxes.h"
#include "ui/Dialog.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"
#include "ui/TextPanel.h"

namespace {

using testsupport::labelsOutsideTheirBoxes;
using testsupport::worldBox;

// White is expected for the account's first line and for ordinary leaderboard rows, red for the
// player's own row.
const engine::Color3B kWhite{255, 255, 255};
const engine::Color3B kRed{255, 0, 0};

// Tests fill this by position, so place comes before score: {"b", "Bo", 2, 30} is second place
// with 30 points.
struct Entry {
  std::string id;
  std::string name;
  int place;
  int score;
};

// The JSON is put together by hand without escaping, so identifiers and names must not contain
// quotes or backslashes. An empty vector gives a valid document with an empty list.
std::string tournament(const std::vector<Entry>& entries) {
  std::string text = R"({"leaders":[)";
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (i > 0) text += ",";
    text += R"({"id":")" + e.id + R"(","name":")" + e.name + R"(","image":"","place":)" + std::to_string(e.place) +
            R"(,"score":)" + std::to_string(e.score) + "}";
  }
  return text + "]}";
}

// Entries of the given places, the score falling as the place rises, in a shuffled document order.
std::vector<Entry> entriesAt(const std::vector<int>& places) {
  // The score is 5000 - 10 * place, so place 1 has 4990 and place 24 has 4760. Sorting by score
  // therefore gives the same order as sorting by place.
  std::vector<Entry> entries;
  for (int place : places) {
    entries.push_back({"p" + std::to_string(place), "Player" + std::to_string(place), place, 5000 - 10 * place});
  }
  // Places 1, 2, 3 become 3, 2, 1 and after the swap 2, 3, 1, which is neither rising nor falling.
  // Two entries are just reversed.
  std::reverse(entries.begin(), entries.end());
  if (entries.size() > 2) std::swap(entries[0], entries[entries.size() / 2]);
  return entries;
}

// Both ends are included. A last value below the first gives an empty vector, which the font case
// without entries relies on: range(1, 0).
std::vector<int> range(int first, int last) {
  std::vector<int> values;
  for (int v = first; v <= last; ++v) values.push_back(v);
  return values;
}

// The first vector is taken by value, so the caller's own stays as it was.
std::vector<int> joined(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Looks at the body's direct children only and keeps their order. The pointers are borrowed from
// the dialog, so fetch them again after a rebuild instead of keeping them.
template <class T>
std::vector<T*> bodyChildren(const Dialog* dialog) {
  std::vector<T*> found;
  for (engine::Node* child : dialog->getBody()->getChildren()) {
    if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
  }
  return found;
}

// Gives null both when the tag is not found and when the node is not a text panel. Tests use that
// null to see that a placeholder is gone.
TextPanel* panelTagged(const Dialog* dialog, int tag) {
  return dynamic_cast<TextPanel*>(dialog->getBody()->getChildByTag(tag));
}

// An entry with a string id of 1 or more is looked up in the game's texts, and any other entry
// brings its own text. A null panel gives a readable marker, so a comparison fails with a message
// instead of a crash.
std::string panelText(const TextPanel* panel) {
  if (panel == nullptr) return "<no panel>";
  std::string text;
  for (const TextPanel::TextMemory& entry : panel->getEntries()) {
    text += entry.stringId >= 1 ? GameApp::str(entry.stringId) : entry.text;
  }
  return text;
}

// The body may hold other nine-slice sprites, so the frame is recognised by its image name. Null
// means that no frame was built.
engine::NineSliceSprite* leaderboardFrame(const Dialog* dialog) {
  for (engine::NineSliceSprite* slice : bodyChildren<engine::NineSliceSprite>(dialog)) {
    if (slice->getSourceName() == "frame.png") return slice;
  }
  return nullptr;
}

// The leaderboard's rows as a person reads them, top to bottom, the labels of a row joined left to right.
struct Row {
  std::string text;
  float top;
  std::vector<const engine::Label*> labels;
};

// Rebuilds the rows from loose labels: pick those with the row tag, sort them by position, then
// start a new row whenever the top edge changes. Labels from elsewhere in the body carry other
// tags and stay out.
std::vector<Row> leaderboardRows(const Dialog* dialog) {
  std::vector<engine::Label*> labels;
  for (engine::Label* label : bodyChildren<engine::Label>(dialog)) {
    if (label->getTag() == Dialog::kLeaderboardRowTag) labels.push_back(label);
  }
  // A larger top is higher on the screen, so it sorts first. Tops within half a unit count as the
  // same line, which absorbs rounding and works because rows lie a whole pitch apart.
  std::sort(labels.begin(), labels.end(), [](const engine::Label* a, const engine::Label* b) {
    if (std::abs(getPosTop(a) - getPosTop(b)) > 0.5f) return getPosTop(a) > getPosTop(b);
    return getPosLeft(a) < getPosLeft(b);
  });
  std::vector<Row> rows;
  for (const engine::Label* label : labels) {
    // The labels arrive sorted, so comparing with the last row is enough. The empty check must
    // come first, because back() on an empty vector is undefined.
    if (rows.empty() || std::abs(rows.back().top - getPosTop(label)) > 0.5f) rows.push_back({"", getPosTop(label), {}});
    Row& row = rows.back();
    // The labels "1.", "Player1" and "4990" become "1. Player1 4990", the form that rowOf()
    // produces.
    row.text += (row.text.empty() ? "" : " ") + label->getString();
    row.labels.push_back(label);
  }
  return rows;
}

std::vector<std::string> rowTexts(const std::vector<Row>& rows) {
  std::vector<std::string> texts;
  for (const Row& row : rows) texts.push_back(row.text);
  return texts;
}

// Uses the same score formula as entriesAt(), and the two must change together. Place 7 gives "7.
// Player7 4930".
std::string rowOf(int place) {
  return std::to_string(place) + ". Player" + std::to_string(place) + " " + std::to_string(5000 - 10 * place);
}

// Places start at 1, which leaves 0 free to stand for the gap row, shown as three asterisks.
std::vector<std::string> rowsOf(const std::vector<int>& places) {
  std::vector<std::string> rows;
  for (int place : places) rows.push_back(place == 0 ? "***" : rowOf(place));
  return rows;
}

// Common ground for the tests here: it starts each one from cleared online state and offers
// helpers to open dialogs, deliver an account, and read back the recorded platform calls and the
// stored scores.
class OnlineDialogs : public uitest::DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    // Online state and game scores are static, so values left by an earlier test would otherwise
    // decide what this one sees.
    MultiplayerGame::reset();
    Game::isMultiplayer = false;
    Game::end_score_we = 0;
    Game::end_score_them = 0;
    // The game-over dialog gets its online rating report through this static hook, so
    // OnlineGameOver depends on it being set before the dialog opens.
    Dialog::onlineGameOverRatingGain = onlineGameOverRatingGain;
  }
  void TearDown() override {
    MultiplayerGame::reset();
    Game::isMultiplayer = false;
    // Events may still be queued when a test ends, for example after an account callback with no
    // frame run. Draining them into an empty handler keeps them from the next test.
    AppEventQueue::drain([](int32_t, int32_t) {});
    DialogFixture::TearDown();
  }

  // Opens on the fixture's opener unless another layer is given, then runs one frame. The check
  // for null here does not stop the test, so callers still assert before they use the pointer.
  Dialog* open(DialogType kind, Layer1* on = nullptr) {
    Dialog* dialog = Dialog::dlgShow(on != nullptr ? on : opener_, kind, -1);
    EXPECT_NE(dialog, nullptr);
    step(1);
    return dialog;
  }

  void withNetwork() { java_.ints["getNetworkState"] = 1; }

  // The account document as the service sends it, then the frame in which the screens hear of it.
  void account(const std::string& text) {
    onNativeAccount(text);
    step(1);
  }

  // Calls are recorded as text with their arguments, such as "getLastTournament(41)". Passing the
  // bare name finds them whatever the arguments are, and rfind at position 0 matches at the start
  // only.
  std::vector<std::string> callsNamed(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : java_.invocations()) {
      if (call.rfind(prefix, 0) == 0) found.push_back(call);
    }
    return found;
  }

  // Reads the file on disk, not Scores in memory, so it tells whether the id was really written.
  // The result -100 means an unreadable document or no such value, and stays distinct from the -1
  // that tests use for no tournament.
  int storedRewardTournament() const {
    const std::string text = Scores::getDataFromFile(dataDir_ + "/scores.bin");
    const auto doc = engine::JsonDoc::parse(text);
    return doc ? doc->root().getInt("lastRewardMpTournamentId", -100) : -100;
  }
};

class PortraitOnlineDialogs : public OnlineDialogs {
 protected:
  engine::Size frameSize() const override { return {1080, 1920}; }
};

// Online menu

struct AccountTextCase {
  const char* name;
  const char* document;
  const char* text;  // "%L" stands for the loading text
  bool playEnabled;
};

// The place follows the rating after a slash, as in 1234/4, and is left out when it is zero or not
// given. An absent rating shows as -1. Without a name the panel keeps waiting, whatever else the
// document holds.
const AccountTextCase kAccountTexts[] = {
    {"NameRatingAndPlace", R"({"id":"a","name":"Ann","rating":1234,"place":4})", "Ann\nRating: 1234/4", true},
    {"NoPlaceGiven", R"({"id":"a","name":"Ann","rating":1234})", "Ann\nRating: 1234", true},
    {"PlaceZeroLeftOut", R"({"id":"a","name":"Ann","rating":900,"place":0})", "Ann\nRating: 900", true},
    {"NoRatingGiven", R"({"id":"a","name":"Bo"})", "Bo\nRating: -1", true},
    {"NoNameStillWaiting", R"({"id":"a","rating":1234,"place":4})", "%L\n     ", false},
};

class OnlineMenuAccount : public OnlineDialogs, public testing::WithParamInterface<AccountTextCase> {};

// Checks the panel and the play button in three states: before an account is known, after the
// document, and after a rebuild.
TEST_P(OnlineMenuAccount, PanelAndPlayButtonFollowTheAccount) {
  const AccountTextCase& c = GetParam();
  Dialog* menu = open(DLG_MULTIPLAYER_MENU);
  ASSERT_NE(menu, nullptr);
  TextPanel* panel = panelTagged(menu, Dialog::kAccountPanelTag);
  ASSERT_NE(panel, nullptr);
  // While waiting, a line of five spaces stands where the rating will come, so the panel has two
  // lines from the start.
  EXPECT_EQ(panelText(panel), GameApp::str(TEXT_LOADING) + "\n     ");
  EXPECT_TRUE(panel->isLined());
  ASSERT_NE(menu->getMenuItemByTag(CMD_NEW_GAME_ONLINE), nullptr);
  EXPECT_FALSE(menu->getMenuItemByTag(CMD_NEW_GAME_ONLINE)->isEnabled()) << "no name yet";

  account(c.document);
  std::string expected = c.text;
  // The loading text is looked up while the test runs, because the table is built before a fixture
  // has set anything up. Only a marker at the very start is replaced.
  if (expected.rfind("%L", 0) == 0) expected.replace(0, 2, GameApp::str(TEXT_LOADING));
  EXPECT_EQ(panelText(panel), expected);
  EXPECT_EQ(panel->getEntries().at(0).color, kWhite);
  EXPECT_EQ(menu->getMenuItemByTag(CMD_NEW_GAME_ONLINE)->isEnabled(), c.playEnabled);

  // A rebuild shows the same account.
  menu->resize();
  // The panel is looked up by its tag again, since the pointer from before the rebuild may no
  // longer be valid.
  EXPECT_EQ(panelText(panelTagged(menu, Dialog::kAccountPanelTag)), expected);
  EXPECT_EQ(menu->getMenuItemByTag(CMD_NEW_GAME_ONLINE)->isEnabled(), c.playEnabled);
}

INSTANTIATE_TEST_SUITE_P(Online, OnlineMenuAccount, testing::ValuesIn(kAccountTexts), testsupport::ParamName());

TEST_F(OnlineDialogs, MenuStacksFourButtonsUnderTheAccountPanel) {
  // Set before the menu opens, so the panel is laid out with a long name and a two-digit place
  // when the boxes are checked.
  MultiplayerGame::myPlayer = {"a", "Annabel Lee-Smith", 12, 1500};
  Dialog* menu = open(DLG_MULTIPLAYER_MENU);
  ASSERT_NE(menu, nullptr);
  std::vector<float> tops;
  for (int tag : {CMD_NEW_GAME_ONLINE, CMD_LEADERBOARD, CMD_ONLINE_RULES, CMD_DELETE_ACCOUNT_ASK}) {
    engine::MenuItem* item = menu->getMenuItemByTag(tag);
    ASSERT_NE(item, nullptr) << tag;
    tops.push_back(worldBox(item).getMaxY());
  }
  // Read backwards, the tops must rise, which means that they fall from the first tag in the list
  // to the last.
  EXPECT_TRUE(std::is_sorted(tops.rbegin(), tops.rend())) << "play at the top, delete at the bottom";
  const TextPanel* panel = panelTagged(menu, Dialog::kAccountPanelTag);
  ASSERT_NE(panel, nullptr);
  // The first button is the highest, so a panel whose lower edge clears its top clears all four.
  EXPECT_GT(worldBox(panel).getMinY(), tops.front()) << "the panel stands above the buttons";
  EXPECT_LT(worldBox(panel).getMaxY(), worldBox(menu->getTitlePlate()).getMinY()) << "and below the title";
  for (const std::string& fault : labelsOutsideTheirBoxes(menu)) ADD_FAILURE() << fault;
}

TEST_F(OnlineDialogs, MenuButtonsOpenTheirDialogs) {
  withNetwork();
  // The play button stays disabled without a name, and pressing it would then open nothing.
  MultiplayerGame::myPlayer = {"a", "Ann", 1, 1500};
  struct Road {
    CommandType command;
    DialogType opens;
  };
  for (const Road& road :
       {Road{CMD_NEW_GAME_ONLINE, DLG_SEARCH_OPPONENT}, Road{CMD_LEADERBOARD, DLG_MULTIPLAYER_LEADERBOARD},
        Road{CMD_ONLINE_RULES, DLG_MULTIPLAYER_RULES}, Road{CMD_DELETE_ACCOUNT_ASK, DLG_MULTIPLAYER_DELETE_ACC}}) {
    SCOPED_TRACE(road.command);
    Dialog* menu = open(DLG_MULTIPLAYER_MENU);
    ASSERT_NE(menu, nullptr);
    press(menu->getMenuItemByTag(road.command));
    // The new dialog is a child of the menu, not of the opener, so it is searched for there.
    // Exactly one also rules out a press that counts twice.
    const std::vector<Dialog*> opened = uitest::dialogsOn(menu);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->getKind(), road.opens);
    opened[0]->hide();
    menu->hide();
    // A hidden dialog stays in the tree for a while. These frames let both go before the next
    // round opens a fresh menu.
    step(10);
  }
}

// Search, rules and the delete question

TEST_F(OnlineDialogs, SearchWithANetworkAsksTheServiceOnce) {
  // State 0 is a network too: only a negative state means none.
  java_.ints["getNetworkState"] = 0;
  Dialog* search = open(DLG_SEARCH_OPPONENT);
  ASSERT_NE(search, nullptr);
  const std::vector<TextPanel*> panels = bodyChildren<TextPanel>(search);
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panelText(panels[0]), GameApp::str(TEXT_SEARCHING));
  // Comparing the whole list checks the argument and the number of calls at once.
  EXPECT_EQ(callsNamed("startMultiplayerGame"), std::vector<std::string>{"startMultiplayerGame(0)"});
  // The new frame size makes the dialog lay itself out again, and that must not repeat the request
  // sent when it opened.
  host_->resizeFrame(1080, 1920);
  step(1);
  EXPECT_EQ(callsNamed("startMultiplayerGame").size(), 1u) << "a rotation starts no second search";
  // The panel is fetched again after the rotation, and a count of one shows that the old one was
  // not left beside it.
  ASSERT_EQ(bodyChildren<TextPanel>(search).size(), 1u);
  EXPECT_EQ(panelText(bodyChildren<TextPanel>(search)[0]), GameApp::str(TEXT_SEARCHING));
}

// withNetwork() is left out on purpose: with no answer set, the fake platform counts as having no
// connection.
TEST_F(OnlineDialogs, SearchWithoutANetworkSaysSoAndAsksNothing) {
  Dialog* search = open(DLG_SEARCH_OPPONENT);
  ASSERT_NE(search, nullptr);
  ASSERT_EQ(bodyChildren<TextPanel>(search).size(), 1u);
  EXPECT_EQ(panelText(bodyChildren<TextPanel>(search)[0]), GameApp::str(TEXT_NO_CONNECTION));
  EXPECT_TRUE(callsNamed("startMultiplayerGame").empty());
}

TEST_F(OnlineDialogs, MatchStartFromTheSearchOpensAnOnlineTable) {
  withNetwork();
  Dialog* search = open(DLG_SEARCH_OPPONENT);
  ASSERT_NE(search, nullptr);
  // The event waits in the queue until a frame handles it, so the flag and the scene request can
  // be read only after the step.
  GameApp::pushEvent(EVENT_PROC_LAYERS, PROC_ONLINE_STARTED, 0);
  step(1);
  EXPECT_TRUE(Game::isMultiplayer);
  EXPECT_EQ(requestedScenes(), std::vector<SceneType>{SCENE_GAME});
}

TEST_F(PortraitOnlineDialogs, SearchPanelStandsInTheMiddleAboveTheBottomReserve) {
  withNetwork();
  Dialog* search = open(DLG_SEARCH_OPPONENT);
  ASSERT_NE(search, nullptr);
  ASSERT_EQ(bodyChildren<TextPanel>(search).size(), 1u);
  // The panel's centre lies midway between the top of the reserve and the body height less one
  // back button. With a height of 1000, a reserve of 100 and a button of 80, that is 100 + 0.5 *
  // (1000 - 180) = 510.
  const float banner = Dialog::getBottomBannerHeight();
  ASSERT_GT(banner, 0) << "portrait keeps a reserve for the bottom buttons";
  const float reserved = banner + getHeight(search->getBackButton());
  const TextPanel* panel = bodyChildren<TextPanel>(search)[0];
  EXPECT_NEAR(panel->getPositionY(), banner + 0.5f * (crect.size.height - reserved), 0.5f);
  EXPECT_NEAR(panel->getPositionX(), crect.getMidX(), 0.5f);
}

struct TimerCase {
  const char* name;
  int remote;
  int seconds;
};

// Values from 1 up are used as they come. Zero and negative values fall back to 30 seconds.
const TimerCase kTimers[] = {
    {"RemoteValue", 45, 45},
    {"OneSecondIsAValue", 1, 1},
    {"ZeroMeansDefault", 0, 30},
    {"NegativeMeansDefault", -5, 30},
};

class OnlineRules : public OnlineDialogs, public testing::WithParamInterface<TimerCase> {};

TEST_P(OnlineRules, ShowTheTurnTimeLimit) {
  // The fake looks up answers by the text of the call, so the key has to hold the quoted argument
  // exactly as written here.
  java_.longs["tagManager_getLong(\"multiplayerTimer\")"] = GetParam().remote;
  Dialog* rules = open(DLG_MULTIPLAYER_RULES);
  ASSERT_NE(rules, nullptr);
  ASSERT_EQ(bodyChildren<TextPanel>(rules).size(), 1u);
  std::string expected = GameApp::str(TEXT_ONLINE_RULES_BODY);
  const size_t slot = expected.find("%d");
  // Stops the test when there is no slot, since replace() with npos as its position would throw.
  ASSERT_NE(slot, std::string::npos) << "the English rules have a slot for the time";
  expected.replace(slot, 2, std::to_string(GetParam().seconds));
  EXPECT_EQ(panelText(bodyChildren<TextPanel>(rules)[0]), expected);
}

INSTANTIATE_TEST_SUITE_P(Online, OnlineRules, testing::ValuesIn(kTimers), testsupport::ParamName());

// Confirming does two things, both checked after the press: it asks the platform once to delete
// the account, and it requests the main menu scene.
TEST_F(OnlineDialogs, DeleteQuestionConfirmDeletesAndReturnsToTheMenu) {
  Dialog* question = open(DLG_MULTIPLAYER_DELETE_ACC);
  ASSERT_NE(question, nullptr);
  ASSERT_EQ(bodyChildren<TextPanel>(question).size(), 1u);
  EXPECT_EQ(panelText(bodyChildren<TextPanel>(question)[0]), GameApp::str(TEXT_DELETE_ACCOUNT_QUESTION));
  engine::MenuItem* apply = question->getMenuItemByTag(CMD_DELETE_ACCOUNT);
  ASSERT_NE(apply, nullptr);
  EXPECT_EQ(uitest::captionText(apply), GameApp::str(TEXT_CONFIRM));
  EXPECT_LT(worldBox(apply).getMidX(), worldBox(question->getBackButton()).getMidX()) << "apply on the left";
  press(apply);
  EXPECT_EQ(callsNamed("gamePlayDeleteAccount"), std::vector<std::string>{"gamePlayDeleteAccount()"});
  EXPECT_EQ(requestedScenes(), std::vector<SceneType>{SCENE_MAIN_MENU});
}

struct OnlineScreen {
  const char* name;
  DialogType kind;
};

const OnlineScreen kOnlineScreens[] = {
    {"Menu", DLG_MULTIPLAYER_MENU},
    {"Search", DLG_SEARCH_OPPONENT},
    {"Rules", DLG_MULTIPLAYER_RULES},
    {"DeleteAccount", DLG_MULTIPLAYER_DELETE_ACC},
    {"Leaderboard", DLG_MULTIPLAYER_LEADERBOARD},
    {"Reward", DLG_MULTIPLAYER_REWARD},
};

class OnlineScreensTidy : public OnlineDialogs, public testing::WithParamInterface<OnlineScreen> {};

// Every text inside its box, and no panel under the title plate or the back button, in both orientations.
TEST_P(OnlineScreensTidy, InBothOrientations) {
  withNetwork();
  // Gives the screens something to show: a name and place for the menu, a reward and three leaders
  // for the reward dialog. Otherwise the layout would be checked on nearly empty panels.
  MultiplayerGame::myPlayer = {"a", "Ann", 3, 1500};
  MultiplayerGame::reward = 250;
  MultiplayerGame::lastTournament = std::make_unique<NetworkLeaderList>();
  MultiplayerGame::lastTournament->fromTournamentJson(tournament(entriesAt(range(1, 3))));
  Dialog* dialog = open(GetParam().kind);
  ASSERT_NE(dialog, nullptr);
  for (const engine::Size frame : {engine::Size{1080, 1920}, engine::Size{1920, 1080}}) {
    // The dialog stays open while the frame changes, so this also tests the layout after a
    // rotation, not just the one made on opening.
    host_->resizeFrame(static_cast<int>(frame.width), static_cast<int>(frame.height));
    step(1);
    const std::string where =
        std::to_string(static_cast<int>(frame.width)) + "x" + std::to_string(static_cast<int>(frame.height));
    for (const std::string& fault : labelsOutsideTheirBoxes(dialog)) ADD_FAILURE() << where << ": " << fault;
    for (const TextPanel* panel : bodyChildren<TextPanel>(dialog)) {
      // One unit of tolerance lets a panel touch its neighbour or overlap it by a rounding error.
      EXPECT_GT(worldBox(panel).getMinY(), worldBox(dialog->getBackButton()).getMaxY() - 1) << where;
      EXPECT_LT(worldBox(panel).getMaxY(), worldBox(dialog->getTitlePlate()).getMinY() + 1) << where;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Online, OnlineScreensTidy, testing::ValuesIn(kOnlineScreens), testsupport::ParamName());

// Leaderboard

struct LeaderboardCase {
  const char* name;
  std::vector<int> places;
  // Top to bottom; 0 stands for the gap row.
  std::vector<int> rows;
};

// A gap exists when the entry after the tenth is not in place 11. Then places 8, 9 and 10 and the
// first entry beyond the gap give way to one gap row. For 1-10 and 20-24 that leaves 1-7, the gap
// and 21-24: fifteen entries become twelve rows. With 30 and 31 just 31 remains below the gap.
const LeaderboardCase kLeaderboards[] = {
    {"ElevenShowAllWithoutGap", range(1, 11), range(1, 11)},
    {"FifteenWithGapLoseThreeAndShowTwelveRows", joined(range(1, 10), range(20, 24)),
     joined(joined(range(1, 7), {0}), range(21, 24))},
    {"FifteenThatMeetAtElevenShowAll", range(1, 15), range(1, 15)},
    {"TwelveWithGapRightAfterTheFirst", joined(range(1, 10), {30, 31}), joined(joined(range(1, 7), {0}), {31})},
    {"SingleEntry", {5}, {5}},
};

class Leaderboard : public OnlineDialogs, public testing::WithParamInterface<LeaderboardCase> {};

// The placeholder must be there before the document and gone right after it. No frame runs in
// between, so the rows are built within the callback itself.
TEST_P(Leaderboard, RowsFollowTheScoresWithTheGapRow) {
  withNetwork();
  Dialog* board = open(DLG_MULTIPLAYER_LEADERBOARD);
  ASSERT_NE(board, nullptr);
  ASSERT_NE(panelTagged(board, Dialog::kLeaderboardPlaceholderTag), nullptr);
  onNativeGetCurrentTournament(tournament(entriesAt(GetParam().places)));
  EXPECT_EQ(panelTagged(board, Dialog::kLeaderboardPlaceholderTag), nullptr) << "the placeholder is gone";
  const std::vector<Row> rows = leaderboardRows(board);
  EXPECT_EQ(rowTexts(rows), rowsOf(GetParam().rows));
  // The gap row is a single label. Other rows have three: place, name and score.
  for (const Row& row : rows) EXPECT_EQ(row.labels.size(), row.text == "***" ? 1u : 3u) << row.text;
}

INSTANTIATE_TEST_SUITE_P(Online, Leaderboard, testing::ValuesIn(kLeaderboards), testsupport::ParamName());

TEST_F(OnlineDialogs, LeaderboardPlacesFollowTheScoresNotTheDocument) {
  Dialog* board = open(DLG_MULTIPLAYER_LEADERBOARD);
  ASSERT_NE(board, nullptr);
  // The service's places are the set to hand out; the scores decide who gets which.
  onNativeGetCurrentTournament(tournament({{"a", "Ann", 1, 10}, {"b", "Bo", 2, 30}, {"c", "Cy", 7, 20}}));
  // The scores 30, 20 and 10 take the places 1, 2 and 7 in that order. Ann is sent with place 1
  // but has the lowest score, so she ends up with 7.
  EXPECT_EQ(rowTexts(leaderboardRows(board)), (std::vector<std::string>{"1. Bo 30", "2. Cy 20", "7. Ann 10"}));
}

TEST_F(OnlineDialogs, LeaderboardOwnRowIsRedAndNamesAreShortened) {
  MultiplayerGame::myPlayer = {"me", "Me", 2, 1500};
  Dialog* board = open(DLG_MULTIPLAYER_LEADERBOARD);
  ASSERT_NE(board, nullptr);
  onNativeGetCurrentTournament(tournament({{"x", "Bartholomew-Fitzgerald", 1, 90},
                                           {"me", "Me", 2, 80},
                                           {"", "Nobody", 3, 70},
                                           {"y", "Ann Marie Smith-Jones", 4, 60}}));
  const std::vector<Row> rows = leaderboardRows(board);
  // A long name with a space is cut to its first word, so "Ann Marie Smith-Jones" becomes "Ann".
  // One without a space keeps its first 18 characters and gets three dots.
  EXPECT_EQ(rowTexts(rows),
            (std::vector<std::string>{"1. Bartholomew-Fitzge... 90", "2. Me 80", "3. Nobody 70", "4. Ann 60"}));
  ASSERT_EQ(rows.size(), 4u);
  for (size_t r = 0; r < rows.size(); ++r) {
    for (const engine::Label* label : rows[r].labels) {
      // Index 1 is the second row, whose identifier equals the own player's. The entry with an
      // empty identifier must stay white like the others.
      EXPECT_EQ(label->getColor(), r == 1 ? kRed : kWhite) << rows[r].text;
    }
  }
}

TEST_F(OnlineDialogs, LeaderboardWithoutOwnIdentifierMarksNoRow) {
  Dialog* board = open(DLG_MULTIPLAYER_LEADERBOARD);
  ASSERT_NE(board, nullptr);
  // Neither the entries nor the own player are given an identifier here, and two absent ones must
  // not count as a match. The list is also found under a key other than "leaders".
  onNativeGetCurrentTournament(R"({"l":[{"name":"Ann","place":1,"score":5},{"name":"Bo","place":2,"score":4}]})");
  const std::vector<Row> rows = leaderboardRows(board);
  ASSERT_EQ(rows.size(), 2u);
  for (const Row& row : rows) {
    for (const engine::Label* label : row.labels) EXPECT_EQ(label->getColor(), kWhite) << row.text;
  }
}

struct FontCase {
  const char* name;
  int entries;
  engine::Size frame;
};

// Three rows fit at the full size of 50, while fifteen have to shrink. Both are tried in landscape
// and portrait, and fifteen once more on a squarer frame.
const FontCase kFonts[] = {
    {"FewRowsAtFifty", 3, {1920, 1080}},          {"ManyRowsShrink", 15, {1920, 1080}},
    {"NoRowsOnlyTheFrame", 0, {1920, 1080}},      {"FewRowsAtFiftyPortrait", 3, {1080, 1920}},
    {"ManyRowsShrinkPortrait", 15, {1080, 1920}}, {"ManyRowsOnATablet", 15, {2048, 1536}},
};

class LeaderboardFont : public OnlineDialogs, public testing::WithParamInterface<FontCase> {
 protected:
  engine::Size frameSize() const override { return GetParam().frame; }
};

// Works out the expected font size, row pitch and frame from the room in the body, then compares
// them with what the dialog built.
TEST_P(LeaderboardFont, RowsAndFrameFitTheBody) {
  Dialog* board = open(DLG_MULTIPLAYER_LEADERBOARD);
  ASSERT_NE(board, nullptr);
  onNativeGetCurrentTournament(tournament(entriesAt(range(1, GetParam().entries))));
  // Consecutive places meet at eleven, so every entry has its row.
  const auto shown = static_cast<size_t>(GetParam().entries);
  const float back = getHeight(board->getBackButton());
  // The room is the body's height less the back button and the bottom reserve. In landscape a
  // second button height comes off.
  const float room = crect.size.height - back - Dialog::getBottomBannerHeight() - (isLandscape ? back : 0.0f);
  const auto count = static_cast<float>(shown);
  // The rows and one extra pitch of margin may fill nine tenths of the room. With a room of 800,
  // fifteen rows give 720 / (16 * 1.5) = 30. Three rows would give 120, so the cap of 50 applies.
  const float size = std::min(50.0f, 0.9f * room / ((count + 1) * 1.5f));
  const float pitch = 1.5f * size;
  const std::vector<Row> rows = leaderboardRows(board);
  ASSERT_EQ(rows.size(), shown);
  for (size_t r = 0; r < rows.size(); ++r) {
    for (const engine::Label* label : rows[r].labels) EXPECT_FLOAT_EQ(label->getFontSize(), size);
    if (r > 0) {
      EXPECT_NEAR(rows[r - 1].top - rows[r].top, pitch, 0.01f);
    }
  }
  // The frame is built even without rows, and is then a single pitch high.
  const engine::NineSliceSprite* frame = leaderboardFrame(board);
  ASSERT_NE(frame, nullptr);
  EXPECT_NEAR(frame->getContentSize().width, 0.95f * crect.size.width, 0.01f);
  EXPECT_NEAR(frame->getContentSize().height, pitch * (count + 1), 0.01f);
  // The rows are centred on the frame, half a pitch of margin above the first and below the last.
  if (!rows.empty()) {
    // With three rows at a pitch of 75 the frame is 300 high. The first row's top lies 112.5 above
    // the middle and the frame's edge 150, which leaves 37.5, half a pitch.
    EXPECT_NEAR(rows.front().top, getPosYmiddle(frame) + pitch * count * 0.5f, 0.01f);
  }
  EXPECT_LT(worldBox(frame).getMaxY(), worldBox(board->getTitlePlate()).getMinY() + 1);
  EXPECT_GT(worldBox(frame).getMinY(), worldBox(board->getBackButton()).getMaxY() - 1);
  for (const std::string& fault : labelsOutsideTheirBoxes(board)) ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(Online, LeaderboardFont, testing::ValuesIn(kFonts), testsupport::ParamName());

TEST_F(OnlineDialogs, LeaderboardThatDoesNotParseShowsOnlyTheFrame) {
  // The last two are valid JSON of the wrong shape: an object where the list belongs, and a bare
  // array at the top. Both must end like text that is no JSON at all.
  for (const char* text : {"", "not json", R"({"leaders":{"id":"a"}})", R"([{"id":"a","place":1,"score":1}])"}) {
    SCOPED_TRACE(text);
    Dialog* board = open(DLG_MULTIPLAYER_LEADERBOARD);
    ASSERT_NE(board, nullptr);
    onNativeGetCurrentTournament(text);
    EXPECT_EQ(panelTagged(board, Dialog::kLeaderboardPlaceholderTag), nullptr);
    EXPECT_TRUE(leaderboardRows(board).empty());
    EXPECT_NE(leaderboardFrame(board), nullptr);
    // The board is closed and removed before the next text, so each document meets a fresh
    // placeholder.
    board->hide();
    step(10);
  }
}

TEST_F(OnlineDialogs, NewerLeaderboardReplacesTheOlder) {
  Dialog* board = open(DLG_MULTIPLAYER_LEADERBOARD);
  ASSERT_NE(board, nullptr);
  onNativeGetCurrentTournament(tournament(entriesAt(range(1, 11))));
  onNativeGetCurrentTournament(tournament(entriesAt(range(1, 2))));
  // Going from eleven rows to two shows up any old labels left behind, which a longer second list
  // could hide.
  EXPECT_EQ(rowTexts(leaderboardRows(board)), rowsOf({1, 2}));
  int frames = 0;
  for (const engine::NineSliceSprite* slice : bodyChildren<engine::NineSliceSprite>(board)) {
    if (slice->getSourceName() == "frame.png") ++frames;
  }
  // A second frame under the first could not be seen in the row texts, so the frames are counted
  // separately.
  EXPECT_EQ(frames, 1);
}

TEST_F(OnlineDialogs, LeaderboardAfterItsDialogClosedIsDropped) {
  Dialog* board = open(DLG_MULTIPLAYER_LEADERBOARD);
  ASSERT_NE(board, nullptr);
  board->hide();
  // Hidden but not yet removed: the document still goes nowhere.
  onNativeGetCurrentTournament(tournament(entriesAt(range(1, 3))));
  EXPECT_TRUE(leaderboardRows(board).empty());
  step(10);
  // After this the board is gone and its pointer must not be used, which is why the last check
  // goes through the opener.
  ASSERT_FALSE(isLive(board));
  onNativeGetCurrentTournament(tournament(entriesAt(range(1, 3))));
  // A document without a receiver must not open a leaderboard of its own either.
  EXPECT_TRUE(uitest::dialogsOn(opener_).empty());
}

TEST_F(OnlineDialogs, LeaderboardGoesToTheNewestOpenOne) {
  Dialog* older = open(DLG_MULTIPLAYER_LEADERBOARD);
  ASSERT_NE(older, nullptr);
  // Opened on top of the older one, so both are open when the document arrives and only their
  // order can decide between them.
  Dialog* newer = open(DLG_MULTIPLAYER_LEADERBOARD, older);
  ASSERT_NE(newer, nullptr);
  onNativeGetCurrentTournament(tournament(entriesAt(range(1, 2))));
  EXPECT_EQ(rowTexts(leaderboardRows(newer)), rowsOf({1, 2}));
  EXPECT_TRUE(leaderboardRows(older).empty());
}

// Reward

const char* const kRewardAccount = R"({"id":"me","name":"Me","rating":1500,"reward":300,"last_tournament_id":41})";

// Follows a reward from start to end. The account names a reward and tournament 41, the menu asks
// for that tournament, and its arrival opens the dialog. Showing it stores the id, so the same
// account later opens nothing.
TEST_F(OnlineDialogs, RewardIsFetchedShownOnceAndStored) {
  Dialog* menu = open(DLG_MULTIPLAYER_MENU);
  ASSERT_NE(menu, nullptr);
  account(kRewardAccount);
  EXPECT_EQ(callsNamed("getLastTournament"), std::vector<std::string>{"getLastTournament(41)"});
  EXPECT_TRUE(uitest::dialogsOn(menu).empty()) << "nothing to show before the tournament arrives";

  // Sent out of order and with a long name, to show in the panel's text that the ranking is sorted
  // and that the name is cut to its first word.
  onNativeGetLastTournament(tournament({{"b", "Bo", 2, 80}, {"a", "Annabelle Winterbottom", 1, 90}}));
  step(1);
  std::vector<Dialog*> opened = uitest::dialogsOn(menu);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]->getKind(), DLG_MULTIPLAYER_REWARD);
  ASSERT_EQ(bodyChildren<TextPanel>(opened[0]).size(), 1u);
  std::string rewardLine = GameApp::str(TEXT_REWARD_RECEIVED);
  rewardLine.replace(rewardLine.find("%d"), 2, "300");
  EXPECT_EQ(panelText(bodyChildren<TextPanel>(opened[0])[0]),
            GameApp::str(TEXT_TOURNAMENT_OVER) + "\n\n1. Annabelle\n2. Bo\n\n" + rewardLine);
  EXPECT_EQ(Scores::lastRewardMpTournamentId, 41);
  // The value in memory was checked just above. This one is read from the file, with no save
  // called by the test.
  EXPECT_EQ(storedRewardTournament(), 41) << "written at once";

  press(opened[0]->getBackButton());
  step(10);
  ASSERT_TRUE(uitest::dialogsOn(menu).empty());
  // Forgets the earlier request, so the final check sees only calls caused by the second account.
  java_.calls.clear();
  account(kRewardAccount);
  EXPECT_TRUE(uitest::dialogsOn(menu).empty()) << "the same tournament's reward is shown once";
  EXPECT_TRUE(callsNamed("getLastTournament").empty());
}

TEST_F(OnlineDialogs, RewardOfALoadedTournamentOpensAtOnce) {
  MultiplayerGame::lastTournament = std::make_unique<NetworkLeaderList>();
  // The entries are added directly and not parsed, so nothing sorts them. The dialog must take the
  // first three as they stand and number them 1 to 3, whatever their own places say.
  for (int place : {4, 2, 9, 1})
    MultiplayerGame::lastTournament->push_back({"", "P" + std::to_string(place), "", place, 0});
  // The account brings tournament 41, so a stored 40 makes this reward a new one.
  Scores::lastRewardMpTournamentId = 40;
  Dialog* menu = open(DLG_MULTIPLAYER_MENU);
  ASSERT_NE(menu, nullptr);
  account(kRewardAccount);
  EXPECT_TRUE(callsNamed("getLastTournament").empty());
  const std::vector<Dialog*> opened = uitest::dialogsOn(menu);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]->getKind(), DLG_MULTIPLAYER_REWARD);
  const std::string text = panelText(bodyChildren<TextPanel>(opened[0]).at(0));
  EXPECT_NE(text.find("\n\n1. P4\n2. P2\n3. P9\n\n"), std::string::npos)
      << "the first three of the list as it is kept, numbered by position: " << text;
  // The winner by place is fourth in the list and so falls outside the three lines.
  EXPECT_EQ(text.find("P1"), std::string::npos);
}

struct RewardCheckCase {
  const char* name;
  const char* document;
  int storedTournament;
};

// Each case fails the check for its own reason: no reward given, a reward of zero, a tournament
// already stored, and neither a tournament in the document nor one stored.
const RewardCheckCase kNoReward[] = {
    {"NoRewardGiven", R"({"name":"Me","last_tournament_id":41})", -1},
    {"RewardZero", R"({"name":"Me","reward":0,"last_tournament_id":41})", -1},
    {"SameTournamentAsStored", R"({"name":"Me","reward":300,"last_tournament_id":41})", 41},
    {"NoTournamentAndNoneStored", R"({"name":"Me","reward":300})", -1},
};

class RewardCheck : public OnlineDialogs, public testing::WithParamInterface<RewardCheckCase> {};

TEST_P(RewardCheck, OpensNothingAndAsksNothing) {
  MultiplayerGame::lastTournament = std::make_unique<NetworkLeaderList>();
  Scores::lastRewardMpTournamentId = GetParam().storedTournament;
  Dialog* menu = open(DLG_MULTIPLAYER_MENU);
  ASSERT_NE(menu, nullptr);
  // With no list loaded, a reward that got through the check would have to ask for the tournament,
  // and the last line would see that call.
  MultiplayerGame::lastTournament.reset();
  account(GetParam().document);
  EXPECT_TRUE(uitest::dialogsOn(menu).empty());
  EXPECT_TRUE(callsNamed("getLastTournament").empty());
}

INSTANTIATE_TEST_SUITE_P(Online, RewardCheck, testing::ValuesIn(kNoReward), testsupport::ParamName());

// The player's data is taken over without the menu, but the reward check belongs to the menu and
// does not run.
TEST_F(OnlineDialogs, AccountWithoutTheMenuRunsNoRewardCheck) {
  account(kRewardAccount);
  EXPECT_EQ(MultiplayerGame::myPlayer.name, "Me");
  EXPECT_TRUE(callsNamed("getLastTournament").empty());
  EXPECT_TRUE(uitest::dialogsOn(opener_).empty());
}

TEST_F(OnlineDialogs, PreviousTournamentWithoutTheMenuIsKeptForLater) {
  // The places arrive as 3, 1, 2 and the list must be kept sorted. With no menu open nothing is
  // shown yet.
  onNativeGetLastTournament(tournament({{"c", "Cy", 3, 1}, {"a", "Ann", 1, 3}, {"b", "Bo", 2, 2}}));
  ASSERT_NE(MultiplayerGame::lastTournament, nullptr);
  std::vector<std::string> names;
  for (const NetworkLeader& leader : *MultiplayerGame::lastTournament) names.push_back(leader.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bo", "Cy"})) << "sorted by place";
  EXPECT_TRUE(uitest::dialogsOn(opener_).empty());

  Dialog* menu = open(DLG_MULTIPLAYER_MENU);
  ASSERT_NE(menu, nullptr);
  account(kRewardAccount);
  // The list is already there, so the account alone opens the dialog and no request goes out.
  ASSERT_EQ(uitest::dialogsOn(menu).size(), 1u) << "the next check finds it loaded";
  EXPECT_TRUE(callsNamed("getLastTournament").empty());
}

TEST_F(OnlineDialogs, PreviousTournamentThatDoesNotParseStillOpensAnEmptyRanking) {
  Dialog* menu = open(DLG_MULTIPLAYER_MENU);
  ASSERT_NE(menu, nullptr);
  // Set directly because no account document arrives in this test. It supplies the number in the
  // reward line.
  MultiplayerGame::reward = 5;
  onNativeGetLastTournament("{broken");
  // A damaged document still leaves a list, just an empty one, so null keeps meaning that no
  // answer has come.
  ASSERT_NE(MultiplayerGame::lastTournament, nullptr);
  EXPECT_TRUE(MultiplayerGame::lastTournament->empty());
  const std::vector<Dialog*> opened = uitest::dialogsOn(menu);
  ASSERT_EQ(opened.size(), 1u);
  std::string rewardLine = GameApp::str(TEXT_REWARD_RECEIVED);
  rewardLine.replace(rewardLine.find("%d"), 2, "5");
  // The heading is followed by two line breaks, the ranking and one more break. With no ranking
  // lines the three breaks meet.
  EXPECT_EQ(panelText(bodyChildren<TextPanel>(opened[0]).at(0)),
            GameApp::str(TEXT_TOURNAMENT_OVER) + "\n\n\n" + rewardLine);
}

// Outside an online game the id is written as soon as the reward shows. During one it changes in
// memory only and reaches the file with the next save.
TEST_F(OnlineDialogs, RewardDuringAnOnlineGameWaitsForTheNextSave) {
  Game::isMultiplayer = true;
  MultiplayerGame::last_tournament_id = 41;
  MultiplayerGame::reward = 300;
  Dialog* reward = open(DLG_MULTIPLAYER_REWARD);
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(Scores::lastRewardMpTournamentId, 41);
  EXPECT_NE(storedRewardTournament(), 41);
  // The game is marked as over before saving, and the file must then hold the id without the
  // reward being shown again.
  Game::isMultiplayer = false;
  ASSERT_TRUE(Scores::saveReal());
  EXPECT_EQ(storedRewardTournament(), 41);
}

struct RewardTextCase {
  const char* name;
  std::vector<std::string> names;
  bool shrinks;
};

// Fourteen wide capitals are too broad for a ranking line at the starting height, while the short
// names leave it unchanged.
const RewardTextCase kRewardTexts[] = {
    {"ShortNamesKeepTheHeight", {"Ann", "Bo", "Cy"}, false},
    {"WideNamesShrinkTheText", {"WWWWWWWWWWWWWW", "MMMMMMMMMMMMMM", "WWWWWWWWWWWWWW"}, true},
};

class PortraitRewardText : public PortraitOnlineDialogs, public testing::WithParamInterface<RewardTextCase> {};

TEST_P(PortraitRewardText, RankingLinesKeepToTheirWidth) {
  MultiplayerGame::reward = 10;
  MultiplayerGame::lastTournament = std::make_unique<NetworkLeaderList>();
  int place = 1;
  for (const std::string& name : GetParam().names) {
    // Places count up from 1 in the order of the names, so names[0] is the line that starts with
    // "1. ".
    MultiplayerGame::lastTournament->push_back({"id", name, "", place++, 1});
  }
  Dialog* reward = open(DLG_MULTIPLAYER_REWARD);
  ASSERT_NE(reward, nullptr);
  const TextPanel* panel = bodyChildren<TextPanel>(reward).at(0);
  // The height a reward panel's text starts from. With a height of 1920 in srect it is 1920 *
  // 0.055 * 1.25 = 132.
  const float start = srect.size.height * 0.055f * 1.25f;
  if (GetParam().shrinks) {
    EXPECT_LT(panel->getTextHeight(), start);
    // Measures the first ranking line on a label of its own, in the height the panel settled on.
    // It may be at most 1.2 times the insets wide, plus two percent.
    engine::Label* widest =
        createLabelWithTTF("1. " + GetParam().names[0], Dialog::kDefaultFont, panel->getTextHeight());
    ASSERT_NE(widest, nullptr);
    EXPECT_LE(getWidth(widest), 1.2f * panel->getInsets() * 1.02f) << "within rounding of the font's sizes";
  } else {
    EXPECT_FLOAT_EQ(panel->getTextHeight(), start);
  }
  for (const std::string& fault : labelsOutsideTheirBoxes(reward)) ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(Online, PortraitRewardText, testing::ValuesIn(kRewardTexts), testsupport::ParamName());

// The game's end

struct RatingReportCase {
  const char* name;
  int we;
  int them;
  int own;
  std::string rating;  // the setNewRating call
  int gain;
};

// Own 1000 against 1200: a win reports 1017 and shows the difference of 17, even when won by a
// single point. A draw is reported like a loss, with 0 as the last argument. A gain of -1 stands
// for no gain to show.
const RatingReportCase kReports[] = {
    {"WinAgainstStronger", 510, 300, 1000, "setNewRating(-1, 1017, 1)", 17},
    {"WinByOnePoint", 501, 500, 1000, "setNewRating(-1, 1017, 1)", 17},
    {"DrawCountsAsLoss", 520, 520, 1000, "setNewRating(-1, 1004, 0)", -1},
    {"Loss", 300, 510, 1000, "setNewRating(-1, 1004, 0)", -1},
    // A rating that cannot grow any more still shows the win, with nothing gained.
    {"WinAtTheTopGainsNothing", 510, 300, INT_MAX, "setNewRating(-1, 2147483647, 1)", 0},
};

class OnlineGameOver : public OnlineDialogs, public testing::WithParamInterface<RatingReportCase> {};

TEST_P(OnlineGameOver, ReportsTheRatingLeavesAndShowsTheGain) {
  const RatingReportCase& c = GetParam();
  // The report goes out while the dialog opens, so the ratings, the online flag and the end scores
  // all have to be in place first.
  MultiplayerGame::myPlayer.rating = c.own;
  MultiplayerGame::oppPlayer.rating = 1200;
  Game::isMultiplayer = true;
  Game::end_score_we = c.we;
  Game::end_score_them = c.them;
  Dialog* over = open(DLG_GAME_OVER_SCORES);
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(callsNamed("setNewRating"), std::vector<std::string>{c.rating});
  // The online game must be left exactly once, whatever the result.
  EXPECT_EQ(callsNamed("systemMultiplayerLeaveGame").size(), 1u);
  // Zero still counts as a gain, so a win at the highest rating shows the gain text with 0 and not
  // the thanks.
  const std::string status =
      c.gain >= 0 ? GameApp::str(TEXT_RATING_GAIN) + " " + std::to_string(c.gain) : GameApp::str(TEXT_THANKS);
  // The status may stand in a panel or in a plain label, so the texts of both are gathered before
  // searching.
  std::string shown;
  for (const TextPanel* panel : bodyChildren<TextPanel>(over)) shown += panelText(panel);
  for (const engine::Label* label : bodyChildren<engine::Label>(over)) shown += label->getString();
  EXPECT_NE(shown.find(status), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(Online, OnlineGameOver, testing::ValuesIn(kReports), testsupport::ParamName());

// Callbacks

TEST_F(OnlineDialogs, AccountDocumentIsQueuedForTheScreensEvenWhenDamaged) {
  MultiplayerGame::myPlayer = {"keep", "Kept", 1, 1};
  onNativeAccount("{damaged");
  // A document that does not parse must leave the known player as it was, with no field cleared.
  EXPECT_EQ(MultiplayerGame::myPlayer, (MyPlayer{"keep", "Kept", 1, 1}));
  std::vector<int> heard;
  // The queue is read directly instead of running a frame, which would use up the event. Type and
  // value go in side by side, so the comparison also proves that exactly one event was queued.
  AppEventQueue::drain([&heard](int32_t type, int32_t value) {
    heard.push_back(type);
    heard.push_back(value);
  });
  EXPECT_EQ(heard, (std::vector<int>{PROC_ACCOUNT, 0}));
}

TEST_F(OnlineDialogs, OpponentAndSignedInNameReachThePlayers) {
  onNnativeOpponentFind(R"({"id":"o","name":"Olaf","place":7,"rating":1300,"reward":99})");
  EXPECT_EQ(MultiplayerGame::oppPlayer, (MyPlayer{"o", "Olaf", 7, 1300}));
  // The value -1 is what the reset left, so the 99 in the opponent's document was not taken over.
  EXPECT_EQ(MultiplayerGame::reward, -1) << "an opponent's document carries no reward of ours";
  onGamePlayIsLoggedIn("Zo\xC3\xAB");
  // The name holds a two-byte UTF-8 letter and must come through byte for byte.
  EXPECT_EQ(MultiplayerGame::myPlayer.name, "Zo\xC3\xAB");
}

TEST_F(OnlineDialogs, AccountCallbacksReachTheirHandlersAndLeaveTheTablesAlone) {
  OnlineCallbacks callbacks;
  bool moveHeard = false;
  // Set before the account callbacks are added, to show that adding them fills in their own
  // handlers and keeps one already there.
  callbacks.onNativeSetMultiplayerState = [&moveHeard](const std::string&) { moveHeard = true; };
  addOnlineAccountCallbacks(callbacks);
  EXPECT_FALSE(callbacks.onNativeStartMultiplayerGame) << "the table's, not set here";
  EXPECT_FALSE(callbacks.onNativeSetMultiplayerGameState);
  ASSERT_TRUE(callbacks.onNativeSetMultiplayerState) << "kept";
  // Calling it proves that the kept handler is still the test's own, not just that some handler is
  // set.
  callbacks.onNativeSetMultiplayerState("x");
  EXPECT_TRUE(moveHeard);

  // An open leaderboard is needed, or the current tournament sent below would be dropped and its
  // callback could not be checked.
  Dialog* board = open(DLG_MULTIPLAYER_LEADERBOARD);
  ASSERT_NE(board, nullptr);
  callbacks.onNativeAccount(R"({"id":"me","name":"Me"})");
  callbacks.onNnativeOpponentFind(R"({"id":"o","name":"Olaf"})");
  // One entry goes to the current tournament and two to the previous one, so swapped handlers
  // would show in the checks below.
  callbacks.onNativeGetCurrentTournament(tournament(entriesAt({1})));
  callbacks.onNativeGetLastTournament(tournament(entriesAt({2, 3})));
  callbacks.onGamePlayIsLoggedIn("Maxi");
  EXPECT_EQ(MultiplayerGame::oppPlayer.name, "Olaf");
  EXPECT_EQ(MultiplayerGame::myPlayer.id, "me");
  // The signed-in name came last and replaces the one from the account, while the identifier
  // stays.
  EXPECT_EQ(MultiplayerGame::myPlayer.name, "Maxi");
  EXPECT_EQ(rowTexts(leaderboardRows(board)), rowsOf({1}));
  ASSERT_NE(MultiplayerGame::lastTournament, nullptr);
  EXPECT_EQ(MultiplayerGame::lastTournament->size(), 2u);
}

}  // namespace
