// Pause counting with stacked dialogs, on plain members and on real layers.
#include <gtest/gtest.h>

#include <string>

#include "engine/InputDispatcher.h"
#include "support/core/UiFixture.h"
#include "ui/Menu2.h"
#include "ui/PauseDelegate.h"

namespace {

// Writes each pause(bool) call it receives to a shared transcript, so a test can check both who
// was told and in what order. The transcript is held by reference and must outlive the member.
class Member : public PauseDelegate {
 public:
  Member(std::string id, uitest::Transcript& log) : id_(std::move(id)), log_(log) {}
  void pause(bool paused) override { log_.add(id_ + (paused ? " pause" : " resume")); }

 private:
  std::string id_;
  uitest::Transcript& log_;
};

class PauseCounting : public testing::Test {
 protected:
  // The list is static, so entries left by another test would change the sizes and counts checked
  // here.
  void SetUp() override { PauseDelegate::pauseVector.clear(); }
  void TearDown() override { PauseDelegate::pauseVector.clear(); }
  uitest::Transcript log_;
};

TEST_F(PauseCounting, StackedDialogsPauseOnFirstRequestAndResumeOnLast) {
  Member menu("menu", log_), dialogA("A", log_), dialogB("B", log_);
  menu.pauseVectorAddThis("MainMenu");
  // Dialog A opens over the menu, then B from A.
  dialogA.pauseVectorAddThis("DIALOG(1<<24)");
  // The caller raises the members listed before it, not itself: A takes menu from 0 to 1, then B
  // takes menu to 2 and A to 1. A member is told to pause on the step from 0 to 1, hence a single
  // "menu pause".
  dialogA.pauseInc();
  dialogB.pauseVectorAddThis("DIALOG(2<<24)");
  dialogB.pauseInc();
  EXPECT_EQ(menu.getPauseCount(), 2);
  EXPECT_EQ(dialogA.getPauseCount(), 1);
  EXPECT_EQ(dialogB.getPauseCount(), 0);
  EXPECT_EQ(log_.text(), "menu pause\nA pause\n");

  log_.clear();
  // Menu drops from 2 to 1 and A from 1 to 0, so A alone resumes. The count is lowered while B is
  // still listed, because an unlisted caller reaches the whole list.
  dialogB.pauseDec();
  dialogB.pauseVectorRemoveThis();
  EXPECT_EQ(log_.text(), "A resume\n");
  EXPECT_EQ(menu.getPauseCount(), 1);

  log_.clear();
  dialogA.pauseDec();
  dialogA.pauseVectorRemoveThis();
  EXPECT_EQ(log_.text(), "menu resume\n");
  EXPECT_EQ(menu.getPauseCount(), 0);
  EXPECT_EQ(PauseDelegate::pauseVector.size(), 1u);
}

TEST_F(PauseCounting, JoiningTwiceKeepsOnePlaceAndTheFirstName) {
  Member member("m", log_);
  EXPECT_EQ(member.getPauseName(), "<unknown>");
  member.pauseVectorAddThis("GAME");
  member.pauseVectorAddThis("MainMenu");
  EXPECT_EQ(PauseDelegate::pauseVector.size(), 1u);
  EXPECT_EQ(member.getPauseName(), "GAME");
  EXPECT_EQ(member.pauseFindThis(), PauseDelegate::pauseVector.begin());
}

TEST_F(PauseCounting, AMemberNotListedPausesEveryMember) {
  Member first("first", log_), second("second", log_), outsider("outsider", log_);
  first.pauseVectorAddThis("first");
  second.pauseVectorAddThis("second");
  // A member that is not listed finds end(), so the members before it are the whole list.
  EXPECT_EQ(outsider.pauseFindThis(), PauseDelegate::pauseVector.end());
  outsider.pauseInc();
  EXPECT_EQ(log_.text(), "first pause\nsecond pause\n");
  outsider.pauseDec();
  EXPECT_EQ(first.getPauseCount(), 0);
  EXPECT_EQ(second.getPauseCount(), 0);
}

TEST_F(PauseCounting, DestroyedMemberLeavesTheList) {
  Member kept("kept", log_);
  kept.pauseVectorAddThis("kept");
  {
    // The destructor has to take the member out at the end of this scope, or the list would keep a
    // dangling pointer.
    Member gone("gone", log_);
    gone.pauseVectorAddThis("gone");
    EXPECT_EQ(PauseDelegate::pauseVector.size(), 2u);
  }
  ASSERT_EQ(PauseDelegate::pauseVector.size(), 1u);
  EXPECT_EQ(PauseDelegate::pauseVector.front(), &kept);
}

class LayerPause : public uitest::UiFixture {};

TEST_F(LayerPause, PausedLayerHasMenusAndKeysOffUntilTheLastDialogCloses) {
  Layer1* screen = Layer1::create();
  scene_->addChild(screen);
  screen->createMenus();
  screen->setMenus(true);
  // The screen joins first, so both dialogs count on it and it reaches 2.
  screen->pauseVectorAddThis("MainMenu");
  Layer1* dialogA = Layer1::create();
  Layer1* dialogB = Layer1::create();
  scene_->addChild(dialogA);
  scene_->addChild(dialogB);
  dialogA->pauseVectorAddThis("A");
  dialogA->pauseInc();
  dialogB->pauseVectorAddThis("B");
  dialogB->pauseInc();
  EXPECT_FALSE(screen->getMenusEnabled());
  EXPECT_FALSE(screen->getLayerMenu()->isEnabled());
  EXPECT_FALSE(screen->getKeyboardListener()->isEnabled());

  // The screen goes from 2 to 1, which is not yet enough to switch its menu back on.
  dialogB->pauseDec();
  EXPECT_FALSE(screen->getLayerMenu()->isEnabled()) << "A is still open above the screen";
  dialogA->pauseDec();
  EXPECT_TRUE(screen->getLayerMenu()->isEnabled());
  EXPECT_TRUE(screen->getKeyboardListener()->isEnabled());
}

}  // namespace
