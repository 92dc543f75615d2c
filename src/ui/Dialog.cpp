// Dialog lifecycle: opening, the page with its title plate and back button, showing and hiding with pause
// counting, rebuilding after a rotation or language switch, commands and layer messages.
#include "ui/Dialog.h"

#include <cstdio>

#include "app/GameApp.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"
#include "game/Game.h"
#include "platform/PlatformCalls.h"
#include "storage/Profile.h"
#include "storage/Scores.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"

// Asked by procLayer when the online state changes on the opponent search page. While it is null,
// that page simply closes.
bool (*Dialog::searchOpponentIsComputer)() = nullptr;

namespace {

// The top byte alone tells the kind of a dialog: 0x05000001 and 0x05000000 count as the same one.
constexpr uint32_t kKindMask = 0xFF000000u;

// A negative network state means no connection; the online commands then open DLG_NO_CONNECTION
// instead of their own page.
bool hasNetwork() { return systemGetNetworkState() >= 0; }

}  // namespace

// Opening

Dialog* Dialog::dlgShow(Layer1* layer, DialogType kind, int param) {
  // The layer serves both as the receiver of the dialog's commands and as its parent node. The
  // name stays empty because init ignores it and takes the layer name from kKinds.
  Dialog* dialog = create(layer, std::string(), kind, param);
  if (dialog == nullptr) return nullptr;
  if (layer != nullptr) layer->addChild(dialog, dialog->getLocalZOrder());
  dialog->show();
  return dialog;
}

Dialog* Dialog::create(CommandDelegate* delegate, const std::string& name, DialogType kind, int param) {
  auto* dialog = new Dialog();
  return engine::autoreleasedOrNull(dialog, dialog->init(delegate, name, kind, param));
}

// In portrait the banner strip is a fixed 9% of the height, so 1000 units give 90. In landscape it
// is the height the app holds, or 0 without an app.
float Dialog::getBottomBannerHeight() {
  if (!isLandscape) return 0.09f * crect.size.height;
  return app != nullptr ? app->bannerHeight : 0.0f;
}

// One row per kind: its layer name, title text, back button text and the method that fills the
// body. TEXT_NONE leaves the title plate or the back button out. A row's kind must have its lower
// 24 bits clear, as infoOf compares it with a masked value and would never find it otherwise.
const Dialog::KindInfo Dialog::kKinds[] = {
    {DLG_INSTRUCTIONS, "DLG_INSTRUCTIONS", TEXT_INSTRUCTIONS, TEXT_BACK, &Dialog::init_dlg_instructions},
    {DLG_BEST_RESULTS, "DLG_BEST_RESULTS", TEXT_BEST_RESULTS, TEXT_BACK, &Dialog::init_dlg_best_results},
    {DLG_OPTIONS, "DLG_OPTIONS", TEXT_OPTIONS, TEXT_BACK, &Dialog::init_dlg_options},
    {DLG_RULES, "DLG_RULES", TEXT_RULES, TEXT_BACK, &Dialog::init_dlg_rules},
    {DLG_ABOUT, "DLG_ABOUT", TEXT_ABOUT, TEXT_BACK, &Dialog::init_dlg_about},
    {DLG_DIFFICULTY, "DLG_DIFFICULTY", TEXT_DIFFICULTY, TEXT_BACK, &Dialog::init_dlg_difficulty},
    {DLG_NEW_GAME, "DLG_NEW_GAME", TEXT_NEW_GAME, TEXT_CANCEL, &Dialog::init_dlg_new_game},
    {DLG_GAME_OVER_SCORES, "DLG_GAME_OVER_SCORES", TEXT_GAME_OVER, TEXT_GAME_OVER_BACK,
     &Dialog::init_dlg_game_over_scores},
    {DLG_LEAVE_REVIEW, "DLG_LEAVE_REVIEW", TEXT_NONE, TEXT_NONE, &Dialog::init_dlg_leave_review},
    {DLG_SEARCH_OPPONENT, "DLG_SEARCH_OPPONENT", TEXT_NEW_GAME, TEXT_BACK, &Dialog::init_dlg_search_opponent},
    {DLG_MULTIPLAYER_MENU, "DLG_MULTIPLAYER_MENU", TEXT_ONLINE_GAME, TEXT_BACK, &Dialog::init_dlg_multiplayer},
    {DLG_MULTIPLAYER_RULES, "DLG_MULTIPLAYER_RULES", TEXT_RULES, TEXT_BACK, &Dialog::init_dlg_multiplayer_rules},
    {DLG_MULTIPLAYER_LEADERBOARD, "DLG_MULTIPLAYER_LEADERBOARD", TEXT_LEADERBOARD, TEXT_BACK,
     &Dialog::init_dlg_multiplayer_leaderboard},
    {DLG_MULTIPLAYER_DELETE_ACC, "DLG_MULTIPLAYER_DELETE_ACC", TEXT_DELETE_ACCOUNT, TEXT_CANCEL,
     &Dialog::init_dlg_multiplayer_delete_account},
    {DLG_MULTIPLAYER_REWARD, "DLG_MULTIPLAYER_REWARD", TEXT_REWARD, TEXT_BACK, &Dialog::init_dlg_multiplayer_reward},
    {DLG_NO_CONNECTION, "DLG_NO_CONNECTION", TEXT_ONLINE_GAME, TEXT_BACK, &Dialog::init_dlg_no_connection},
    {DLG_STATISTICS, "DLG_STATISTICS", TEXT_STATISTICS, TEXT_BACK, &Dialog::init_dlg_statistics},
    {DLG_STATISTICS_RESET, "DLG_STATISTICS_RESET", TEXT_STATS_RESET, TEXT_CANCEL, &Dialog::init_dlg_statistics_reset},
};

