// The main menu: building and rebuilding the screen, its commands, and the one-time report of an established
// user.
#include "screens/MainMenu.h"

#include <initializer_list>

#include "app/CommonHelpers.h"
#include "app/GameApp.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "engine/RefCounted.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/Game.h"
#include "platform/PlatformCalls.h"
#include "storage/Profile.h"
#include "storage/Scores.h"
#include "ui/Dialog.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"
#include "ui/TextId.h"

// Builds the menu screen, answers its buttons' commands and reports an established user once. On
// creation, init calls initUI, which fills the stack, has layOutStack place it and adds the rate
// button last, measured against the stack; resize clears the old nodes and runs initUI again.
// Presses reach command, which opens a dialog, starts the game scene or ends the engine, and
// passes other commands to Layer1. Game::isMultiplayer carries the choice of single or online play
// and is set before the game scene starts. This pointer is set in init and cleared by the
// destructor.
MainMenu* mainMenu = nullptr;

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// The stack's buttons, top down; continue only while a game is saved.
struct StackButton {
  TextId text;
  CommandType command;
};
constexpr StackButton kContinue{TEXT_CONTINUE, CMD_CONTINUE};
constexpr StackButton kStackBelowContinue[] = {
    {TEXT_NEW_GAME, CMD_NEW_GAME},         {TEXT_ONLINE_GAME, CMD_MULTIPLAYER}, {TEXT_INSTRUCTIONS, CMD_INSTRUCTIONS},
    {TEXT_BEST_RESULTS, CMD_BEST_RESULTS}, {TEXT_OPTIONS, CMD_OPTIONS},
};

// The braces choose the vector's range constructor, since iterators are not node pointers; each
// button converts to its base class and the order stays.
std::vector<engine::Node*> asNodes(const std::vector<MenuItemImageZoom2*>& buttons) {
  return {buttons.begin(), buttons.end()};
}

// The side of the rate button in portrait, which also decides how far the stack is lowered for it.
float rateSide() { return crect.size.width * (isTablet ? 0.2f : 0.25f); }

}  // namespace

engine::Scene* MainMenu::scene() {
  // If the new menu cannot be built, the pointer stays null instead of still naming the former
  // one.
  mainMenu = nullptr;
  engine::Scene* scene = engine::Scene::create();
  if (scene == nullptr) return nullptr;
  if (MainMenu* layer = MainMenu::create()) scene->addChild(layer, layer->getLocalZOrder());
  return scene;
}

MainMenu* MainMenu::create() {
  auto* layer = new MainMenu();
  return engine::autoreleasedOrNull(layer, layer->init());
}

MainMenu::~MainMenu() {
  // A newer menu may have put itself here before the old one is destroyed; the comparison keeps
  // the old one from erasing it.
  if (mainMenu == this) mainMenu = nullptr;
}

bool MainMenu::init() {
  if (!engine::Layer::init()) return false;
  mainMenu = this;
  pauseVectorAddThis("MainMenu");
  checkNewUser();
  initUI();
  scheduleThink();
  touchesEnable();
  systemSetBannerAdVisible(true);
  return true;
}

void MainMenu::initUI() {
  setLayerName("MAIN_MENU");
  isMainMenuLayer = true;
  createMenus();

  menuBackground = createSprite("fon.png");
  if (menuBackground != nullptr) {
    fitNodeSizeBackground(menuBackground);
    addChild(menuBackground);
  }

  const engine::MenuCallback callback = getMenuCallback();
  addButton(Dialog::createButtonBack(TEXT_EXIT, std::string(), callback, CMD_EXIT));
  // After a resize these are pointers to buttons already removed from the menu, so they go before
  // new ones are collected.
  stack.clear();
  if (Game::saveIsExist()) {
    stack.push_back(addButton(Dialog::createButtonMain(kContinue.text, std::string(), callback, kContinue.command)));
  }
  for (const StackButton& button : kStackBelowContinue) {
    stack.push_back(addButton(Dialog::createButtonMain(button.text, std::string(), callback, button.command)));
  }
  // addButton hands a failed button through as null. The layout uses the first and last entry and
  // each one between without asking, so nulls must be gone by then.
  std::erase(stack, nullptr);
  layOutStack();
  // Last, since its size and place follow the stack.
  if (!Profile::reviewed) addButton(createRateButton());
  setLocalZOrder(kZOrder);
}

