// The statistics page through touches on its real buttons: reached from the best results, what each row shows,
// every text inside the frame in every language and orientation even with the widest numbers, the reset with
// its question, and pictures of the page for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/GameApp.h"
#include "engine/Json.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/backend/null/NullRenderBackend.h"
#include "storage/GameStats.h"
#include "storage/Profile.h"
#include "storage/Scores.h"
#include "support/ParamName.h"
#include "support/core/DialogFixture.h"
#include "support/engine/LabelBoxes.h"
#include "support/engine/PictureRegions.h"
#include "support/render/SceneScreenshot.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/TextPanel.h"

namespace {

using testsupport::labelsOutsideTheirBoxes;
using testsupport::worldBox;

// The two limits also give the longest texts: 2147483647 has 10 characters, -2147483648 has 11.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The body's texts as rows: each name with the number on its line, top to bottom and left column first.
std::vector<std::pair<std::string, std::string>> rowsOf(const Dialog* dialog) {
  // Names and numbers are told apart by anchor alone: a label anchored at its left edge is a name,
  // any other label counts as a number.
  std::vector<const engine::Label*> names;
  std::vector<const engine::Label*> numbers;
  for (const engine::Node* child : dialog->getBody()->getChildren()) {
    const auto* label = dynamic_cast<const engine::Label*>(child);
    if (label == nullptr) continue;
    (label->getAnchorPoint().x == 0 ? names : numbers).push_back(label);
  }
  // Positions within 1 unit of each other count as one column, so the columns must lie well
  // further apart than that for the sort to have a consistent order. Y grows upwards, hence the
  // larger y comes first.
  auto readingOrder = [](const engine::Label* a, const engine::Label* b) {
    if (std::abs(a->getPositionX() - b->getPositionX()) > 1) return a->getPositionX() < b->getPositionX();
    return a->getPositionY() > b->getPositionY();
  };
  std::sort(names.begin(), names.end(), readingOrder);
  std::vector<std::pair<std::string, std::string>> rows;
  for (const engine::Label* name : names) {
    // The number of a row is the nearest one to the right of its name on the same line.
    const engine::Label* number = nullptr;
    for (const engine::Label* candidate : numbers) {
      if (std::abs(candidate->getPositionY() - name->getPositionY()) > 0.5f) continue;
      if (candidate->getPositionX() <= name->getPositionX()) continue;
      // With two columns, a line can hold two numbers to the right of a left-hand name. For a name
      // at x 0 and numbers at 400 and 900, the one at 400 wins.
      if (number == nullptr || candidate->getPositionX() < number->getPositionX()) number = candidate;
    }
    // A name without a number still yields a row, so the row count stays right and the gap shows
    // up as a readable mismatch.
    rows.emplace_back(name->getString(), number != nullptr ? number->getString() : "<none on its line>");
  }
  return rows;
}

// Returns the body's own sprite, or null if there is none. Look it up again after a language
// change or rotation instead of keeping the pointer, since the body may have been rebuilt.
engine::NineSliceSprite* frameOf(const Dialog* dialog) {
  for (engine::Node* child : dialog->getBody()->getChildren()) {
    auto* slice = dynamic_cast<engine::NineSliceSprite*>(child);
    if (slice != nullptr && slice->getSourceName() == "frame.png") return slice;
  }
  return nullptr;
}

// Allows one unit of contact before calling it an overlap. With a spanning 0 to 100 on one axis, b
// starting at 99 is still clear, while b starting at 98.5 overlaps on that axis; both axes must
// overlap for a true result.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
  return a.getMinX() < b.getMaxX() - 1 && b.getMinX() < a.getMaxX() - 1 && a.getMinY() < b.getMaxY() - 1 &&
         b.getMinY() < a.getMaxY() - 1;
}

