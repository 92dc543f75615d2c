// The privacy screen: lifecycle and the two variants (terms, consent form), the deferred button dispatch and
// the commands, the answers of the platform's consent form, and the per-frame step that leaves for the menu.
#include "screens/Privacy.h"

#include "app/GameApp.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "platform/PlatformCalls.h"
#include "storage/PendingSaves.h"
#include "storage/Profile.h"
#include "ui/Dialog.h"
#include "ui/Layer1.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"
#include "ui/SceneType.h"
#include "ui/TextId.h"
#include "ui/TextPanel.h"

Privacy* Privacy::instance = nullptr;

namespace {

constexpr const char* kThinkKey = "Privacy::think";
constexpr const char* kCommandKey = "Privacy::menuCallbackInner";
constexpr int kBackgroundZOrder = -1;

float bottomInset() { return app != nullptr ? app->bottomInset : 0.0f; }

}  // namespace

engine::Scene* Privacy::scene() {
  engine::Scene* scene = engine::Scene::create();
  if (scene == nullptr) return nullptr;
  if (Privacy* layer = Privacy::create()) scene->addChild(layer, layer->getLocalZOrder());
  return scene;
}

Privacy* Privacy::create() {
  auto* layer = new Privacy();
  return engine::autoreleasedOrNull(layer, layer->init());
}

bool Privacy::init() {
  if (!engine::Layer::init()) return false;
  staying = true;
  consentMode = false;
  pendingItem.reset();

  menu = Menu2::create();
  if (menu == nullptr) return false;
  menu->setPosition(0, bottomInset());
  addChild(menu, kMenuZOrder);
  addBackground();
  initUIBase();

  keyboardListener.reset(engine::KeyboardListener::create());
  keyboardListener->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) { onKeyReleased(key, event); };
  engine::Director::getInstance()->getInputDispatcher()->addListener(keyboardListener.get(), this);

  schedule([this](float dt) { think(dt); }, kThinkKey);
  setLocalZOrder(kScreenZOrder);
  instance = this;
  return true;
}

Privacy::~Privacy() {
  unscheduleAll();
  if (engine::Director* director = engine::Director::getInstanceIfExists()) {
    director->getInputDispatcher()->removeListener(keyboardListener.get());
  }
  keyboardListener.reset();
  if (instance == this) instance = nullptr;
}

void Privacy::initUIBase() {
  consentMode = systemConsentNeed() && systemConsentFormCanShow();
  if (consentMode) {
    init_UI_concent();
  } else {
    init_UI();
  }
}

void Privacy::resize() {
  if (menu != nullptr) {
    menu->removeAllChildren();
    menu->setPosition(0, bottomInset());
  }
  // The old text goes too, rather than lingering unseen under the new background.
  if (textPanel != nullptr) {
    textPanel->removeFromParent();
    textPanel = nullptr;
  }
  if (background != nullptr) {
    background->removeFromParent();
    background = nullptr;
  }
  addBackground();
  initUIBase();
}

void Privacy::addBackground() {
  background = createSprite("fon.png");
  if (background == nullptr) return;
  fitNodeSizeBackground(background);
  addChild(background, kBackgroundZOrder);
}

void Privacy::addTextPanel(TextPanel* panel, float y) {
  textPanel = panel;
  if (panel == nullptr) return;
  panel->setPosition(crect.getMidX(), y);
  addChild(panel);
}

void Privacy::addButton(engine::MenuItem* item) {
  if (item != nullptr && menu != nullptr) menu->addChild(item);
}

engine::MenuCallback Privacy::buttonCallback() {
  return [this](engine::RefCounted* sender) { menuCallback(sender); };
}

void Privacy::init_UI() {
  const engine::MenuCallback callback = buttonCallback();
  MenuItemImageZoom2* policy =
      Dialog::createButtonMain(TEXT_PRIVACY_POLICY, std::string(), callback, CMD_PRIVACY_POLICY);
  MenuItemImageZoom2* accept = Dialog::createButtonMain(TEXT_ACCEPT, std::string(), callback, CMD_PRIVACY_ACCEPT);
  addButton(policy);
  addButton(accept);
  const float band = Dialog::getBottomBannerHeight();
  // The stack as centerButtons lays it (both buttons and a gap of a tenth of the first), with a quarter of a
  // button free above and below, so that it neither touches the text nor the screen's edge.
  const float stackHeight = getHeight(policy) * 1.6f + getHeight(accept);

  const float width = crect.size.width;
  TextPanel* panel = TextPanel::create(TEXT_PRIVACY_INTRO, std::string(), width * 0.7f, 0);
  float panelBottom = crect.getMaxY();
  if (panel != nullptr) {
    panel->setPanelSize(engine::Size(width * 0.95f, 0), true);
    panel->setButtonsEnabled(false);
    // The panel hangs lower the taller it is; the tallest that still leaves the buttons their room.
    const float room =
        isLandscape ? (crect.getMaxY() - band - stackHeight) / 1.45f : crect.size.height - 20 - band - stackHeight;
    fitTermsText(panel, isLandscape ? panel->getTextHeight() : kTermsTextHeightPortrait, room);
    const float height = panel->getPanelSize().height;
    const float y =
        isLandscape ? crect.getMaxY() - height * 0.95f : crect.size.height - height * 0.5f + bottomInset() - 20;
    addTextPanel(panel, y);
    panelBottom = y - height * 0.5f;
  }

  // The two buttons share the room between the bottom buttons' band and the text.
  centerButtons({policy, accept}, panelBottom - band - bottomInset(), band);
  addButton(Dialog::createButtonBack(TEXT_EXIT, std::string(), callback, CMD_PRIVACY_DECLINE));
}

