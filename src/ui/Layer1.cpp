/*
 * Runs the shared life of screens and dialogs. A layer joins a static registry when constructed
 * and leaves it when destroyed, and broadcasts walk that registry. A button press is parked in
 * pendingMenuItem, and a short timer then passes its tag to the virtual command(), where screens
 * add their own cases. Scene changes climb to the outermost layer, build the new scene, pause the
 * old layer and hand over to the director. A language change walks the node tree, replacing labels
 * and texts on the way.
 */
#include "ui/Layer1.h"

#include <algorithm>
#include <cstdio>

#include "app/GameApp.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"
#include "game/Game.h"
#include "platform/PlatformCalls.h"
#include "screens/MainMenu.h"
#include "screens/Privacy.h"
#include "storage/PendingSaves.h"
#include "storage/Profile.h"
#include "ui/LabelLanguage.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom.h"
#include "ui/NodeHelpers.h"
#include "ui/TextId.h"
#include "ui/TextPanel.h"

std::vector<Layer1*> Layer1::layers;
int Layer1::layerNameCounter = 0;
std::map<std::string, int> Layer1::textureCache;
// Zero means not yet asked, so a platform that reports 0 is asked again by the next layer.
int Layer1::sysHeight = 0;
uint64_t Layer1::nextRegistrySerial = 0;

namespace {

// Each screen registers its kind here; a kind without a screen has no scene and a switch to it does nothing.
engine::Scene* builtInSceneFactory(SceneType type) {
  switch (type) {
    case SCENE_GAME:
      return Game::scene(0);
    case SCENE_MAIN_MENU:
      return MainMenu::scene();
    case SCENE_PRIVACY:
      return Privacy::scene();
    // startSceneInner filters out the other kinds itself, but createScene passes them on to here.
    default:
      return nullptr;
  }
}

// Shared by all layers and never null, because setSceneFactory puts the built-in one back for
// null. Callers therefore use it unchecked.
Layer1::SceneFactory sceneFactory = builtInSceneFactory;

constexpr const char* kCommandKey = "menuCallback2";

}  // namespace

Layer1* Layer1::create() {
  auto* layer = new Layer1();
  return engine::autoreleasedOrNull(layer, layer->init());
}

Layer1::Layer1() : registrySerial(++nextRegistrySerial) {
  layers.push_back(this);
  keyboardListener.reset(engine::KeyboardListener::create());
  keyboardListener->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) { onKeyReleased(key, event); };
  engine::Director::getInstance()->getInputDispatcher()->addListener(keyboardListener.get(), kKeyboardPriority);
  if (sysHeight == 0) sysHeight = systemGetVisibleFrameHeight();
}

Layer1::~Layer1() {
  // Set before the rest, so that menuCallback2 refuses to run a command on a layer that is going
  // away.
  destroying = true;
  unscheduleAll();
  // Asks for an existing director only, as the engine may already be shut down when the last
  // layers die.
  if (engine::Director* director = engine::Director::getInstanceIfExists()) {
    director->getInputDispatcher()->removeListener(keyboardListener.get());
    director->getInputDispatcher()->removeListener(touchListener.get());
  }
  keyboardListener.reset();
  touchListener.reset();
  if (auto it = std::find(layers.begin(), layers.end(), this); it != layers.end()) layers.erase(it);
}

// Operations screens override

void Layer1::pause(bool paused) {
  setMenus(!paused);
  if (keyboardListener) keyboardListener->setEnabled(!paused);
}

void Layer1::start(float) {}

std::string Layer1::str(int id) {
  // getButtonText reads its words from GameApp::str and not from this method, so the two don't
  // call each other in circles.
  if (id == TEXT_SOUND) return getButtonText(CMD_SOUND);
  return GameApp::str(id);
}

bool Layer1::procLayer(ProcLayerType type, int) {
  // Every layer relabels its own tree, then refits itself in resize().
  if (type == PROC_LANGUAGE) {
    updateLanguage(this);
    resize();
  }
  // False lets procLayers carry on, so a language switch reaches the remaining layers too.
  return false;
}