// Fills the static counters that the page reads, then offers helpers to open dialogs, follow
// buttons and check the layout. Tests that need other numbers or another language must set them
// before calling open(), or tell the open page about the change as the language loop does.
class StatsPage : public uitest::DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    Scores::best_scores = {120, 90, 40};
    Profile::gamesTotal = 7;
    Profile::winsCount = 4;
    Profile::loseCount = 3;
    Profile::roundsTotal = 61;
    // One more than the rounds, so that swapping the two rows would be noticed.
    Profile::handsPlayed = 62;
    GameStats::values = StatsValues{.contractsMade = 40,
                                    .contractsSet = 21,
                                    .nilTried = 5,
                                    .nilMade = 3,
                                    .bagsTaken = 88,
                                    .bagPenalties = 6,
                                    .roundsRecorded = 61,
                                    .bestRound = 171,
                                    .worstRound = -120,
                                    .winningRun = 1,
                                    .longestWinningRun = 2};
  }
  // GameStats::values is static and would otherwise carry this test's numbers into the next test
  // of the same process.
  void TearDown() override {
    GameStats::reset();
    DialogFixture::TearDown();
  }

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed opening
  // therefore still returns, and callers have to check for null themselves.
  Dialog* open(DialogType kind, int param = -1) {
    Dialog* dialog = Dialog::dlgShow(opener_, kind, param);
    EXPECT_NE(dialog, nullptr);
    step(1);
    return dialog;
  }

  // The dialog the button's press opened on top of the dialog; null (and a failure) otherwise.
  Dialog* pressAndFind(Dialog* on, int tag) {
    engine::MenuItem* item = on->getMenuItemByTag(tag);
    EXPECT_NE(item, nullptr) << "no button " << tag;
    if (item == nullptr) return nullptr;
    press(item);
    const std::vector<Dialog*> found = uitest::dialogsOn(on);
    // Exactly one dialog is accepted. None means the press opened nothing, and with two it would
    // be unclear which one to return.
    EXPECT_EQ(found.size(), 1u);
    return found.size() == 1 ? found[0] : nullptr;
  }

  // The page as a person sees it: every text inside the frame or its button, and the frame clear of the title
  // plate and of the buttons in the bottom corners.
  static void expectTidy(const Dialog* dialog, const std::string& where) {
    // Each fault is reported as its own non-fatal failure, so one run lists every badly placed
    // text together with the language or state it occurred in.
    for (const std::string& fault : labelsOutsideTheirBoxes(dialog)) ADD_FAILURE() << where << ": " << fault;
    const engine::NineSliceSprite* frame = frameOf(dialog);
    // This leaves only the helper, not the calling test, which goes on to its next check.
    ASSERT_NE(frame, nullptr) << where;
    for (const engine::Node* fixed : dialog->getLayerMenu()->getChildren()) {
      EXPECT_FALSE(overlaps(worldBox(frame), worldBox(fixed))) << where << ": the frame under tag " << fixed->getTag();
    }
    for (const engine::Node* child : dialog->getBody()->getChildren()) {
      if (dynamic_cast<const engine::Label*>(child) == nullptr) continue;
      const engine::Rect box = worldBox(child);
      // Only top and bottom are compared here, and without the one unit of slack that overlaps()
      // grants.
      EXPECT_GE(box.getMinY(), worldBox(frame).getMinY()) << where;
      EXPECT_LE(box.getMaxY(), worldBox(frame).getMaxY()) << where;
    }
  }
};