void Privacy::fitTermsText(TextPanel* panel, float textHeight, float maxHeight) {
  // A long text in a wide language would run into the buttons: its lines get smaller until it fits. Fewer
  // lines come with smaller ones, so each step usually overshoots and a few steps are plenty.
  constexpr int kSteps = 8;
  for (int step = 0; step < kSteps; ++step) {
    panel->setTextHeight(textHeight);
    panel->fitPanelSizeHeight(true, 0, false);
    const float height = panel->getPanelSize().height;
    if (height <= maxHeight || maxHeight <= 0) return;
    textHeight *= maxHeight / height;
  }
}

void Privacy::init_UI_concent() {
  const float width = crect.size.width * 0.95f;
  const float height = crect.size.height * (isLandscape ? 0.75f : 0.7f);
  TextPanel* panel = TextPanel::create(TEXT_PRIVACY_ADVERTS, std::string(), width, height);
  if (panel != nullptr) {
    panel->setPanelSize(engine::Size(width, 0), true);
    panel->setTextHeight(kConsentTextHeight);
    const float panelHeight = panel->getPanelSize().height;
    const float y = isLandscape ? crect.getMaxY() - panelHeight * 0.5f - crect.size.height * 0.05f
                                : crect.size.height - panelHeight * 0.5f + bottomInset() - 70;
    addTextPanel(panel, y);
  }
  const engine::MenuCallback callback = buttonCallback();
  addButton(Dialog::createButtonBack(TEXT_EXIT, std::string(), callback, CMD_BACK));
  addButton(Dialog::createButtonApply(TEXT_GAME_OVER_BACK, std::string(), callback, CMD_CONSENT_FORM));
}

void Privacy::menuCallback(engine::RefCounted* sender) {
  if (pendingItem || sender == nullptr) return;
  pendingItem.reset(sender);
  scheduleOnce([this](float dt) { menuCallbackInner(dt); }, kCommandDelaySeconds, kCommandKey);
}

void Privacy::menuCallbackInner(float) {
  if (!pendingItem) return;
  // Declining ends the engine and accepting replaces the scene: this screen lives until the dispatch is over.
  engine::RefPtr<Privacy> self(this);
  auto* node = dynamic_cast<engine::Node*>(pendingItem.get());
  if (node != nullptr) command(static_cast<CommandType>(node->getTag()));
  pendingItem.reset();
}

void Privacy::command(CommandType type) {
  switch (type) {
    case CMD_PRIVACY_ACCEPT:
      PrivacyAccept();
      break;
    case CMD_PRIVACY_POLICY:
      PrivacyShow();
      break;
    case CMD_PRIVACY_DECLINE:
    case CMD_BACK:
      PrivacyDecline();
      break;
    case CMD_CONSENT_FORM:
      systemConsentFormShow();
      break;
    default:
      break;
  }
}

void Privacy::PrivacyAccept() {
  consentMode = false;
  // The form's own answer comes back here (verified) or to PrivacyAcceptError.
  if (systemConsentNeed() && systemConsentFormCanShow()) {
    consentMode = true;
    systemConsentFormShow();
    return;
  }
  Profile::termsAccepted = 1;
  Profile::save();
  staying = false;
  systemStartAd();
}

void Privacy::PrivacyAcceptError() {
  // A form that failed must not keep the player out of the game: the terms count as accepted.
  consentMode = false;
  Profile::termsAccepted = 1;
  Profile::save();
  staying = false;
  systemStartAd();
}

void Privacy::PrivacyShow() { systemOpenPrivacy(); }

void Privacy::PrivacyDecline() { engine::Director::getInstance()->end(); }

bool Privacy::ToGame() {
  engine::Scene* menuScene = Layer1::createScene(SCENE_MAIN_MENU);
  if (menuScene == nullptr) return false;
  engine::Director::getInstance()->replaceScene(menuScene);
  return true;
}

void Privacy::onKeyReleased(engine::KeyCode key, engine::Event*) {
  if (key == engine::KeyCode::Back) PrivacyDecline();
}

void Privacy::think(float) {
  // Written here, on the frame of the acceptance, since no layer base runs on this screen to do it.
  PendingSaves::flush(PendingSaves::Stores::ScoresAndProfile);
  if (staying) return;
  // A menu that cannot be built keeps this screen, and its step, running rather than leaving a dead screen.
  if (ToGame()) unschedule(kThinkKey);
}