void Layer1::think(float) {
  GameApp::procEvents();
  PendingSaves::flush(PendingSaves::Stores::ScoresAndProfile);
}

bool Layer1::command(CommandType type, MenuItemImageZoom*) {
  switch (type) {
    case CMD_RATE:
    case CMD_RATE_FROM_DIALOG:
      Profile::reviewed = true;
      Profile::save();
      systemCallRateGame();
      // Only the dialog's button leaves for the main menu; plain CMD_RATE stays on the current
      // screen.
      if (type == CMD_RATE_FROM_DIALOG) startScene(SCENE_MAIN_MENU);
      return true;
    case CMD_REVIEW_NEVER:
      Profile::reviewed = true;
      Profile::save();
      startScene(SCENE_MAIN_MENU);
      return true;
    case CMD_REVIEW_LATER:
      // Restarts the count and leaves reviewed alone, unlike the two answers above that set it for
      // good.
      Profile::gamesReview = 0;
      Profile::save();
      startScene(SCENE_MAIN_MENU);
      return true;
    case CMD_MENUS_OFF:
      setMenus(false);
      return true;
    case CMD_MENUS_ON:
      setMenus(true);
      return true;
    default:
      return false;
  }
}

void Layer1::touchesEnable() {
  // A repeated call keeps the one listener and just switches the menus on again.
  if (!touchListener) {
    touchListener.reset(engine::TouchListener::create());
    touchListener->setSwallowing(true);
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
      return onTouchBegan(touch, event);
    };
    touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    touchListener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
      onTouchCancelled(touch, event);
    };
    // Tied to the layer, so the front-most layer hears a touch first.
    engine::Director::getInstance()->getInputDispatcher()->addListener(touchListener.get(), this);
  }
  setMenus(true);
}

void Layer1::touchesDisable() {
  if (touchListener) {
    engine::Director::getInstance()->getInputDispatcher()->removeListener(touchListener.get());
    touchListener.reset();
  }
  setMenus(false);
}

SceneType Layer1::getSceneType() { return SCENE_NONE; }

void Layer1::resize() {}

bool Layer1::isDialogVisible() { return false; }

bool Layer1::onTouchBegan(engine::Touch*, engine::Event*) { return false; }

void Layer1::onTouchMoved(engine::Touch*, engine::Event*) {}

void Layer1::onTouchEnded(engine::Touch*, engine::Event*) {}

void Layer1::onKeyReleased(engine::KeyCode, engine::Event*) {}

// Registry and lookup

Layer1* Layer1::getBackEndLayer1() {
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    if (*it != nullptr) return *it;
  }
  return nullptr;
}

Layer1* Layer1::getTopLayer1(engine::Node* node) {
  if (node == nullptr) return layers.empty() ? nullptr : layers.back();
  for (engine::Node* n = node; n != nullptr; n = n->getParent()) {
    if (auto* layer = dynamic_cast<Layer1*>(n)) return layer;
  }
  return nullptr;
}

bool Layer1::procLayers(ProcLayerType type, int value) {
  struct Entry {
    Layer1* layer;
    uint64_t serial;
  };
  // Handlers may add or remove layers, which would invalidate an iterator over the registry
  // itself.
  std::vector<Entry> snapshot;
  snapshot.reserve(layers.size());
  for (Layer1* layer : layers) snapshot.push_back({layer, layer->registrySerial});
  for (const Entry& entry : snapshot) {
    // A handler may destroy a later layer of the snapshot, and a new layer may reuse its address: only the
    // very layers registered when the broadcast began are called.
    const bool live = std::find(layers.begin(), layers.end(), entry.layer) != layers.end();
    // The order matters: the serial is read only once the address is known to be registered. If a
    // layer with serial 3 dies and a new one with serial 7 takes its address, the address is found
    // but 7 differs from 3, so it is skipped.
    if (!live || entry.layer->registrySerial != entry.serial) continue;
    if (entry.layer->procLayer(type, value)) return true;
  }
  return false;
}