TEST_F(StatsPage, ShowsEveryCounterInItsRow) {
  Dialog* best = open(DLG_BEST_RESULTS, 90);
  ASSERT_NE(best, nullptr);
  engine::MenuItem* button = best->getMenuItemByTag(CMD_STATISTICS);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(uitest::captionText(button), GameApp::str(TEXT_STATISTICS));
  Dialog* page = pressAndFind(best, CMD_STATISTICS);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->getKind(), DLG_STATISTICS);
  EXPECT_EQ(uitest::captionText(page->getTitlePlate()), "Statistics");

  // Listed in the order rowsOf() gives, left column first. The win share is 4 of 7, 57.14 percent,
  // cut to 57. The last row takes longestWinningRun, 2; the current winningRun, 1, has no row.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Games played", "7"},        {"Games won", "4"},          {"Games lost", "3"},
      {"Win share", "57%"},         {"Rounds played", "61"},     {"Hands played", "62"},
      {"Our contracts made", "40"}, {"Our contracts set", "21"}, {"Your Nil bids", "5"},
      {"Your Nil bids made", "3"},  {"Bags taken", "88"},        {"Ten-bag penalties", "6"},
      {"Best round", "171"},        {"Worst round", "-120"},     {"Longest winning streak", "2"},
  };
  EXPECT_EQ(rowsOf(page), expected);

  // Back to the best results, which keeps its own way back.
  press(page->getBackButton());
  // The page gets five frames to go away before the best results are checked for leftovers on top.
  step(5);
  EXPECT_TRUE(uitest::dialogsOn(best).empty());
  EXPECT_TRUE(best->isDialogVisible());
  EXPECT_EQ(best->getPauseCount(), 0);
}

TEST_F(StatsPage, FrenchPutsASpaceBeforeThePercentSign) {
  // The strings must be reloaded before the page opens, because its rows are built from the loaded
  // texts.
  Profile::lang = "fr";
  GameApp::loadStrings();
  Dialog* page = open(DLG_STATISTICS);
  ASSERT_NE(page, nullptr);
  const auto rows = rowsOf(page);
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[3], (std::pair<std::string, std::string>{"Taux de victoire", "57 %"}));
}

TEST_F(StatsPage, ResetClearsTheStatisticsAndTheWinsAndLossesOnly) {
  // Set to non-zero values so that a reset reaching too far into Profile would be seen below.
  Profile::gamesReview = 2;
  Profile::difficulty = 2;
  Dialog* page = open(DLG_STATISTICS);
  ASSERT_NE(page, nullptr);

  // Cancel first: nothing changes.
  Dialog* question = pressAndFind(page, CMD_STATISTICS_RESET_ASK);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->getKind(), DLG_STATISTICS_RESET);
  EXPECT_EQ(uitest::captionText(question->getBackButton()), GameApp::str(TEXT_CANCEL));
  press(question->getBackButton());
  step(5);
  EXPECT_EQ(Profile::winsCount, 4);
  EXPECT_EQ(GameStats::values.contractsMade, 40);

  // The cancelled question is gone, so a new one has to be opened from the page, which stayed open
  // underneath.
  question = pressAndFind(page, CMD_STATISTICS_RESET_ASK);
  ASSERT_NE(question, nullptr);
  const std::vector<TextPanel*> panels = [&] {
    std::vector<TextPanel*> found;
    for (engine::Node* child : question->getBody()->getChildren())
      if (auto* panel = dynamic_cast<TextPanel*>(child)) found.push_back(panel);
    return found;
  }();
  ASSERT_EQ(panels.size(), 1u);
  // Compares the string's id, not its wording, so a reworded question does not break the test.
  EXPECT_EQ(panels[0]->getEntries().front().stringId, TEXT_STATS_RESET_QUESTION);
  engine::MenuItem* confirm = question->getMenuItemByTag(CMD_STATISTICS_RESET);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(uitest::captionText(confirm), GameApp::str(TEXT_CONFIRM));
  press(confirm);
  step(5);
  EXPECT_TRUE(uitest::dialogsOn(page).empty());
  EXPECT_TRUE(page->isDialogVisible());

  // Comparing the whole struct also covers values without a row of their own, such as winningRun.
  EXPECT_EQ(GameStats::values, StatsValues{});
  EXPECT_EQ(Profile::winsCount, 0);
  EXPECT_EQ(Profile::loseCount, 0);
  EXPECT_EQ(Profile::gamesTotal, 7);
  EXPECT_EQ(Profile::roundsTotal, 61);
  EXPECT_EQ(Profile::handsPlayed, 62);
  EXPECT_EQ(Profile::gamesReview, 2);
  EXPECT_EQ(Profile::difficulty, 2);

  // Both documents are written by the frames that followed.
  const std::unique_ptr<engine::JsonDoc> stats = engine::JsonDoc::parse(apptest::readFile(dataDir_ + "/stats.json"));
  ASSERT_NE(stats, nullptr);
  // The fallback of -1 tells a missing key from a stored 0, so each field must really be written
  // to the file.
  for (const StatsField& field : GameStats::fields()) EXPECT_EQ(stats->root().getInt(field.key, -1), 0) << field.key;
  const std::unique_ptr<engine::JsonDoc> profile =
      engine::JsonDoc::parse(apptest::readFile(dataDir_ + "/profile.json"));
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->root().getInt("winsCount", -1), 0);
  EXPECT_EQ(profile->root().getInt("loseCount", -1), 0);
  EXPECT_EQ(profile->root().getInt("gamesTotal", -1), 7);

  // The page below shows the zeros at once; the games, rounds and hands stay.
  const auto rows = rowsOf(page);
  // Rows 0 to 5 are games, won, lost, win share, rounds and hands; rows 6 to 14 come from
  // GameStats. The page has not been reopened, so these texts must have been refreshed in place.
  ASSERT_EQ(rows.size(), 15u);
  EXPECT_EQ(rows[0].second, "7");
  EXPECT_EQ(rows[1].second, "0");
  EXPECT_EQ(rows[2].second, "0");
  EXPECT_EQ(rows[3].second, "0%");
  // GameStats::values.roundsRecorded was seeded with 61 too but is now 0, so a row still showing
  // 61 must come from Profile::roundsTotal.
  EXPECT_EQ(rows[4].second, "61");
  EXPECT_EQ(rows[5].second, "62");
  for (size_t row = 6; row < rows.size(); ++row) EXPECT_EQ(rows[row].second, "0") << rows[row].first;
}

