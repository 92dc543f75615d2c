#pragma once
// The screen that asks for the privacy terms before the first game, or offers the platform's consent form
// when the platform needs one. A plain engine layer: it is not in the layer registry and takes no layer
// messages, so the application object tells it about rotations and consent answers itself.
#include "engine/EngineFwd.h"
#include "engine/InputDispatcher.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/RefCounted.h"
#include "ui/CommandType.h"

class Menu2;
class TextPanel;

class Privacy : public engine::Layer {
 public:
  static constexpr float kCommandDelaySeconds = 0.01f;
  static constexpr int kMenuZOrder = 6;
  static constexpr int kScreenZOrder = 16;
  static constexpr float kTermsTextHeightPortrait = 70;
  static constexpr float kConsentTextHeight = 49;

  // The live screen, or null.
  static Privacy* instance;

  // A new scene holding a new privacy screen; the scene stays empty when the screen cannot be built.
  static engine::Scene* scene();
  // Null when the layer cannot be built.
  static Privacy* create();
  bool init() override;

  // Chooses the variant from the platform's answers and builds it.
  void initUIBase();
  // Rebuilds the background, the text and the buttons for the current screen size.
  void resize();

  // The callback of every button: one command waits at a time, and runs 0.01 s later.
  void menuCallback(engine::RefCounted* sender);
  void command(CommandType type);

  // The platform's consent form may answer here too, through the application object.
  void PrivacyAccept();
  void PrivacyAcceptError();
  void PrivacyShow();
  // Ends the application; nothing is saved.
  void PrivacyDecline();
  // Replaces the running scene with the main menu; false (nothing changes) when that scene cannot be built.
  bool ToGame();

  void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

  // State, read by tests and the application object
  bool isStaying() const { return staying; }
  bool isConsentMode() const { return consentMode; }
  bool hasPendingCommand() const { return static_cast<bool>(pendingItem); }
  Menu2* getMenu() const { return menu; }
  TextPanel* getTextPanel() const { return textPanel; }
  engine::Sprite* getBackground() const { return background; }

 protected:
  Privacy() = default;
  ~Privacy() override;

 private:
  void init_UI();
  void init_UI_concent();
  // The terms at the given line height, or smaller lines when the panel would be taller than maxHeight.
  static void fitTermsText(TextPanel* panel, float textHeight, float maxHeight);
  void menuCallbackInner(float dt);
  void think(float dt);
  void addBackground();
  // The panel's centre on the horizontal middle of the content, at the height the variant gives it.
  void addTextPanel(TextPanel* panel, float y);
  void addButton(engine::MenuItem* item);
  engine::MenuCallback buttonCallback();

  // All three are owned by the tree below the screen.
  Menu2* menu = nullptr;
  engine::Sprite* background = nullptr;
  TextPanel* textPanel = nullptr;
  // Retained until its command has run, so a button removed by a rotation meanwhile is never read after death.
  engine::RefPtr<engine::RefCounted> pendingItem;
  engine::RefPtr<engine::KeyboardListener> keyboardListener;
  bool staying = true;
  bool consentMode = false;
};