void Layer1::setLayerName(const std::string& base) {
  layerNameBase = base;
  // One counter serves all layers, so names stay distinct even for equal bases: if "Shop" is named
  // fifth and again sixth, the results are "Shop_5" and "Shop_6".
  ++layerNameCounter;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "_%d", layerNameCounter);
  layerName = base + buffer;
}

void Layer1::setLayerName(const std::string& base, uint32_t type) {
  layerType = type;
  setLayerName(base);
}

// Commands and menus

void Layer1::menuCallback(engine::RefCounted* sender) {
  // The parked item doubles as a lock. Further presses are dropped, not queued, until
  // menuCallback2 clears it.
  if (pendingMenuItem || sender == nullptr) return;
  pendingMenuItem.reset(sender);
  scheduleOnce([this](float dt) { menuCallback2(dt); }, kCommandDelaySeconds, kCommandKey);
}

engine::MenuCallback Layer1::getMenuCallback() {
  return [this](engine::RefCounted* sender) { menuCallback(sender); };
}

void Layer1::menuCallback2(float) {
  if (destroying || !pendingMenuItem) return;
  // The handler may remove this layer from its parent; it lives until the dispatch is finished.
  engine::RefPtr<Layer1> self(this);
  engine::RefCounted* item = pendingMenuItem.get();
  auto* node = dynamic_cast<engine::Node*>(item);
  // A sender that isn't a node gets -1, and one that isn't a zoom button reaches command() as a
  // null item, so handlers must check the item before using it.
  const int tag = node != nullptr ? node->getTag() : -1;
  command(static_cast<CommandType>(tag), dynamic_cast<MenuItemImageZoom*>(item));
  // Released only after the command has returned, so presses arriving while it runs are still
  // ignored and the raw item pointer stays valid throughout.
  pendingMenuItem.reset();
}

// Each part is made only when absent, so calling this again adds nothing. The menu sits above the
// app's bottom inset, or at 0 without an app.
void Layer1::createMenus() {
  if (menusNode == nullptr) {
    menusNode = engine::Node::create();
    menusNode->setPosition(0, 0);
    addChild(menusNode, kMenusZOrder);
  }
  if (layerMenu == nullptr) {
    layerMenu = Menu2::create();
    layerMenu->setPosition(0, app != nullptr ? app->bottomInset : 0.0f);
    menusNode->addChild(layerMenu, kMenusZOrder);
  }
}

void Layer1::setMenus(bool enabled) {
  // Reaches only menus directly under menusNode; deeper ones keep their state. Before createMenus
  // just the flag is stored.
  if (menusNode != nullptr) {
    for (engine::Node* child : menusNode->getChildren()) {
      if (auto* menu = dynamic_cast<engine::Menu*>(child)) menu->setEnabled(enabled);
    }
  }
  menusEnabled = enabled;
}

engine::MenuItem* Layer1::getMenuItemByTag(int tag, engine::Menu* menu) const {
  engine::Menu* where = menu != nullptr ? menu : layerMenu;
  if (where == nullptr) return nullptr;
  return dynamic_cast<engine::MenuItem*>(where->getChildByTag(tag));
}

engine::MenuItem* Layer1::getMenuItemByTag(int tag, std::initializer_list<engine::Menu*> menus) const {
  if (menus.size() == 0) return getMenuItemByTag(tag, static_cast<engine::Menu*>(layerMenu));
  for (engine::Menu* menu : menus) {
    // Stops here because the single-menu overload would take null as layerMenu and search a menu
    // that wasn't listed. With {a, null, b} only a is searched.
    if (menu == nullptr) break;
    if (engine::MenuItem* item = getMenuItemByTag(tag, menu)) return item;
  }
  return nullptr;
}

std::string Layer1::getButtonText(CommandType type) {
  switch (type) {
    case CMD_SOUND: {
      char buffer[256];
      // Gives the translated word, a colon and the state, such as "Sound: On", cut to 255 bytes if
      // the translations are longer.
      std::snprintf(buffer, sizeof buffer, "%s: %s", GameApp::str(TEXT_SOUND).c_str(),
                    strOnOff(Profile::sounds).c_str());
      return buffer;
    }
    case CMD_LANGUAGE:
      return GameApp::str(TEXT_LANGUAGE);
    default:
      return std::string();
  }
}