// Centres the stack above the banner, then measures it and shrinks it only if its top passes the
// screen's edge.
void MainMenu::layOutStack() {
  if (stack.empty()) return;
  const float banner = Dialog::getBottomBannerHeight();
  // Portrait only, as in landscape the rate button stands beside the stack. On a phone 800 wide it
  // is 200 + 20 = 220.
  const float rateRoom = isLandscape || Profile::reviewed ? 0 : rateSide() + kRateMargin;
  const std::vector<engine::Node*> nodes = asNodes(stack);
  centerButtons(nodes, crect.size.height - banner - rateRoom, banner);

  // A screen too short for the stack: every button shrinks alike until the stack fits above the banner.
  const float top = getPosTop(stack.front());
  const float bottom = getPosBottom(stack.back());
  const float screenHeight = srect.size.height;
  // The second comparison keeps the divisor below positive.
  if (top > screenHeight && top > bottom) {
    // On a screen of 1000 with a banner of 100, a stack reaching from -100 to 1100 gets 900 / 1200
    // = 0.75.
    const float k = (screenHeight - banner) / (top - bottom);
    for (MenuItemImageZoom2* button : stack) {
      fitNodeSizeRescale(button, k);
      button->updateScaleOrigin();
    }
    // The shrunk stack is centred over the full height above the banner, this time without the
    // room for the rate button.
    centerButtons(nodes, crect.size.height - banner, banner);
  }
}

MenuItemImageZoom2* MainMenu::createRateButton() {
  if (stack.empty()) return nullptr;
  // Read from the placed stack, so layOutStack must have run first.
  const float firstLeft = getPosLeft(stack.front());
  // In landscape it takes half the room left of the stack and grows with its wrapped caption.
  const engine::Size size = isLandscape ? engine::Size(firstLeft * 0.5f, -1) : engine::Size(rateSide(), rateSide());
  MenuItemImageZoom2* rate =
      Dialog::createButtonFrame(TEXT_LEAVE_REVIEW, std::string(), getMenuCallback(), CMD_LEAVE_REVIEW, size);
  if (rate == nullptr) return nullptr;
  rate->setZoomScale(kRateZoom);
  rate->setAnchorPoint(engine::Vec2(0, 1));
  if (isLandscape) {
    rate->setPosition(crect.getMinX() + firstLeft * 0.1f, getPosTop(stack.front()));
  } else {
    rate->setPosition(kRateMargin, crect.size.height - kRateMargin);
  }
  fitNodeSizeResetScale(rate);
  // The top left anchor was only for placing. The centre anchor comes before the scale origin is
  // taken, so a press zooms the button about its middle.
  resetAnchorToCenter(rate);
  rate->updateScaleOrigin();
  // Later text changes (a new language) refit the caption into the same box.
  if (auto* caption = dynamic_cast<engine::Label*>(rate->getChildByTag(MenuItemImageZoom::kCaptionTag))) {
    setLabelInitScaleY(caption, caption->getScaleY());
    setLabelMaxHeight(caption, getHeight(caption), false);
  }
  return rate;
}

// Returns the button even when there is no menu to add it to, and null for null, so calls can be
// nested around the creating functions.
MenuItemImageZoom2* MainMenu::addButton(MenuItemImageZoom2* button) {
  if (button != nullptr && layerMenu != nullptr) layerMenu->addChild(button);
  return button;
}

void MainMenu::resize() {
  if (menuBackground != nullptr) {
    menuBackground->removeFromParent();
    menuBackground = nullptr;
  }
  if (layerMenu != nullptr) {
    // From here until initUI clears it, the stack lists buttons that are no longer in the menu.
    layerMenu->removeAllChildren();
    layerMenu->setPosition(0, app != nullptr ? app->bottomInset : 0.0f);
  }
  initUI();
  Layer1::resize();
}

// Commands