// A kind outside the list still gets a working page with a back button.
const Dialog::KindInfo Dialog::kUnknownKind{DLG_NONE, "ERROR", TEXT_NONE, TEXT_BACK, nullptr};

const Dialog::KindInfo& Dialog::infoOf(DialogType kind) {
  const auto top = static_cast<uint32_t>(kind) & kKindMask;
  for (const KindInfo& info : kKinds) {
    if (static_cast<uint32_t>(info.kind) == top) return info;
  }
  return kUnknownKind;
}

Dialog::~Dialog() = default;

bool Dialog::init(CommandDelegate* opener, const std::string&, DialogType type, int value) {
  if (!engine::Layer::init()) return false;
  visible = false;
  body = nullptr;
  backButton = nullptr;
  titlePlate = nullptr;
  // Only the top byte is kept, so the comparisons of kind with the DLG_ constants hold. kind and
  // param are set before initUI, which chooses the page by kind and runs the method that fills it.
  kind = static_cast<DialogType>(static_cast<uint32_t>(type) & kKindMask);
  param = value;
  delegate = opener;
  createMenus();
  initUI();
  setLocalZOrder(kDialogZOrder);
  touchesEnable();
  scheduleThink();
  return true;
}

// Builds the whole page from the kind's row. It runs from init and again from each resize before
// closing, so everything here, the events and the tournament request included, happens once per
// build and not once per dialog.
void Dialog::initUI() {
  const KindInfo& info = infoOf(kind);
  if (kind == DLG_SEARCH_OPPONENT) systemLogEvent("multiplayer_search_opponent");
  if (kind == DLG_MULTIPLAYER_MENU) systemLogEvent("multiplayer_menu");
  if (kind == DLG_MULTIPLAYER_LEADERBOARD) systemGetCurrentTournament(0, 0);
  setLayerName(info.name, static_cast<uint32_t>(kind));

  if (info.titleTextId != TEXT_NONE) {
    titlePlate = createButtonHead(info.titleTextId, std::string(), getMenuCallback(), kTitleTag);
    if (titlePlate != nullptr && layerMenu != nullptr) layerMenu->addChild(titlePlate);
  }
  if (info.backTextId != TEXT_NONE) {
    backButton = createButtonBack(info.backTextId, std::string(), getMenuCallback(), CMD_BACK);
    if (backButton != nullptr && layerMenu != nullptr) layerMenu->addChild(backButton);
  }

  // The body carries the background and whatever the kind adds, so resize can drop the page's
  // content through this one node. It is centred on the screen here; show and resize then move it
  // to the middle of srect.
  body = createSprite<engine::NineSliceSprite>("dummy.png");
  if (body != nullptr) {
    body->setContentSize(srect.size);
    body->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    body->setPosition(screen.width * 0.5f, screen.height * 0.5f);
    addChild(body);
    if (engine::Sprite* background = createSprite("fon.png")) {
      fitNodeSizeBackground(background);
      body->addChild(background);
    }
  }
  initBody();
}

void Dialog::initBody() {
  // Kinds without a filling method, such as the unknown one, keep just the background, with the
  // title and back button their row asks for.
  if (const auto fill = infoOf(kind).initBody) (this->*fill)();
}

// Lifecycle

void Dialog::show() {
  // A second call does nothing, so that one pauseInc here is matched by the one pauseDec in hide.
  if (visible) return;
  visible = true;
  if (body != nullptr) {
    // The children follow the opacity of the body, so the page can fade as one.
    body->setCascadeOpacity(true);
    body->setPosition(srect.getMidX(), srect.getMidY());
  }
  if (menusNode != nullptr) menusNode->setCascadeOpacity(true);
  char name[32];
  // The top byte is printed as a number: kind 0x05000000 gives "DIALOG(5<<24)".
  std::snprintf(name, sizeof name, "DIALOG(%d<<24)", static_cast<int>(static_cast<uint32_t>(kind) >> 24));
  pauseVectorAddThis(name);
  pauseInc();
}