// Every screen, every language, the widest numbers a document can hold, and a rotation with the page open.

struct ScreenCase {
  const char* name;
  engine::Size frame;
};

const ScreenCase kScreens[] = {
    {"PhoneLandscape", {1920, 1080}},  {"PhonePortrait", {1080, 1920}},      {"TabletPortrait", {1536, 2048}},
    {"TabletLandscape", {2048, 1536}}, {"NarrowPhonePortrait", {720, 1600}},
};

// Overrides the fixture's frame size so that each case starts in its own screen format.
class StatsPageScreens : public StatsPage, public testing::WithParamInterface<ScreenCase> {
 protected:
  engine::Size frameSize() const override { return GetParam().frame; }
};

TEST_P(StatsPageScreens, EveryTextFitsItsFrame) {
  // The counters need not agree with each other; only their width matters. The win share has to
  // cope as well, since a hundred times this value no longer fits into 32 bits.
  Profile::gamesTotal = kMax;
  Profile::winsCount = kMax;
  Profile::loseCount = kMax;
  Profile::roundsTotal = kMax;
  Profile::handsPlayed = kMax;
  // Writes through the member pointer in the field table, so a newly listed field is covered
  // without touching this test. A field whose lowest value is 0 gets the maximum; one that may go
  // negative gets the minimum, which is a character longer because of its sign.
  for (const StatsField& field : GameStats::fields()) GameStats::values.*field.member = field.lowest == 0 ? kMax : kMin;
  Dialog* page = open(DLG_STATISTICS);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(rowsOf(page).size(), 15u);
  expectTidy(page, "opened");
  // The page stays open while the language changes. The order matters: set the language, load its
  // strings, then notify the layers, which would otherwise pick up the old texts. English comes
  // last, so the rotation below runs with English rows.
  for (const char* lang : {"fr", "es", "de", "en"}) {
    Profile::lang = lang;
    GameApp::loadStrings();
    Layer1::procLayers(PROC_LANGUAGE, 0);
    step(1);
    expectTidy(page, lang);
    EXPECT_EQ(rowsOf(page).size(), 15u) << lang;
    // Shows that the texts really changed; the layout checks alone would also pass with the
    // previous language still on the page.
    EXPECT_EQ(rowsOf(page)[0].first, GameApp::str(TEXT_STATS_GAMES)) << lang;
  }
  const engine::Size frame = GetParam().frame;
  // Height and width are passed swapped, which turns the screen: 720 x 1600 becomes 1600 x 720.
  host_->resizeFrame(static_cast<int>(frame.height), static_cast<int>(frame.width));
  step(1);
  // frame still holds the size before the turn, so a case that was taller than wide must now be
  // landscape. Without this stop, the checks below could pass on a page that had not turned.
  ASSERT_EQ(isLandscape, frame.height > frame.width);
  EXPECT_EQ(rowsOf(page).size(), 15u) << "rebuilt, not stacked";
  expectTidy(page, "rotated");
}

