#pragma once
// A launched app whose running scene is a real main menu; the scenes it asks for are recorded instead of built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Label.h"
#include "game/Game.h"
#include "screens/MainMenu.h"
#include "support/core/DialogFixture.h"
#include "ui/Dialog.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"

namespace menutest {

class MainMenuFixture : public uitest::DialogFixture {
 protected:
  void TearDown() override {
    Game::saveReset();
    Game::isMultiplayer = false;
    DialogFixture::TearDown();
  }

  // A new main menu scene running from the next frame; the menu it holds.
  MainMenu* openMenu() {
    engine::Scene* scene = MainMenu::scene();
    EXPECT_NE(scene, nullptr);
    engine::Director::getInstance()->replaceScene(scene);
    step(1);
    EXPECT_NE(mainMenu, nullptr);
    EXPECT_EQ(mainMenu != nullptr ? mainMenu->getParent() : nullptr, scene);
    return mainMenu;
  }

  static void saveAGame() {
    Game::saveReset();
    Game::dealNewGameIfNone();
    // As the table marks a game it has started.
    Game::gstate.exist = true;
    ASSERT_TRUE(Game::saveIsExist());
  }

  static MenuItemImageZoom2* button(MainMenu* menu, CommandType command) {
    return dynamic_cast<MenuItemImageZoom2*>(menu->getMenuItemByTag(command));
  }
  static engine::Label* caption(const engine::Node* item) {
    return item == nullptr ? nullptr
                           : dynamic_cast<engine::Label*>(item->getChildByTag(MenuItemImageZoom::kCaptionTag));
  }
  static std::vector<int> stackTags(const MainMenu* menu) {
    std::vector<int> tags;
    for (const MenuItemImageZoom2* item : menu->getStack()) tags.push_back(item->getTag());
    return tags;
  }

  // The dialog on top of every layer, or null when the newest layer is no dialog.
  static Dialog* topDialog() { return dynamic_cast<Dialog*>(Layer1::getTopLayer1(nullptr)); }
};

}  // namespace menutest