// Undoes show at once, but leaves the node in the tree until the delay has run out. Meanwhile
// visible is false, so command refuses further presses and a repeated hide does not lower the
// pause count twice.
void Dialog::hide() {
  if (!visible) return;
  visible = false;
  pauseDec();
  pauseVectorRemoveThis();
  unschedule("think");
  // Tells resize to leave the body alone: the removal below runs as an action on it, and replacing
  // the body would take the pending removal away with it.
  closing = true;
  // The removal destroys the dialog; the engine keeps the running action and its target alive meanwhile.
  engine::Node* runner = body != nullptr ? static_cast<engine::Node*>(body) : static_cast<engine::Node*>(this);
  runner->runAction(engine::Sequence::create(
      {engine::Delay::create(kRemoveDelaySeconds), engine::Call::create([this] { removeFromParent(); })}));
}

// Rebuilds the page from nothing for the new screen size or language, keeping kind, param and the
// pause count. The base class is told in either case, even while the dialog is closing.
void Dialog::resize() {
  if (!closing) {
    if (body != nullptr) {
      body->removeAllChildren();
      body->removeFromParent();
      body = nullptr;
    }
    if (layerMenu != nullptr) {
      layerMenu->removeAllChildren();
      layerMenu->setPosition(0, app != nullptr ? app->bottomInset : 0.0f);
    }
    // Both pointed to children of the menu just emptied, and initUI sets them again only for kinds
    // that have them.
    backButton = nullptr;
    titlePlate = nullptr;
    initUI();
    // The new body needs the opacity and position that show gave the old one. Calling show would
    // not help, as it returns at once for a visible dialog.
    if (visible && body != nullptr) {
      body->setCascadeOpacity(true);
      body->setPosition(srect.getMidX(), srect.getMidY());
    }
  }
  Layer1::resize();
}

void Dialog::think(float dt) { Layer1::think(dt); }

void Dialog::pause(bool paused) { Layer1::pause(paused); }

bool Dialog::onTouchBegan(engine::Touch*, engine::Event*) { return false; }

// Refuses commands while the dialog is hidden or paused. Otherwise it handles its own and passes
// the rest to Layer1. Pages opened from here get this dialog as their layer, so they lie above it
// and report to it.
bool Dialog::command(CommandType type, MenuItemImageZoom* item) {
  if (!visible || pauseCount > 0) return false;
  switch (type) {
    case CMD_PRIVACY_POLICY:
      systemOpenPrivacy();
      return true;
    case CMD_RULES:
      // The param of -1 marks a page that was not reached from a finished game; the CMD_BACK case
      // tests for values above 0.
      dlgShow(this, DLG_RULES, -1);
      return true;
    case CMD_ABOUT:
      dlgShow(this, DLG_ABOUT, -1);
      return true;
    case CMD_DIFFICULTY:
      dlgShow(this, DLG_DIFFICULTY, -1);
      return true;
    case CMD_SOUND:
      Profile::sounds = !Profile::sounds;
      Profile::save();
      // Comes after the switch, so that the caption is fetched for the new setting.
      updateButton(CMD_SOUND);
      return true;
    case CMD_DIFFICULTY_0:
    case CMD_DIFFICULTY_1:
    case CMD_DIFFICULTY_2:
    case CMD_DIFFICULTY_3:
      // The first three commands must have consecutive values, as CMD_DIFFICULTY_2 gives 2 by
      // subtraction. The fourth is named on its own and may have any value.
      Profile::difficulty = type == CMD_DIFFICULTY_3 ? 3 : type - CMD_DIFFICULTY_0;
      Profile::save();
      hide();
      return true;
    case CMD_NEW_GAME_CONFIRM:
      new_game_reset();
      return true;
    case CMD_STATISTICS:
      dlgShow(this, DLG_STATISTICS, -1);
      return true;
    case CMD_STATISTICS_RESET_ASK:
      dlgShow(this, DLG_STATISTICS_RESET, -1);
      return true;
    case CMD_STATISTICS_RESET:
      resetStatistics();
      return true;
    case CMD_DELETE_ACCOUNT:
      systemGamePlayDeleteAccount();
      startScene(SCENE_MAIN_MENU);
      return true;
    case CMD_NEW_GAME_ONLINE:
      dlgShow(this, hasNetwork() ? DLG_SEARCH_OPPONENT : DLG_NO_CONNECTION, -1);
      return true;
    case CMD_ONLINE_RULES:
      dlgShow(this, DLG_MULTIPLAYER_RULES, -1);
      return true;
    case CMD_LEADERBOARD:
      dlgShow(this, hasNetwork() ? DLG_MULTIPLAYER_LEADERBOARD : DLG_NO_CONNECTION, -1);
      return true;
    case CMD_DELETE_ACCOUNT_ASK:
      dlgShow(this, DLG_MULTIPLAYER_DELETE_ACC, -1);
      return true;
    case CMD_LANGUAGE:
      // The order matters: the language changes first, then the strings are loaded, and only then
      // are the layers told, or they would rebuild with the old texts.
      Profile::nextLang();
      Profile::save();
      GameApp::loadStrings();
      // Every live layer relabels and rebuilds itself, this dialog included.
      procLayers(PROC_LANGUAGE, 0);
      Layer1::command(type, item);
      return true;
    case CMD_BACK:
      // After a game, back leads onward instead of closing. A param of 1 or more goes to the best
      // results and is handed on, so that page knows it too came after a game; otherwise the main
      // menu follows.
      if (kind == DLG_GAME_OVER_SCORES) {
        if (param >= 1) {
          dlgShow(this, DLG_BEST_RESULTS, param);
        } else {
          testInterstitial();
          startScene(SCENE_MAIN_MENU);
        }
        return true;
      }
      if (kind == DLG_BEST_RESULTS && param > 0) {
        // Opened after a game: the review request comes only once the player has had a few games.
        if (Profile::gamesReview < 3 || Profile::reviewed) {
          startScene(SCENE_MAIN_MENU);
        } else {
          dlgShow(this, DLG_LEAVE_REVIEW, -1);
        }
        return true;
      }
      // Backing out of the search also leaves the online game, before the page closes.
      if (kind == DLG_SEARCH_OPPONENT) systemMultiplayerLeaveGame();
      hide();
      return Layer1::command(type, item);
    default:
      return Layer1::command(type, item);
  }
}