INSTANTIATE_TEST_SUITE_P(Stats, StatsPageScreens, testing::ValuesIn(kScreens), testsupport::ParamName());

// Pictures: the page and its question, each part drawn where the tree says.

struct PictureCase {
  const char* name;
  const char* file;
  DialogType kind;
  engine::Size frame;
  const char* lang;
};

// The second text becomes part of the picture's name after the prefix "dialog-", so it has to be
// unique, or two cases would share one name.
const PictureCase kPictures[] = {
    {"PageLandscape", "statistics-1920x1080", DLG_STATISTICS, {1920, 1080}, "en"},
    {"PagePortrait", "statistics-1080x1920", DLG_STATISTICS, {1080, 1920}, "en"},
    {"PageGermanPortrait", "statistics-de-1080x1920", DLG_STATISTICS, {1080, 1920}, "de"},
    {"PageFrenchLandscape", "statistics-fr-1920x1080", DLG_STATISTICS, {1920, 1080}, "fr"},
    {"ResetQuestionLandscape", "statistics-reset-1920x1080", DLG_STATISTICS_RESET, {1920, 1080}, "en"},
};

class StatsPicture : public StatsPage, public testing::WithParamInterface<PictureCase> {
 protected:
  engine::Size frameSize() const override { return GetParam().frame; }
};

TEST_P(StatsPicture, IsNotBlankAndDrawsItsParts) {
  const PictureCase& pc = GetParam();
  Profile::lang = pc.lang;
  GameApp::loadStrings();
  Dialog* dialog = open(pc.kind);
  ASSERT_NE(dialog, nullptr);
  step(10);
  std::vector<const engine::Node*> parts;
  for (const engine::Node* item : dialog->getLayerMenu()->getChildren()) parts.push_back(item);
  for (const engine::Node* child : dialog->getBody()->getChildren()) {
    if (dynamic_cast<const TextPanel*>(child) != nullptr) parts.push_back(child);
    // If a dialog has no frame, frameOf() gives null, which no child equals, so one loop serves
    // both the page and the question.
    if (child == frameOf(dialog)) parts.push_back(child);
  }
  // Keeps the loop at the end from passing merely because few or no parts were found.
  ASSERT_GE(parts.size(), 3u);
  const engine::Image image = testsupport::checkedSceneScreenshot(
      SPADES_SCREENSHOT_DIR, std::string("dialog-") + pc.file, host_->renderer(), pc.frame);
  ASSERT_GT(image.width, 0);
  // The bound is strict: a part at exactly 5 percent fails. The printed tag tells which part it
  // was.
  for (const engine::Node* part : parts)
    EXPECT_GT(testsupport::variedPercent(image, part), 5) << "tag " << part->getTag();
}

INSTANTIATE_TEST_SUITE_P(Stats, StatsPicture, testing::ValuesIn(kPictures), testsupport::ParamName());

}  // namespace