std::string Layer1::strOnOff(bool on) { return GameApp::str(on ? TEXT_ON : TEXT_OFF); }

// Tests the kinds from special to general: a panel, a captioned button or a label is handled whole
// and ends the descent, and other nodes pass the call on to their children. A button without a
// caption label counts as such a node.
void Layer1::updateLanguage(engine::Node* node) {
  if (node == nullptr) return;
  if (auto* panel = dynamic_cast<TextPanel*>(node)) {
    panel->updateLanguages();
    return;
  }
  if (auto* item = dynamic_cast<MenuItemImageZoom*>(node)) {
    if (auto* caption = dynamic_cast<engine::Label*>(item->getChildByTag(MenuItemImageZoom::kCaptionTag))) {
      const std::string stateText = getButtonText(static_cast<CommandType>(item->getTag()));
      if (!stateText.empty()) {
        // The old caption may be gone after this call, so the pointer must be replaced before it
        // is used again.
        caption = recreateLabel(caption);
        caption->setString(stateText);
      } else {
        updateLanguageAppstr(caption);
      }
      updateLabelMaxWidth(caption);
      updateLabelMaxHeight(caption);
      return;
    }
  }
  if (auto* label = dynamic_cast<engine::Label*>(node)) {
    label = recreateLabel(label);
    updateLanguageAppstr(label);
    // The limits follow the new font and text because both change the measured size.
    updateLabelMaxWidth(label);
    updateLabelMaxHeight(label);
    return;
  }
  // A copy: rebuilt labels leave and join the child list during the walk.
  const std::vector<engine::Node*> children = node->getChildren();
  for (engine::Node* child : children) updateLanguage(child);
}

// Scenes

void Layer1::startScene(SceneType type) {
  Layer1* outermost = this;
  for (engine::Node* n = getParent(); n != nullptr; n = n->getParent()) {
    // Doesn't stop at the first hit: the last layer found is the outermost. A dialog inside a
    // screen thus pauses and replaces that screen, not just itself.
    if (auto* layer = dynamic_cast<Layer1*>(n)) outermost = layer;
  }
  outermost->startSceneInner(type);
}

void Layer1::startSceneInner(SceneType type) {
  // Overrides the requested scene only if the form can be shown; otherwise the request goes ahead
  // despite the open consent.
  if (systemConsentNeed() && systemConsentFormCanShow()) type = SCENE_PRIVACY;
  if (type != SCENE_PRIVACY && type != SCENE_MAIN_MENU && type != SCENE_GAME) return;
  engine::Scene* scene = sceneFactory(type);
  // The scene is built before pausing, so a failed build leaves the current screen running with
  // its menus on.
  if (scene == nullptr) return;
  pause(true);
  replaceScene(scene);
}

void Layer1::replaceScene(engine::Scene* scene) {
  acceptsCommands = false;
  engine::Director::getInstance()->replaceScene(scene);
}

void Layer1::setSceneFactory(SceneFactory factory) {
  sceneFactory = factory != nullptr ? factory : builtInSceneFactory;
}

engine::Scene* Layer1::createScene(SceneType type) { return sceneFactory(type); }

bool Layer1::testInterstitial() {
  if (!systemCanShowInterstitial()) return false;
  systemShowInterstitial();
  return true;
}

void Layer1::textureLoad(const std::string& name) {
  // The atlas is read once per name: three calls load it on the first and leave the count at 3.
  if (auto it = textureCache.find(name); it != textureCache.end()) {
    ++it->second;
    return;
  }
  engine::SpriteFrameCache::getInstance()->addFramesFromAtlas(name + RESSUFFIX + ".plist");
  textureCache.emplace(name, 1);
}

void Layer1::scheduleThink() {
  schedule([this](float dt) { think(dt); }, "think");
}