bool Dialog::procLayer(ProcLayerType type, int value) {
  switch (type) {
    case PROC_REWARD_VERIFIED:
      Profile::save();
      return true;
    case PROC_ONLINE_STARTED:
      if (kind == DLG_SEARCH_OPPONENT) {
        // Set before the game scene starts. From here on Scores::saveReal writes nothing, which
        // protects the saved single game.
        Game::isMultiplayer = true;
        startScene(SCENE_GAME);
        return true;
      }
      // On any other page a start counts as a mere state change, so Layer1 receives
      // PROC_ONLINE_STATE and not the type that came in.
      return procLayer(PROC_ONLINE_STATE, value);
    case PROC_ONLINE_STATE:
      if (kind == DLG_SEARCH_OPPONENT) {
        // Against a computer opponent the game is started from here; in every other case the
        // search page closes.
        if (searchOpponentIsComputer != nullptr && searchOpponentIsComputer()) {
          systemStartMultiplayerGame(0);
        } else {
          hide();
        }
        return true;
      }
      return Layer1::procLayer(type, value);
    case PROC_ACCOUNT:
      // The message counts as handled on every kind of dialog, though only the multiplayer menu
      // shows the account.
      if (kind == DLG_MULTIPLAYER_MENU) updateMultiplayerAccount();
      return true;
    default:
      return Layer1::procLayer(type, value);
  }
}

// Finds the button by its command, which serves as the item's tag. Does nothing when the present
// page has no such button or the button has no caption.
void Dialog::updateButton(CommandType type) {
  engine::MenuItem* item = getMenuItemByTag(type);
  if (item == nullptr) return;
  auto* caption = dynamic_cast<engine::Label*>(item->getChildByTag(MenuItemImageZoom::kCaptionTag));
  if (caption == nullptr) return;
  caption->setString(getButtonText(type));
  // The caption keeps the width limit the factory gave it.
  updateLabelMaxWidth(caption);
}

void Dialog::new_game_reset() {
  Game::saveDelete();
  // Rebuilds the saved fragment from the emptied record, so the next scores save leaves the game out.
  Game::save();
  // Only requests the write, so the new game starts without waiting for the file.
  Scores::save();
  startScene(SCENE_GAME);
}

// Searches from the end of the layer list and skips dialogs already hidden but not yet removed.
// The kind must be given with its lower 24 bits clear, as the stored one is masked and compared
// whole.
Dialog* Dialog::findNewestDialog(DialogType kind) {
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    auto* dialog = dynamic_cast<Dialog*>(*it);
    if (dialog != nullptr && dialog->kind == kind && dialog->visible) return dialog;
  }
  return nullptr;
}
