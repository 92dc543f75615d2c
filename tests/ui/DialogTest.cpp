/*
 * Opens dialogs on an opener layer that logs what happens to it, then drives them with button
 * presses, commands, layer messages, frames and rotations. Results are read from the dialog
 * itself, the static pause list, the Profile, Scores and Game flags, the recorded platform calls
 * and the requested scenes. Since those flags and lists are shared state, tests set the flag they
 * watch or clear the call log just before the action under test. Larger rule sets are tables of
 * cases run through parameterised suites, where one body checks each row. Hiding and removal are
 * separate steps: a hidden dialog leaves the pause list at once but stays a live node until later
 * frames remove it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"
#include "game/Game.h"
#include "platform/AppEventQueue.h"
#include "storage/Profile.h"
#include "storage/Scores.h"
#include "support/ParamName.h"
#include "support/core/DialogFixture.h"
#include "ui/Dialog.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"
#include "ui/TextId.h"

namespace {

using uitest::DialogFixture;

// Returns a copy of the static list, so each comparison sees one moment. Order counts in these
// comparisons: the opener comes first, then the dialog opened on it.
std::vector<PauseDelegate*> pauseList() { return PauseDelegate::pauseVector; }

// Adds nothing to the fixture; it gives the plain tests the suite name that the parameterised
// suites below also use as their prefix.
class DialogFramework : public DialogFixture {};

TEST_F(DialogFramework, ShowBuildsThePageAndPausesTheOpener) {
  Dialog* dialog = Dialog::dlgShow(opener_, DLG_OPTIONS, -1);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getParent(), opener_);
  EXPECT_EQ(dialog->getLocalZOrder(), Dialog::kDialogZOrder);
  EXPECT_EQ(dialog->getDelegate(), opener_);
  EXPECT_EQ(dialog->getParam(), -1);
  EXPECT_TRUE(dialog->isDialogVisible());
  EXPECT_EQ(dialog->getLayerNameBase(), "DLG_OPTIONS");
  // The layer type is the kind itself, with its number in the top byte: 3 shifted left by 24 bits
  // is 0x03000000. The pause name below spells the same value as 3<<24.
  EXPECT_EQ(dialog->getLayerType(), 0x03000000u);

  EXPECT_EQ(pauseList(), (std::vector<PauseDelegate*>{opener_, dialog}));
  EXPECT_EQ(dialog->getPauseName(), "DIALOG(3<<24)");
  // A pause count tells how many open dialogs lie above a layer, so the opener has 1 and the
  // topmost dialog 0. Menus are enabled only at the layer with nothing above it.
  EXPECT_EQ(opener_->getPauseCount(), 1);
  EXPECT_EQ(dialog->getPauseCount(), 0);
  EXPECT_EQ(opener_->log, (std::vector<std::string>{"pause"}));
  EXPECT_FALSE(opener_->getMenusEnabled());
  EXPECT_TRUE(dialog->getMenusEnabled());

  MenuItemImageZoom2* title = dialog->getTitlePlate();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getParent(), dialog->getLayerMenu());
  EXPECT_EQ(title->getTag(), Dialog::kTitleTag);
  // The title plate is a menu item like the back button, but disabled, so it shows its caption
  // without acting as a button.
  EXPECT_FALSE(title->isEnabled());
  EXPECT_EQ(uitest::captionText(title), GameApp::str(11));
  MenuItemImageZoom2* back = dialog->getBackButton();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->getParent(), dialog->getLayerMenu());
  EXPECT_EQ(back->getTag(), CMD_BACK);
  EXPECT_EQ(uitest::captionText(back), GameApp::str(7));

  engine::NineSliceSprite* body = dialog->getBody();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->getParent(), dialog);
  EXPECT_EQ(body->getSourceName(), "dummy.png");
  EXPECT_EQ(body->getContentSize(), srect.size);
  EXPECT_EQ(body->getPosition(), engine::Vec2(srect.getMidX(), srect.getMidY()));
  EXPECT_TRUE(body->isCascadeOpacity());
  ASSERT_EQ(body->getChildren().size(), 1u);
  auto* background = dynamic_cast<engine::Sprite*>(body->getChildren().front());
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->getSourceName(), "fon.png");
  // The square felt covers the whole page: in landscape it is fitted to the screen's width, centred.
  EXPECT_GE(getHeight(background), srect.size.height - 0.01f);
  EXPECT_NEAR(getWidth(background), srect.size.width, 0.01f);
  // The background is a child of the body, so its centre is half the page size. The body, a child
  // of the dialog, is placed by the middle of srect instead.
  EXPECT_EQ(background->getPosition(), engine::Vec2(srect.size.width * 0.5f, srect.size.height * 0.5f));
}

// A dialog carries the layer base's per-frame duties while it is open: queued layer messages reach it.
TEST_F(DialogFramework, AnOpenDialogDrainsTheAppEventQueue) {
  Dialog* dialog = Dialog::dlgShow(opener_, DLG_SEARCH_OPPONENT, -1);
  ASSERT_NE(dialog, nullptr);
  // Pushing only queues the event. The dialog must still be visible afterwards, and closes when
  // the next frame drains the queue.
  GameApp::pushEvent(EVENT_PROC_LAYERS, PROC_ONLINE_STATE, 3);
  EXPECT_TRUE(dialog->isDialogVisible());
  step(1);
  EXPECT_FALSE(dialog->isDialogVisible()) << "the search ended without a match";
}

TEST_F(DialogFramework, StackedDialogsCountPauses) {
  Dialog* first = Dialog::dlgShow(opener_, DLG_OPTIONS, -1);
  ASSERT_NE(first, nullptr);
  Dialog* second = Dialog::dlgShow(first, DLG_DIFFICULTY, -1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->getParent(), first);
  // Opening the second dialog raises the count of every layer below it: the opener goes from 1 to
  // 2 and the first dialog from 0 to 1.
  EXPECT_EQ(opener_->getPauseCount(), 2);
  EXPECT_EQ(first->getPauseCount(), 1);
  // The callbacks mark only the edges: "pause" is logged when the count leaves 0 and "resume" when
  // it returns to 0. The steps between 1 and 2 must leave the log alone.
  EXPECT_EQ(opener_->log, (std::vector<std::string>{"pause"})) << "paused once, however many dialogs lie on top";
  EXPECT_FALSE(first->getMenusEnabled());

  second->hide();
  EXPECT_EQ(first->getPauseCount(), 0);
  EXPECT_TRUE(first->getMenusEnabled());
  EXPECT_EQ(opener_->getPauseCount(), 1);
  EXPECT_EQ(opener_->log, (std::vector<std::string>{"pause"}));

  first->hide();
  EXPECT_EQ(opener_->getPauseCount(), 0);
  EXPECT_EQ(opener_->log, (std::vector<std::string>{"pause", "resume"}));
  EXPECT_TRUE(opener_->getMenusEnabled());
  EXPECT_EQ(pauseList(), (std::vector<PauseDelegate*>{opener_}));
}

TEST_F(DialogFramework, HiddenDialogRemovesItselfAfterFiftyMilliseconds) {
  Dialog* dialog = Dialog::dlgShow(opener_, DLG_RULES, -1);
  ASSERT_NE(dialog, nullptr);
  step(1);
  dialog->hide();
  EXPECT_FALSE(dialog->isDialogVisible());
  // The pause list drops the dialog in hide() itself, so the opener does not have to wait for the
  // node to be removed.
  EXPECT_EQ(pauseList(), (std::vector<PauseDelegate*>{opener_}));
  // Four frames of 0.01 s make 40 ms, during which the hidden node must survive. The fifth frame,
  // after the loop, reaches 50 ms and removes it.
  for (int frame = 1; frame <= 4; ++frame) {
    step(1, 0.01f);
    ASSERT_TRUE(isLive(dialog)) << "removed after " << frame * 10 << " ms";
  }
  step(1, 0.01f);
  // The node may be destroyed by now, so the pointer is only handed to isLive() and never
  // dereferenced.
  EXPECT_FALSE(isLive(dialog));
  EXPECT_TRUE(uitest::dialogsOn(opener_).empty());
}

TEST_F(DialogFramework, BackButtonClosesOnceAndResumesTheOpener) {
  Dialog* dialog = Dialog::dlgShow(opener_, DLG_OPTIONS, -1);
  ASSERT_NE(dialog, nullptr);
  step(1);
  press(dialog->getBackButton());
  // This has to stop the test on failure, because the lines below still read the dialog and send
  // it a second command.
  ASSERT_TRUE(isLive(dialog));
  EXPECT_FALSE(dialog->isDialogVisible());
  EXPECT_EQ(opener_->getPauseCount(), 0);
  EXPECT_EQ(opener_->log, (std::vector<std::string>{"pause", "resume"}));

  // A second press while the dialog waits for its removal changes nothing.
  EXPECT_FALSE(dialog->command(CMD_BACK, nullptr));
  EXPECT_EQ(opener_->getPauseCount(), 0);
  EXPECT_EQ(opener_->log, (std::vector<std::string>{"pause", "resume"}));
  step(3);
  EXPECT_FALSE(isLive(dialog));
}

TEST_F(DialogFramework, ResizeWhileClosingStillRemovesTheDialog) {
  Dialog* dialog = Dialog::dlgShow(opener_, DLG_OPTIONS, -1);
  ASSERT_NE(dialog, nullptr);
  dialog->hide();
  // resize() builds the page anew. The removal that hide() started must outlast that rebuild, or
  // an invisible dialog would stay attached to the opener.
  dialog->resize();
  step(5);
  EXPECT_FALSE(isLive(dialog));
}

TEST_F(DialogFramework, CommandsWaitWhileAnotherDialogLiesOnTop) {
  Dialog* options = Dialog::dlgShow(opener_, DLG_OPTIONS, -1);
  ASSERT_NE(options, nullptr);
  Dialog* rules = Dialog::dlgShow(options, DLG_RULES, -1);
  ASSERT_NE(rules, nullptr);
  // Remembers the setting instead of assuming one, so the test works whether sounds start on or
  // off.
  const bool sounds = Profile::sounds;
  EXPECT_FALSE(options->command(CMD_SOUND, nullptr));
  EXPECT_EQ(Profile::sounds, sounds);

  // For a back press the return value does not tell whether the dialog closed: it is false here
  // although the dialog hides. Visibility is what has to be checked.
  EXPECT_FALSE(rules->command(CMD_BACK, nullptr)) << "the layer base does not handle a back press";
  EXPECT_FALSE(rules->isDialogVisible());
  // The rules dialog is hidden but no frame has run to remove it. Commands pass again because they
  // depend on the pause count, not on whether a child dialog still exists.
  EXPECT_TRUE(options->command(CMD_SOUND, nullptr));
  EXPECT_EQ(Profile::sounds, !sounds);
}

TEST_F(DialogFramework, SoundCommandSavesAndRelabelsItsButton) {
  Dialog* dialog = Dialog::dlgShow(opener_, DLG_OPTIONS, -1);
  ASSERT_NE(dialog, nullptr);
  engine::MenuItem* sound = dialog->getMenuItemByTag(CMD_SOUND);
  ASSERT_NE(sound, nullptr);
  const std::string before = uitest::captionText(sound);
  EXPECT_EQ(before, Layer1::getButtonText(CMD_SOUND));

  // Cleared first, so that a 1 afterwards can only come from the command.
  Profile::needSave = 0;
  EXPECT_TRUE(dialog->command(CMD_SOUND, nullptr));
  EXPECT_EQ(Profile::needSave, 1);
  // getButtonText() is asked again after the command, so it gives the label for the new setting.
  // The comparison with the old text then proves that the label really changed.
  EXPECT_EQ(uitest::captionText(sound), Layer1::getButtonText(CMD_SOUND));
  EXPECT_NE(uitest::captionText(sound), before);
  auto* caption = dynamic_cast<engine::Label*>(sound->getChildByTag(MenuItemImageZoom::kCaptionTag));
  ASSERT_NE(caption, nullptr);
  // The caption may take at most 90% of the button's width, so on a button 200 wide the new text
  // has to fit in 180. The extra 0.01 absorbs float rounding.
  EXPECT_LE(getWidth(caption), 0.9f * sound->getContentSize().width + 0.01f);
}

TEST_F(DialogFramework, DifficultyButtonsSetTheLevelAndClose) {
  // The three difficulty commands must have consecutive values, as level 2 is sent as
  // CMD_DIFFICULTY_0 + 2. No frame is stepped between rounds, so each new dialog opens before the
  // hidden one has had its time to be removed.
  for (int level = 0; level < 3; ++level) {
    Dialog* dialog = Dialog::dlgShow(opener_, DLG_DIFFICULTY, -1);
    ASSERT_NE(dialog, nullptr);
    // Starts from a value that is none of the levels, so choosing level 0 is seen as a change too.
    Profile::difficulty = -1;
    Profile::needSave = 0;
    EXPECT_TRUE(dialog->command(static_cast<CommandType>(CMD_DIFFICULTY_0 + level), nullptr));
    EXPECT_EQ(Profile::difficulty, level);
    EXPECT_EQ(Profile::needSave, 1);
    EXPECT_FALSE(dialog->isDialogVisible());
    EXPECT_EQ(opener_->getPauseCount(), 0);
  }
}

// One command sent to an open dialog and the kind of dialog it must put on top.
struct OpenCase {
  const char* name;
  CommandType command;
  int networkState;  // what the platform answers; below 0 is no connection
  DialogType opened;
};

// The online game and the leaderboard appear twice because the network state decides what opens:
// -1 leads to the no-connection page, while 0 already counts as connected.
const OpenCase kOpenCases[] = {
    {"Rules", CMD_RULES, -1, DLG_RULES},
    {"About", CMD_ABOUT, -1, DLG_ABOUT},
    {"Difficulty", CMD_DIFFICULTY, -1, DLG_DIFFICULTY},
    {"OnlineRules", CMD_ONLINE_RULES, -1, DLG_MULTIPLAYER_RULES},
    {"DeleteAccountQuestion", CMD_DELETE_ACCOUNT_ASK, -1, DLG_MULTIPLAYER_DELETE_ACC},
    {"OnlineGameWithoutNetwork", CMD_NEW_GAME_ONLINE, -1, DLG_NO_CONNECTION},
    {"OnlineGameWithNetwork", CMD_NEW_GAME_ONLINE, 0, DLG_SEARCH_OPPONENT},
    {"LeaderboardWithoutNetwork", CMD_LEADERBOARD, -1, DLG_NO_CONNECTION},
    {"LeaderboardWithNetwork", CMD_LEADERBOARD, 2, DLG_MULTIPLAYER_LEADERBOARD},
};

// TEST_P needs both bases: the fixture for setup and WithParamInterface for GetParam().
class DialogOpens : public DialogFixture, public testing::WithParamInterface<OpenCase> {};

TEST_P(DialogOpens, OnTopOfTheDialog) {
  // Must be set before the command is sent, since the answer decides which dialog opens.
  java_.ints["getNetworkState"] = GetParam().networkState;
  Dialog* dialog = Dialog::dlgShow(opener_, DLG_INSTRUCTIONS, -1);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->command(GetParam().command, nullptr));
  const std::vector<Dialog*> opened = uitest::dialogsOn(dialog);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]->getKind(), GetParam().opened);
  EXPECT_EQ(opened[0]->getParam(), -1);
  EXPECT_TRUE(opened[0]->isDialogVisible());
  EXPECT_EQ(dialog->getPauseCount(), 1);
  EXPECT_TRUE(dialog->isDialogVisible());
}

// The last argument generates the test names. GoogleTest requires these to be unique within the
// suite and made of letters, digits and underscores, which limits what a row's name may contain.
INSTANTIATE_TEST_SUITE_P(DialogFramework, DialogOpens, testing::ValuesIn(kOpenCases), testsupport::ParamName());

// One back press: the state before it and all it may cause. The rows are filled by position, so a
// new field must go in at the same place in every row.
struct CloseCase {
  const char* name;
  DialogType kind;
  int param;
  int gamesReview;
  bool reviewed;
  bool interstitialReady;  // what the platform answers when asked for an interstitial
  DialogType opened;       // DLG_NONE: nothing opened
  SceneType scene;         // SCENE_NONE: no scene switch
  // Also true for rows that switch scenes: the dialog is not hidden there, and the requested scene
  // takes over.
  bool staysVisible;
  // What the back button asks of the platform, in order.
  std::vector<std::string> platform;
};

// Defined above the table on purpose: namespace-scope objects in one file are initialised from top
// to bottom, and the rows copy these strings.
const std::string kConsentCheck = "javaConsentNeed()";
const std::string kInterstitialAsked = "canShowSmartInterstitial()";

// The parameter picks the route. Game over with 95 goes on to the best results and asks the
// platform nothing; with 0 or -1 it goes to the main menu after asking for an interstitial. Best
// results with 95 ask for a review from 3 games on unless one was given, so 2 games, or 7 games
// already reviewed, lead to the main menu. With -1 they just close, as do kinds without a rule of
// their own.
const CloseCase kCloseCases[] = {
    {"GameOverWithBestScoreOpensBestResults",
     DLG_GAME_OVER_SCORES,
     95,
     0,
     false,
     true,
     DLG_BEST_RESULTS,
     SCENE_NONE,
     true,
     {}},
    {"GameOverWithoutBestScoreGoesToMainMenu",
     DLG_GAME_OVER_SCORES,
     -1,
     0,
     false,
     false,
     DLG_NONE,
     SCENE_MAIN_MENU,
     true,
     {kInterstitialAsked, kConsentCheck}},
    {"GameOverShowsAReadyInterstitialOnTheWayOut",
     DLG_GAME_OVER_SCORES,
     0,
     0,
     false,
     true,
     DLG_NONE,
     SCENE_MAIN_MENU,
     true,
     {kInterstitialAsked, "smart_interstitial_show()", kConsentCheck}},
    {"BestResultsAfterEnoughGamesAsksForAReview",
     DLG_BEST_RESULTS,
     95,
     3,
     false,
     true,
     DLG_LEAVE_REVIEW,
     SCENE_NONE,
     true,
     {}},
    {"BestResultsBeforeThreeGamesGoesToMainMenu",
     DLG_BEST_RESULTS,
     95,
     2,
     false,
     true,
     DLG_NONE,
     SCENE_MAIN_MENU,
     true,
     {kConsentCheck}},
    {"BestResultsOnceRatedGoesToMainMenu",
     DLG_BEST_RESULTS,
     95,
     7,
     true,
     true,
     DLG_NONE,
     SCENE_MAIN_MENU,
     true,
     {kConsentCheck}},
    {"BestResultsFromTheMainMenuCloses", DLG_BEST_RESULTS, -1, 7, false, true, DLG_NONE, SCENE_NONE, false, {}},
    {"OptionsClose", DLG_OPTIONS, -1, 7, false, true, DLG_NONE, SCENE_NONE, false, {}},
    {"SearchOpponentLeavesTheMatchAndCloses",
     DLG_SEARCH_OPPONENT,
     -1,
     7,
     false,
     true,
     DLG_NONE,
     SCENE_NONE,
     false,
     {"systemMultiplayerLeaveGame()"}},
    {"UnknownKindCloses", static_cast<DialogType>(0x20000000u), -1, 7, false, true, DLG_NONE, SCENE_NONE, false, {}},
};

class DialogClosing : public DialogFixture, public testing::WithParamInterface<CloseCase> {};

TEST_P(DialogClosing, BackFollowsTheKindsRule) {
  const CloseCase& c = GetParam();
  Profile::gamesReview = c.gamesReview;
  Profile::reviewed = c.reviewed;
  java_.booleans["canShowSmartInterstitial"] = c.interstitialReady;
  Dialog* dialog = Dialog::dlgShow(opener_, c.kind, c.param);
  ASSERT_NE(dialog, nullptr);
  // Opening can itself call the platform, as the opponent search does, so the log is emptied to
  // leave only what the back press causes.
  java_.calls.clear();
  dialog->command(CMD_BACK, nullptr);
  EXPECT_EQ(java_.invocations(), c.platform);

  EXPECT_EQ(dialog->isDialogVisible(), c.staysVisible);
  const std::vector<Dialog*> opened = uitest::dialogsOn(dialog);
  if (c.opened == DLG_NONE) {
    EXPECT_TRUE(opened.empty());
  } else {
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->getKind(), c.opened);
    // The score must travel on to the best results page, whose own back rule depends on it.
    if (c.opened == DLG_BEST_RESULTS) {
      EXPECT_EQ(opened[0]->getParam(), c.param);
    }
  }
  // A row without a scene becomes an empty list, so the comparison also fails on an unexpected
  // switch, and on a scene requested twice.
  const std::vector<SceneType> expectedScenes =
      c.scene == SCENE_NONE ? std::vector<SceneType>{} : std::vector<SceneType>{c.scene};
  EXPECT_EQ(requestedScenes(), expectedScenes);
}

INSTANTIATE_TEST_SUITE_P(DialogFramework, DialogClosing, testing::ValuesIn(kCloseCases), testsupport::ParamName());

TEST_F(DialogFramework, GameOverBackButtonLeadsToBestResultsThenToReview) {
  Profile::gamesReview = 3;
  Profile::reviewed = false;
  Dialog* gameOver = Dialog::dlgShow(opener_, DLG_GAME_OVER_SCORES, 95);
  ASSERT_NE(gameOver, nullptr);
  step(1);
  press(gameOver->getBackButton());
  const std::vector<Dialog*> best = uitest::dialogsOn(gameOver);
  ASSERT_EQ(best.size(), 1u);
  EXPECT_EQ(best[0]->getKind(), DLG_BEST_RESULTS);
  EXPECT_EQ(best[0]->getParam(), 95);
  EXPECT_EQ(gameOver->getPauseCount(), 1);

  press(best[0]->getBackButton());
  // A scene switch would have destroyed the dialogs by now.
  ASSERT_TRUE(requestedScenes().empty());
  const std::vector<Dialog*> review = uitest::dialogsOn(best[0]);
  ASSERT_EQ(review.size(), 1u);
  EXPECT_EQ(review[0]->getKind(), DLG_LEAVE_REVIEW);
  // This page has neither plate nor back button, so both getters can return null and callers have
  // to allow for it.
  EXPECT_EQ(review[0]->getTitlePlate(), nullptr);
  EXPECT_EQ(review[0]->getBackButton(), nullptr);
  // Game over, best results and review are stacked, and each one counts once for the opener.
  EXPECT_EQ(opener_->getPauseCount(), 3);
}

TEST_F(DialogFramework, ConfirmingANewGameDropsTheSavedGame) {
  // A saved game has to exist first, or its absence after the command would prove nothing.
  Game::gstate.exist = true;
  Game::save();
  ASSERT_FALSE(Game::gstate_save.empty());
  Dialog* dialog = Dialog::dlgShow(opener_, DLG_NEW_GAME, -1);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(uitest::captionText(dialog->getBackButton()), GameApp::str(32));
  Scores::needSave = 0;
  EXPECT_TRUE(dialog->command(CMD_NEW_GAME_CONFIRM, nullptr));
  EXPECT_FALSE(Game::saveIsExist());
  EXPECT_TRUE(Game::gstate_save.empty());
  EXPECT_EQ(Scores::needSave, 1);
  EXPECT_EQ(requestedScenes(), (std::vector<SceneType>{SCENE_GAME}));
}

TEST_F(DialogFramework, DeletingTheAccountReturnsToTheMainMenu) {
  Dialog* dialog = Dialog::dlgShow(opener_, DLG_MULTIPLAYER_DELETE_ACC, -1);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(uitest::captionText(dialog->getTitlePlate()), GameApp::str(99));
  java_.calls.clear();
  EXPECT_TRUE(dialog->command(CMD_DELETE_ACCOUNT, nullptr));
  // The order matters: the account is deleted first, then comes the consent check that accompanies
  // each switch to the main menu in the closing table.
  EXPECT_EQ(java_.invocations(), (std::vector<std::string>{"gamePlayDeleteAccount()", "javaConsentNeed()"}));
  EXPECT_EQ(requestedScenes(), (std::vector<SceneType>{SCENE_MAIN_MENU}));
}

TEST_F(DialogFramework, PrivacyPolicyButtonOpensThePolicy) {
  Dialog* dialog = Dialog::dlgShow(opener_, DLG_INSTRUCTIONS, -1);
  ASSERT_NE(dialog, nullptr);
  java_.calls.clear();
  EXPECT_TRUE(dialog->command(CMD_PRIVACY_POLICY, nullptr));
  EXPECT_EQ(java_.invocations(), std::vector<std::string>{"openPrivacy()"});
}

// The platform calls that building a page of this kind makes, in order.
struct OpeningCallCase {
  const char* name;
  DialogType kind;
  std::vector<std::string> platform;
};

// Only the function name; each row appends the arguments as the log writes them, with quotes
// around strings, as in javaLogEventParam0("multiplayer_menu", "", "", 0).
const std::string kLogEvent = "javaLogEventParam0";
const OpeningCallCase kOpeningCallCases[] = {
    // Without a network the search looks for one and asks the service for nothing.
    {"SearchLogsItsEvent",
     DLG_SEARCH_OPPONENT,
     {kLogEvent + "(\"multiplayer_search_opponent\", \"\", \"\", 0)", "getNetworkState()"}},
    {"OnlineMenuLogsItsEvent", DLG_MULTIPLAYER_MENU, {kLogEvent + "(\"multiplayer_menu\", \"\", \"\", 0)"}},
    {"LeaderboardAsksForTheTournament", DLG_MULTIPLAYER_LEADERBOARD, {"getCurrentTournament(0, 0)"}},
    {"OptionsAskNothing", DLG_OPTIONS, {}},
};

class DialogOpeningCalls : public DialogFixture, public testing::WithParamInterface<OpeningCallCase> {};

// Asked again on every rebuild, as the page is built anew after a rotation or a language switch.
TEST_P(DialogOpeningCalls, ReachThePlatformOnEveryBuild) {
  Dialog* dialog = Dialog::dlgShow(opener_, GetParam().kind, -1);
  ASSERT_NE(dialog, nullptr);
  // The log is not cleared before this check, so it also requires that nothing was recorded before
  // the dialog opened.
  EXPECT_EQ(java_.invocations(), GetParam().platform);
  java_.calls.clear();
  dialog->resize();
  EXPECT_EQ(java_.invocations(), GetParam().platform);
}

INSTANTIATE_TEST_SUITE_P(DialogFramework, DialogOpeningCalls, testing::ValuesIn(kOpeningCallCases),
                         testsupport::ParamName());

TEST_F(DialogFramework, LayerBaseCommandsStillReachTheLayer) {
  Dialog* dialog = Dialog::dlgShow(opener_, DLG_OPTIONS, -1);
  ASSERT_NE(dialog, nullptr);
  // Here the menus are switched by command alone, without any dialog on top. A command that
  // neither the dialog nor the layer base handles, such as CMD_CARD below, returns false.
  EXPECT_TRUE(dialog->command(CMD_MENUS_OFF, nullptr));
  EXPECT_FALSE(dialog->getMenusEnabled());
  EXPECT_TRUE(dialog->command(CMD_MENUS_ON, nullptr));
  EXPECT_TRUE(dialog->getMenusEnabled());
  EXPECT_FALSE(dialog->command(CMD_CARD, nullptr));
}

TEST_F(DialogFramework, LanguageSwitchRebuildsThePageInTheNewLanguage) {
  Dialog* dialog = Dialog::dlgShow(opener_, DLG_OPTIONS, -1);
  ASSERT_NE(dialog, nullptr);
  // Keeps the text rather than the button, because the rebuild replaces the page's items.
  const std::string english = uitest::captionText(dialog->getBackButton());
  Profile::needSave = 0;
  EXPECT_TRUE(dialog->command(CMD_LANGUAGE, nullptr));
  EXPECT_EQ(Profile::lang, "fr");
  EXPECT_EQ(Profile::needSave, 1);
  ASSERT_EQ(GameApp::texts.size(), static_cast<size_t>(TEXT_COUNT));
  // str() is looked up after the switch and so gives the new language. Matching it shows the page
  // was built from the new texts, and the comparison with the old caption shows they differ.
  EXPECT_EQ(uitest::captionText(dialog->getTitlePlate()), GameApp::str(11));
  EXPECT_EQ(uitest::captionText(dialog->getBackButton()), GameApp::str(7));
  EXPECT_NE(uitest::captionText(dialog->getBackButton()), english);
  // Rebuilt, not stacked: one plate, one back button, the three option buttons, one page.
  EXPECT_EQ(dialog->getLayerMenu()->getChildren().size(), 5u);
  EXPECT_EQ(dialog->getBody()->getParent(), dialog);
  // A rebuild must not count as opening or closing: the dialog stays at 0 and the opener at 1.
  EXPECT_EQ(dialog->getPauseCount(), 0);
  EXPECT_EQ(opener_->getPauseCount(), 1);
  EXPECT_TRUE(dialog->isDialogVisible());
}

TEST_F(DialogFramework, UnknownKindGivesAnErrorPageWithABackButton) {
  // The top byte 0x20 matches no known page. Such a kind still yields a usable dialog with a body
  // and a back button, not a null pointer.
  Dialog* dialog = Dialog::dlgShow(opener_, static_cast<DialogType>(0x20000000u), -1);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getLayerNameBase(), "ERROR");
  EXPECT_EQ(dialog->getTitlePlate(), nullptr);
  ASSERT_NE(dialog->getBackButton(), nullptr);
  EXPECT_EQ(uitest::captionText(dialog->getBackButton()), GameApp::str(7));
  EXPECT_NE(dialog->getBody(), nullptr);
}

TEST_F(DialogFramework, KindKeepsOnlyItsTopByte) {
  // Only the top byte of 0x03000055 survives, giving 0x03000000, which is DLG_OPTIONS. The 0x55 is
  // dropped and does not leak into the parameter, which stays 4.
  Dialog* dialog = Dialog::dlgShow(opener_, static_cast<DialogType>(0x03000055u), 4);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getKind(), DLG_OPTIONS);
  EXPECT_EQ(dialog->getLayerNameBase(), "DLG_OPTIONS");
  EXPECT_EQ(dialog->getParam(), 4);
}

TEST_F(DialogFramework, TouchOnThePageReachesTheLayerBehind) {
  Dialog* dialog = Dialog::dlgShow(opener_, DLG_RULES, -1);
  ASSERT_NE(dialog, nullptr);
  step(1);
  // Below the rules' panel and left of the back button: bare page.
  const engine::Vec2 bare(srect.getMidX(), srect.getMinY() + 0.05f * srect.size.height);
  host_->touchWorld(engine::TouchPhase::Began, 0, bare);
  host_->touchWorld(engine::TouchPhase::Ended, 0, bare);
  // Began and Ended together must give one entry. The log also holds "pause" from opening the
  // dialog, so only the touches are counted.
  EXPECT_EQ(std::count(opener_->log.begin(), opener_->log.end(), "touch"), 1);
}

// One message given to one kind of dialog. Here consumed is the return value of procLayer(), and
// multiplayer is the state of Game::isMultiplayer afterwards.
struct MessageCase {
  const char* name;
  DialogType kind;
  ProcLayerType message;
  bool consumed;
  bool staysVisible;
  SceneType scene;
  bool multiplayer;
};

// The two online messages matter only to the opponent search; other kinds return false and stay as
// they are. An account message is consumed but neither closes the dialog nor switches the scene.
const MessageCase kMessageCases[] = {
    {"AccountInAnyDialog", DLG_OPTIONS, PROC_ACCOUNT, true, true, SCENE_NONE, false},
    {"AccountInOnlineMenu", DLG_MULTIPLAYER_MENU, PROC_ACCOUNT, true, true, SCENE_NONE, false},
    {"OnlineStartOpensTheTable", DLG_SEARCH_OPPONENT, PROC_ONLINE_STARTED, true, true, SCENE_GAME, true},
    {"OnlineStartElsewhereIgnored", DLG_OPTIONS, PROC_ONLINE_STARTED, false, true, SCENE_NONE, false},
    {"SearchEndedWithoutMatchCloses", DLG_SEARCH_OPPONENT, PROC_ONLINE_STATE, true, false, SCENE_NONE, false},
    {"OnlineStateElsewhereIgnored", DLG_RULES, PROC_ONLINE_STATE, false, true, SCENE_NONE, false},
    {"BackgroundNotConsumed", DLG_RULES, PROC_BACKGROUND, false, true, SCENE_NONE, false},
};

class DialogMessages : public DialogFixture, public testing::WithParamInterface<MessageCase> {};

TEST_P(DialogMessages, ByKind) {
  const MessageCase& c = GetParam();
  Dialog* dialog = Dialog::dlgShow(opener_, c.kind, -1);
  ASSERT_NE(dialog, nullptr);
  Game::isMultiplayer = false;
  EXPECT_EQ(dialog->procLayer(c.message, 0), c.consumed);
  EXPECT_EQ(dialog->isDialogVisible(), c.staysVisible);
  EXPECT_EQ(Game::isMultiplayer, c.multiplayer);
  const std::vector<SceneType> expectedScenes =
      c.scene == SCENE_NONE ? std::vector<SceneType>{} : std::vector<SceneType>{c.scene};
  EXPECT_EQ(requestedScenes(), expectedScenes);
  // The flag is static, so it is put back for the tests that run later in the same process.
  Game::isMultiplayer = false;
}

INSTANTIATE_TEST_SUITE_P(DialogFramework, DialogMessages, testing::ValuesIn(kMessageCases), testsupport::ParamName());

TEST_F(DialogFramework, SearchKeepsWaitingWhenTheOpponentIsAComputer) {
  // This hook is static and has to be in place before the message arrives. With it the search
  // starts a game and stays open, while the same message without it closes the dialog, as the
  // event queue test shows.
  Dialog::searchOpponentIsComputer = [] { return true; };
  Dialog* dialog = Dialog::dlgShow(opener_, DLG_SEARCH_OPPONENT, -1);
  ASSERT_NE(dialog, nullptr);
  java_.calls.clear();
  EXPECT_TRUE(dialog->procLayer(PROC_ONLINE_STATE, 3));
  EXPECT_EQ(java_.invocations(), std::vector<std::string>{"startMultiplayerGame(0)"});
  EXPECT_TRUE(dialog->isDialogVisible());
}

TEST_F(DialogFramework, VerifiedRewardSavesTheProfile) {
  Dialog* dialog = Dialog::dlgShow(opener_, DLG_MULTIPLAYER_REWARD, -1);
  ASSERT_NE(dialog, nullptr);
  Profile::needSave = 0;
  EXPECT_TRUE(dialog->procLayer(PROC_REWARD_VERIFIED, 0));
  EXPECT_EQ(Profile::needSave, 1);
  // The broadcast stops at the first dialog that consumes it.
  Profile::needSave = 0;
  // Sends the same message through the static broadcast rather than to the dialog directly, so the
  // flag also proves that the open dialog was reached.
  EXPECT_TRUE(Layer1::procLayers(PROC_REWARD_VERIFIED, 0));
  EXPECT_EQ(Profile::needSave, 1);
}

TEST_F(DialogFramework, BottomBannerInLandscapeIsTheBanner) {
  ASSERT_TRUE(isLandscape);
  app_->bannerHeight = 55;
  // In landscape the banner's height is returned as it is, unlike the share of the content height
  // used in portrait.
  EXPECT_FLOAT_EQ(Dialog::getBottomBannerHeight(), 55);
}

TEST_F(DialogFramework, RotationRebuildsTheOpenDialog) {
  Dialog* dialog = Dialog::dlgShow(opener_, DLG_OPTIONS, -1);
  ASSERT_NE(dialog, nullptr);
  app_->doRotate(1080, 1920);
  ASSERT_FALSE(isLandscape);
  // The items are fetched anew after the rotation, because the rebuild has replaced the earlier
  // ones.
  ASSERT_NE(dialog->getBackButton(), nullptr);
  // In portrait the back button takes 35% of the content width, so 350 of 1000, and its right edge
  // lines up with the right edge of srect.
  EXPECT_NEAR(dialog->getBackButton()->getContentSize().width, 0.35f * crect.size.width, 0.01f);
  EXPECT_NEAR(getPosRight(dialog->getBackButton()), srect.getMaxX(), 0.01f);
  ASSERT_NE(dialog->getBody(), nullptr);
  EXPECT_EQ(dialog->getBody()->getContentSize(), srect.size);
  EXPECT_EQ(dialog->getBody()->getPosition(), engine::Vec2(srect.getMidX(), srect.getMidY()));
  EXPECT_EQ(dialog->getLayerMenu()->getChildren().size(), 5u);
  EXPECT_TRUE(dialog->isDialogVisible());
  EXPECT_EQ(opener_->getPauseCount(), 1);
}

// Starts in portrait, where the banner affects the bottom inset.
class PortraitDialogFramework : public uitest::PortraitDialogFixture {};

// The page and its buttons follow the bottom inset the banner takes in portrait, and drop it in landscape.
TEST_F(PortraitDialogFramework, RotationWithABannerMovesTheMenuToTheNewInset) {
  // Has to be set before the rotation, which is when the inset is worked out from it.
  java_.floats["getBannerAdHeightPercent"] = 0.08f;
  app_->doRotate(1080, 1920);
  const float inset = app_->bottomInset;
  // Makes sure there is a real inset, since with 0 the position checks below would pass even if
  // the menu ignored it.
  ASSERT_GT(inset, 100);
  Dialog* dialog = Dialog::dlgShow(opener_, DLG_OPTIONS, -1);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getLayerMenu()->getPosition(), engine::Vec2(0, inset));

  app_->doRotate(1920, 1080);
  ASSERT_EQ(app_->bottomInset, 0);
  EXPECT_EQ(dialog->getLayerMenu()->getPosition(), engine::Vec2(0, 0));
  EXPECT_NEAR(getPosRight(dialog->getBackButton()), srect.getMaxX(), 0.01f);

  // Turning back must restore the first inset, not add a second one to it. The menu is compared
  // with the app's current value, so that check can be exact.
  app_->doRotate(1080, 1920);
  EXPECT_NEAR(app_->bottomInset, inset, 0.01f);
  EXPECT_EQ(dialog->getLayerMenu()->getPosition(), engine::Vec2(0, app_->bottomInset));
  EXPECT_EQ(dialog->getBody()->getPosition(), engine::Vec2(srect.getMidX(), srect.getMidY()));
}

TEST_F(PortraitDialogFramework, BottomBannerIsAShareOfTheContent) {
  ASSERT_FALSE(isLandscape);
  // No banner height is set here: the result is 9% of the content height, so 90 for a height of
  // 1000.
  EXPECT_FLOAT_EQ(Dialog::getBottomBannerHeight(), 0.09f * crect.size.height);
}

}  // namespace
