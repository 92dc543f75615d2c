#pragma once
// The base of every screen and dialog that takes commands: the registry of live layers, the deferred
// command path from buttons, the menus container, layer messages, scene switching and per-frame duties.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/EngineFwd.h"
#include "engine/InputDispatcher.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/RefCounted.h"
#include "ui/CommandDelegate.h"
#include "ui/CommandType.h"
#include "ui/PauseDelegate.h"
#include "ui/ProcLayerType.h"
#include "ui/SceneType.h"

class Menu2;
class MenuItemImageZoom;

class Layer1 : public engine::Layer, public PauseDelegate, public CommandDelegate {
 public:
  // Builds the scene of a kind, or null when that screen cannot be built.
  using SceneFactory = engine::Scene* (*)(SceneType type);

  static constexpr float kCommandDelaySeconds = 0.01f;
  static constexpr int kMenusZOrder = 6;
  static constexpr int kKeyboardPriority = -11;

  // A plain layer with the whole machinery and no screen of its own.
  static Layer1* create();

  // Operations screens override, in slot order
  // Menus and the keyboard off while paused, back on when resumed.
  void pause(bool paused) override;
  virtual void start(float dt);
  // The text of an id; the sound switch (TEXT_SOUND) comes with its on/off word.
  virtual std::string str(int id);
  // True when the message was consumed; a language switch is never consumed.
  virtual bool procLayer(ProcLayerType type, int value);
  // The shared per-frame duties: the app event queue, then the stores' pending saves.
  virtual void think(float dt);
  // The layer-base commands (rating, review, menus on and off); false for the rest.
  bool command(CommandType type, MenuItemImageZoom* item) override;
  virtual void touchesEnable();
  virtual void touchesDisable();
  virtual SceneType getSceneType();
  virtual void resize();
  virtual bool isDialogVisible();

  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

  // Registry and lookup
  // The newest live layer, or null.
  static Layer1* getBackEndLayer1();
  // The nearest Layer1 from the node up its parents (itself included); with null, the newest live layer.
  static Layer1* getTopLayer1(engine::Node* node);
  // Oldest layer first, until one consumes the message; layers made or destroyed meanwhile do not disturb it.
  static bool procLayers(ProcLayerType type, int value);
  void setLayerName(const std::string& base);
  void setLayerName(const std::string& base, uint32_t type);
  const std::string& getLayerName() const { return layerName; }
  const std::string& getLayerNameBase() const { return layerNameBase; }
  uint32_t getLayerType() const { return layerType; }

  // Commands and menus
  // The callback bound into every button of the layer: the command runs 0.01 s later, one at a time.
  void menuCallback(engine::RefCounted* sender);
  engine::MenuCallback getMenuCallback();
  bool hasPendingCommand() const { return static_cast<bool>(pendingMenuItem); }
  void createMenus();
  void setMenus(bool enabled);
  bool getMenusEnabled() const { return menusEnabled; }
  engine::Node* getMenusNode() const { return menusNode; }
  Menu2* getLayerMenu() const { return layerMenu; }
  // The child with the tag of the menu (of layerMenu when null).
  engine::MenuItem* getMenuItemByTag(int tag, engine::Menu* menu = nullptr) const;
  // The first hit in the menus, which end at the first null; an empty list means layerMenu.
  engine::MenuItem* getMenuItemByTag(int tag, std::initializer_list<engine::Menu*> menus) const;
  // A caption that depends on state (sound, language); empty for every other command.
  static std::string getButtonText(CommandType type);
  static std::string strOnOff(bool on);
  // Relabels the node's tree in the current language: texts by id, fonts the language needs, fitting
  // limits re-applied. Text panels rebuild themselves; a button's caption is its only child visited.
  static void updateLanguage(engine::Node* node);

  // Scenes
  // Acts on the outermost Layer1 above this one (this one when there is none).
  void startScene(SceneType type);
  // The consent screen whenever the platform demands consent, else the scene asked for.
  void startSceneInner(SceneType type);
  void replaceScene(engine::Scene* scene);
  bool getAcceptsCommands() const { return acceptsCommands; }
  // Null restores the built-in factory.
  static void setSceneFactory(SceneFactory factory);
  // The scene of a kind from the current factory, or null when that screen cannot be built.
  static engine::Scene* createScene(SceneType type);

  // Shows an interstitial advert when the platform has one; whether it did.
  static bool testInterstitial();
  // Loads the atlas "<name><RESSUFFIX>.plist" on first use and counts every further use.
  static void textureLoad(const std::string& name);
  // Runs think every frame under the key "think".
  void scheduleThink();

  engine::KeyboardListener* getKeyboardListener() const { return keyboardListener.get(); }
  engine::TouchListener* getTouchListener() const { return touchListener.get(); }

  // Every live layer, in construction order.
  static std::vector<Layer1*> layers;
  static int layerNameCounter;
  // Atlas name to the number of its loads.
  static std::map<std::string, int> textureCache;
  // The visible frame height the platform reported to the first layer.
  static int sysHeight;

 protected:
  Layer1();
  ~Layer1() override;

  // Registered with the input dispatcher; also held here, so the destructor can unregister them even when
  // the engine is being torn down around the layer.
  engine::RefPtr<engine::TouchListener> touchListener;
  engine::RefPtr<engine::KeyboardListener> keyboardListener;
  // Retained until its command has run, so a button removed or rebuilt meanwhile is never read after death.
  engine::RefPtr<engine::RefCounted> pendingMenuItem;
  bool destroying = false;
  engine::Node* menusNode = nullptr;
  Menu2* layerMenu = nullptr;
  bool acceptsCommands = true;
  bool menusEnabled = false;
  uint32_t layerType = 0;
  std::string layerNameBase;
  std::string layerName = "DEFAULT_LAYER_NAME";

 private:
  void menuCallback2(float dt);

  // Tells a layer from a newer one at the same address during a broadcast.
  const uint64_t registrySerial;
  static uint64_t nextRegistrySerial;
};
