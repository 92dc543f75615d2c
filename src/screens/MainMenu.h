#pragma once
// The screen between games: the background, the stack of large buttons (continue, new game, online game,
// instructions, best results, options), the exit button and, until the user has rated the game, the rate button.
#include <vector>

#include "engine/EngineFwd.h"
#include "ui/Layer1.h"

class MenuItemImageZoom2;

class MainMenu : public Layer1 {
 public:
  static constexpr int kZOrder = 16;
  // How far the portrait stack keeps from the rate button and the rate button from the screen's corner.
  static constexpr float kRateMargin = 20;
  static constexpr float kRateZoom = 1.15f;
  // The report of an established user waits for this many days since the install and hands played, unless the
  // remote settings say otherwise.
  static constexpr int kLeadDaysDefault = 2;
  static constexpr int kLeadHandsDefault = 3;

  // A new scene holding a new main menu; the scene stays empty when the menu cannot be built.
  static engine::Scene* scene();
  // Null when the layer cannot be built.
  static MainMenu* create();
  bool init() override;

  void initUI();
  // Rebuilds the background and every button for the new screen size or language.
  void resize() override;
  bool command(CommandType type, MenuItemImageZoom* item) override;
  void think(float dt) override;
  // Every touch that reaches the layer is swallowed, so nothing behind the menu hears it.
  void touchesEnable() override;
  void pause(bool paused) override;
  bool procLayer(ProcLayerType type, int value) override;
  SceneType getSceneType() override { return SCENE_MAIN_MENU; }
  // True while no dialog is open above the menu.
  bool isDialogVisible() override;

  // Once both the day and the hands thresholds are met, tells the platform (one time) that the user is established.
  static void checkNewUser();

  engine::Sprite* getBackground() const { return menuBackground; }
  // The large buttons from the top down, as the last layout placed them.
  const std::vector<MenuItemImageZoom2*>& getStack() const { return stack; }
  bool getIsMainMenuLayer() const { return isMainMenuLayer; }

 protected:
  MainMenu() = default;
  ~MainMenu() override;

 private:
  // A new single game (the only kind the new-game button starts).
  void NewGame();
  void NewGameSingle();
  void NewGameMult();
  void Continue();
  void Exit();
  void LeaveReview();
  void openMultiplayer();
  void layOutStack();
  // Null without a stack or when the button cannot be made.
  MenuItemImageZoom2* createRateButton();
  MenuItemImageZoom2* addButton(MenuItemImageZoom2* button);

  engine::Sprite* menuBackground = nullptr;
  std::vector<MenuItemImageZoom2*> stack;
  bool isMainMenuLayer = false;
};

// The live main menu, or null.
extern MainMenu* mainMenu;