bool MainMenu::command(CommandType type, MenuItemImageZoom* item) {
  switch (type) {
    case CMD_NEW_GAME:
      NewGame();
      return true;
    // Sent by the online dialog's new-game button; the stack's online button sends
    // CMD_MULTIPLAYER, which opens that dialog.
    case CMD_NEW_GAME_ONLINE:
      NewGameMult();
      return true;
    case CMD_CONTINUE:
      Continue();
      return true;
    case CMD_INSTRUCTIONS:
      Dialog::dlgShow(this, DLG_INSTRUCTIONS, -1);
      return true;
    case CMD_BEST_RESULTS:
      Dialog::dlgShow(this, DLG_BEST_RESULTS, -1);
      return true;
    case CMD_OPTIONS:
      Dialog::dlgShow(this, DLG_OPTIONS, -1);
      return true;
    case CMD_EXIT:
    case CMD_BACK:
      Exit();
      return true;
    case CMD_LEAVE_REVIEW:
      LeaveReview();
      return true;
    case CMD_MULTIPLAYER:
      openMultiplayer();
      return true;
    default:
      return Layer1::command(type, item);
  }
}

void MainMenu::NewGame() { NewGameSingle(); }

void MainMenu::NewGameSingle() {
  Game::isMultiplayer = false;
  if (Game::saveIsExist()) {
    // The saved game is dropped only once the player confirms.
    Dialog::dlgShow(this, DLG_NEW_GAME, -1);
    return;
  }
  Game::saveReset();
  startScene(SCENE_GAME);
}

void MainMenu::NewGameMult() {
  Game::isMultiplayer = true;
  startScene(SCENE_GAME);
}

// Without a saved game this only resets the online flag and stays in the menu.
void MainMenu::Continue() {
  Game::isMultiplayer = false;
  if (Game::saveIsExist()) startScene(SCENE_GAME);
}

void MainMenu::Exit() {
  // The engine ends before the next per-frame step could write them.
  if (Scores::needSave != 0 && Scores::saveReal()) Scores::needSave = 0;
  if (Profile::needSave != 0 && Profile::saveReal()) Profile::needSave = 0;
  engine::Director::getInstance()->end();
}

void MainMenu::LeaveReview() {
  if (Profile::reviewed) return;
  if (layerMenu != nullptr) {
    // The button is looked up by its command, which serves as its tag.
    if (engine::Node* rate = layerMenu->getChildByTag(CMD_LEAVE_REVIEW)) rate->removeFromParent();
  }
  // The layer base marks the profile reviewed, so a rebuilt menu has no rate button either.
  command(CMD_RATE, nullptr);
}

void MainMenu::openMultiplayer() {
  if (systemGetNetworkState() < 0) {
    Dialog::dlgShow(this, DLG_NO_CONNECTION, -1);
    return;
  }
  // Requested before the dialog opens; until a player name is there, the dialog shows its loading
  // text and keeps the play button disabled.
  systemMyNetworkProfileRequest(0);
  Dialog::dlgShow(this, DLG_MULTIPLAYER_MENU, -1);
}

// Per frame, input and messages

void MainMenu::think(float dt) { Layer1::think(dt); }

void MainMenu::touchesEnable() {
  // The listener is created and registered once, however often touches are enabled.
  if (!touchListener) {
    touchListener.reset(engine::TouchListener::create());
    touchListener->setSwallowing(true);
    touchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getInputDispatcher()->addListener(touchListener.get(), this);
  }
  Layer1::touchesEnable();
}

void MainMenu::pause(bool paused) { Layer1::pause(paused); }

bool MainMenu::procLayer(ProcLayerType type, int value) {
  // Answered here without asking Layer1; other types go on to it.
  if (type == PROC_BACKGROUND) return false;
  return Layer1::procLayer(type, value);
}

bool MainMenu::isDialogVisible() { return getTopLayer1(nullptr) == this; }

void MainMenu::checkNewUser() {
  if (Profile::generateLeadSend) return;
  int32_t days = systemTagManagerGetLong("generate_lead_days");
  // Zero counts as not set, here and for the hands below, so a remote setting cannot turn a
  // threshold off with 0.
  if (days == 0) days = kLeadDaysDefault;
  const int64_t now = getCurrentTimeMilliseconds64() / 1000;
  // The division drops the started day: 47 hours after the install are 169200 / 86400 = 1, still
  // below the default of 2.
  if ((now - static_cast<int64_t>(Profile::installTime)) / kSecondsPerDay < days) return;
  // The remote key is spelled so on the platform's side.
  int32_t hands = systemTagManagerGetLong("generatde_lead_hands_played");
  if (hands == 0) hands = kLeadHandsDefault;
  if (Profile::handsPlayed < hands) return;
  // Marked and written before the report is sent, so a stop between the two steps does not lead to
  // a second report at the next start.
  Profile::generateLeadSend = true;
  Profile::saveReal();
  systemSendGenerateLead();
}
