// The layer base on the real engine: deferred commands, the registry and its broadcasts, scene switching,
// menus, input listeners, per-frame duties and atlas counting.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/GameApp.h"
#include "engine/Files.h"
#include "engine/HeadlessHost.h"
#include "engine/InputDispatcher.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"
#include "game/Game.h"
#include "storage/PendingSaves.h"
#include "storage/Profile.h"
#include "storage/Scores.h"
#include "support/ParamName.h"
#include "support/core/FakeJava.h"
#include "support/core/UiFixture.h"
#include "ui/Menu2.h"

using engine::TouchPhase;

namespace {

// About 0.0167 s, longer than the 0.01 s a command is deferred, so one such frame is enough to run
// a pending command.
constexpr float kFrame = 1.0f / 60;

// A screen that logs what reaches it; hooks let a test act from inside a handler.
class ProbeLayer : public Layer1 {
 public:
  // Creation in two steps: the object is built, then init() decides whether it is usable. The
  // result sits in the autorelease pool until a frame has passed, which is why tests about
  // destruction step a frame before they remove anything.
  static ProbeLayer* create(const std::string& name, uitest::Transcript& log) {
    auto* layer = new ProbeLayer(name, log);
    return engine::autoreleasedOrNull(layer, layer->init());
  }

  // Logs first, then runs the hook, then the base. The type is written as its number, so
  // CMD_SELECT appears as 30 in the expected texts. The base is called even after a hook has
  // removed this layer, so the object must stay alive until this method returns.
  bool command(CommandType type, MenuItemImageZoom* item) override {
    log_.add(name_ + " command " + std::to_string(type) + (item != nullptr ? " item" : " null"));
    if (onCommand) onCommand(type);
    return Layer1::command(type, item);
  }
  // A consumed message returns before the base sees it, so the base's own reaction, such as the
  // resize on a language change, is skipped as well.
  bool procLayer(ProcLayerType type, int value) override {
    log_.add(name_ + " proc " + std::to_string(type) + " " + std::to_string(value));
    if (onProc) onProc(type);
    if (type == consumes) return true;
    return Layer1::procLayer(type, value);
  }
  // Logs without calling the base, so a resize leaves only its line in the log.
  void resize() override { log_.add(name_ + " resize"); }
  void pause(bool paused) override {
    log_.add(name_ + (paused ? " pause" : " resume"));
    Layer1::pause(paused);
  }
  // Returning true claims the touch; the later phases then come to this layer and layers behind it
  // do not see the touch.
  bool onTouchBegan(engine::Touch*, engine::Event*) override {
    log_.add(name_ + " touch");
    return true;
  }
  void onTouchMoved(engine::Touch*, engine::Event*) override { log_.add(name_ + " moved"); }
  void onTouchEnded(engine::Touch*, engine::Event*) override { log_.add(name_ + " ended"); }
  void onTouchCancelled(engine::Touch*, engine::Event*) override { log_.add(name_ + " cancelled"); }
  void onKeyReleased(engine::KeyCode, engine::Event*) override { log_.add(name_ + " key"); }

  std::function<void(CommandType)> onCommand;
  std::function<void(ProcLayerType)> onProc;
  // The message type that this layer stops. The default of -1 matches none of the types used here,
  // so messages travel on.
  int consumes = -1;

 protected:
  ProbeLayer(std::string name, uitest::Transcript& log) : name_(std::move(name)), log_(log) {}
  // The line in the log marks the moment of destruction, so a test can check its order against
  // commands and other destructors.
  ~ProbeLayer() override { log_.add(name_ + " destroyed"); }

 private:
  std::string name_;
  // Only a reference: the transcript belongs to the fixture and must outlive each layer, since the
  // destructor still writes to it.
  uitest::Transcript& log_;
};

// A button that logs its own destruction.
class ProbeItem : public MenuItemImageZoom2 {
 public:
  // Built on the same button class as the real ones, so the layer passes it to command() as an
  // item and not as null.
  static ProbeItem* create(engine::MenuCallback callback, uitest::Transcript& log) {
    auto* item = new ProbeItem(log);
    return engine::autoreleasedOrNull(
        item, item->initWithNormalImage("panel_menu.png", nullptr, nullptr, std::move(callback)));
  }

 protected:
  explicit ProbeItem(uitest::Transcript& log) : log_(log) {}
  ~ProbeItem() override { log_.add("item destroyed"); }

 private:
  uitest::Transcript& log_;
};

class LayerBase : public uitest::UiFixture {
 protected:
  // The scene factory is static and would carry over into the next test, so it is cleared here.
  void TearDown() override {
    Layer1::setSceneFactory(nullptr);
    UiFixture::TearDown();
  }

  // Adds the layer to the given parent, or to the scene when there is none. The menus are created
  // at once because buttonOn() needs the layer's menu to exist.
  ProbeLayer* screen(const std::string& name, engine::Node* parent = nullptr) {
    ProbeLayer* layer = ProbeLayer::create(name, log_);
    (parent != nullptr ? parent : scene_)->addChild(layer);
    layer->createMenus();
    return layer;
  }
  // Wires the button to the layer's own callback, so a tap takes the deferred path and the tag
  // becomes the command type.
  MenuItemImageZoom2* buttonOn(Layer1* layer, int tag, engine::Vec2 at) {
    MenuItemImageZoom2* item = uitest::makeButton(layer->getMenuCallback());
    item->setTag(tag);
    item->setPosition(at);
    layer->getLayerMenu()->addChild(item);
    return item;
  }
};

// ---- deferred command dispatch

TEST_F(LayerBase, CommandRunsOnTheNextFrameOutsideTheTouch) {
  ProbeLayer* layer = screen("L");
  MenuItemImageZoom2* item = buttonOn(layer, CMD_SELECT, {300, 300});
  tap(item);
  EXPECT_EQ(log_.text(), "") << "never inside the touch dispatch";
  EXPECT_TRUE(layer->hasPendingCommand());
  // The frame lasts longer than the delay, so the command runs here, and the pending flag must be
  // down again afterwards.
  host_.stepFrame(kFrame);
  EXPECT_EQ(log_.text(), "L command 30 item\n");
  EXPECT_FALSE(layer->hasPendingCommand());
}

// A press during the delay is dropped, not queued: the second button's 36 appears only after it is
// tapped again, once 35 has run.
TEST_F(LayerBase, SecondPressWithinTheDelayIsLost) {
  ProbeLayer* layer = screen("L");
  MenuItemImageZoom2* first = buttonOn(layer, CMD_BID_UP, {300, 300});
  MenuItemImageZoom2* second = buttonOn(layer, CMD_BID_DOWN, {600, 300});
  tap(first);
  host_.stepFrame(0.005f);
  EXPECT_EQ(log_.text(), "") << "0.005 s is not yet the 0.01 s delay";
  tap(second);
  host_.stepFrame(0.005f);
  // Two steps of 0.005 s only just reach 0.01 s; the full frame takes the time clearly past the
  // delay.
  host_.stepFrame(kFrame);
  EXPECT_EQ(log_.text(), "L command 35 item\n");
  tap(second);
  host_.stepFrame(kFrame);
  EXPECT_EQ(log_.text(), "L command 35 item\nL command 36 item\n") << "a press after the command ran counts";
}

// The limit of one pending command holds per layer. Two layers tapped before the same frame both
// run their command in that frame, in the order of the taps.
TEST_F(LayerBase, OneCommandInFlightPerLayer) {
  ProbeLayer* left = screen("left");
  ProbeLayer* right = screen("right");
  MenuItemImageZoom2* a = buttonOn(left, CMD_HISTORY_PREV, {300, 300});
  MenuItemImageZoom2* b = buttonOn(right, CMD_HISTORY_NEXT, {900, 300});
  tap(a);
  tap(b);
  host_.stepFrame(kFrame);
  EXPECT_EQ(log_.text(), "left command 33 item\nright command 34 item\n");
}

// Both tests below first let a frame pass, so the autorelease pool no longer holds what they made: only the
// scene tree and the layer base's own holds keep the layer and the button alive (ASan reports any read after).
TEST_F(LayerBase, HandlerThatRemovesItsOwnLayerIsSafe) {
  ProbeLayer* layer = screen("L");
  MenuItemImageZoom2* item = buttonOn(layer, CMD_BACK, {300, 300});
  // Removal takes the layer out of the tree while its own command() is still running. The rest of
  // that call, including the base part, still uses the layer, so it may be destroyed only
  // afterwards.
  layer->onCommand = [layer](CommandType) { layer->removeFromParent(); };
  host_.stepFrame(0);
  tap(item);
  host_.stepFrame(kFrame);
  EXPECT_EQ(log_.text(), "L command 12 item\nL destroyed\n");
  // The destroyed layer must have left the registry too, or the next broadcast would reach a dead
  // object.
  EXPECT_TRUE(Layer1::layers.empty());
  // One more frame, to show that nothing scheduled still refers to the layer.
  host_.stepFrame(kFrame);
}

TEST_F(LayerBase, ButtonRemovedBeforeItsCommandStaysAliveAndKeepsItsTag) {
  ProbeLayer* layer = screen("L");
  ProbeItem* item = ProbeItem::create(layer->getMenuCallback(), log_);
  item->setTag(CMD_CARD);
  item->setPosition(300, 300);
  layer->getLayerMenu()->addChild(item);
  host_.stepFrame(0);
  tap(item);
  // A resize rebuilds the buttons before the deferred command runs.
  layer->getLayerMenu()->removeAllChildren();
  EXPECT_EQ(log_.text(), "") << "the pending command holds the button";
  // The command still arrives with its item and the tag's number, 32; the button is let go only
  // after the handler is done.
  host_.stepFrame(kFrame);
  EXPECT_EQ(log_.text(), "L command 32 item\nitem destroyed\n");
}

// The command type comes from the tag and is kept, here 31. Only the item is lost, because a plain
// menu item is not a MenuItemImageZoom.
TEST_F(LayerBase, ItemOfAnotherKindIsPassedAsNull) {
  ProbeLayer* layer = screen("L");
  engine::MenuItem* plain = engine::MenuItem::create(layer->getMenuCallback());
  // There is no image to give the item a size, so it is set by hand to offer the tap an area.
  plain->setContentSize({100, 100});
  plain->setTag(CMD_SCROLL);
  plain->setPosition(300, 300);
  layer->getLayerMenu()->addChild(plain);
  tap(plain);
  host_.stepFrame(kFrame);
  EXPECT_EQ(log_.text(), "L command 31 null\n");
}

// The command dies with its layer: no command line appears although the delay runs out. The button
// is released after the layer's destructor has begun, hence the order in the log.
TEST_F(LayerBase, LayerDestroyedWithACommandPendingRunsNothing) {
  ProbeLayer* layer = screen("L");
  ProbeItem* item = ProbeItem::create(layer->getMenuCallback(), log_);
  item->setTag(CMD_SELECT);
  item->setPosition(300, 300);
  layer->getLayerMenu()->addChild(item);
  tap(item);
  layer->removeFromParent();
  host_.stepFrame(kFrame);
  host_.stepFrame(kFrame);
  EXPECT_EQ(log_.text(), "L destroyed\nitem destroyed\n");
}

// ---- commands of the layer base

TEST_F(LayerBase, MenusOffAndOnAreHandledHere) {
  // The qualified calls go round the probe's override, so the return value is the base's own
  // answer: true for handled, false for a command left to the screen.
  ProbeLayer* layer = screen("L");
  EXPECT_TRUE(layer->Layer1::command(CMD_MENUS_OFF, nullptr));
  EXPECT_FALSE(layer->getLayerMenu()->isEnabled());
  EXPECT_FALSE(layer->getMenusEnabled());
  EXPECT_TRUE(layer->Layer1::command(CMD_MENUS_ON, nullptr));
  EXPECT_TRUE(layer->getLayerMenu()->isEnabled());
  EXPECT_FALSE(layer->Layer1::command(CMD_NEW_GAME, nullptr)) << "screen commands are not the base's";
}

// Later only sets the game count back to 0 and leaves the reviewed flag alone; rating and never
// both raise the flag. It is lowered in between, so that each of the two has to raise it itself.
TEST_F(LayerBase, ReviewCommandsUpdateTheProfileAndRequestASave) {
  ProbeLayer* layer = screen("L");
  Profile::reviewed = false;
  Profile::gamesReview = 5;
  Profile::needSave = 0;
  EXPECT_TRUE(layer->Layer1::command(CMD_REVIEW_LATER, nullptr));
  EXPECT_EQ(Profile::gamesReview, 0);
  EXPECT_FALSE(Profile::reviewed);
  EXPECT_TRUE(layer->Layer1::command(CMD_RATE, nullptr));
  EXPECT_TRUE(Profile::reviewed);
  Profile::reviewed = false;
  EXPECT_TRUE(layer->Layer1::command(CMD_REVIEW_NEVER, nullptr));
  EXPECT_TRUE(Profile::reviewed);
  // Three commands since the counter was set to 0, and one save request from each.
  EXPECT_EQ(Profile::needSave, 3);
  // The request is global, so it is withdrawn here and no later frame writes a profile because of
  // this test.
  Profile::needSave = 0;
}

// ---- registry and broadcasts

TEST_F(LayerBase, BroadcastGoesOldestFirstUntilConsumed) {
  ProbeLayer* first = screen("first");
  ProbeLayer* second = screen("second");
  screen("third");
  second->consumes = PROC_ONLINE_STARTED;
  EXPECT_TRUE(Layer1::procLayers(PROC_ONLINE_STARTED, 0));
  EXPECT_EQ(log_.text(), "first proc 14 0\nsecond proc 14 0\n");
  log_.clear();
  first->consumes = PROC_ONLINE_STARTED;
  EXPECT_TRUE(Layer1::procLayers(PROC_ONLINE_STARTED, 2));
  EXPECT_EQ(log_.text(), "first proc 14 2\n");
}

// The base answers the language message with a resize but does not consume it. The result is
// therefore false and the second layer is reached as well.
TEST_F(LayerBase, LanguageSwitchReachesEveryLayerAndResizesIt) {
  screen("first");
  screen("second");
  EXPECT_FALSE(Layer1::procLayers(PROC_LANGUAGE, 0));
  EXPECT_EQ(log_.text(), "first proc 5 0\nfirst resize\nsecond proc 5 0\nsecond resize\n");
}

TEST_F(LayerBase, LayersMadeOrDestroyedDuringABroadcastDoNotDisturbIt) {
  ProbeLayer* first = screen("first");
  ProbeLayer* victim = screen("victim");
  screen("last");
  // Changes the registry in the middle of the walk. The victim, gone before its turn, must be
  // skipped, and the newcomer must not get a message sent before it existed.
  first->onProc = [this, victim](ProcLayerType) {
    victim->removeFromParent();
    screen("newcomer");
  };
  host_.stepFrame(0);  // only the scene holds the layers now
  EXPECT_FALSE(Layer1::procLayers(PROC_FOREGROUND, 1));
  EXPECT_EQ(log_.text(), "first proc 1 1\nvictim destroyed\nlast proc 1 1\n");
  // The hook holds a pointer to the destroyed victim, so it must not run again.
  first->onProc = nullptr;
}

// With no node the newest layer is returned. With a node the search starts at the node itself and
// goes up through its parents, so body gives outer although dialog hangs below it. A node with no
// layer above it, such as the scene, gives null.
TEST_F(LayerBase, RegistryFindsNewestAndNearestLayers) {
  ProbeLayer* outer = screen("outer");
  engine::Node* body = engine::Node::create();
  outer->addChild(body);
  ProbeLayer* dialog = screen("dialog", body);
  engine::Node* inside = engine::Node::create();
  dialog->addChild(inside);
  EXPECT_EQ(Layer1::getBackEndLayer1(), dialog);
  EXPECT_EQ(Layer1::getTopLayer1(nullptr), dialog);
  EXPECT_EQ(Layer1::getTopLayer1(inside), dialog);
  EXPECT_EQ(Layer1::getTopLayer1(body), outer);
  EXPECT_EQ(Layer1::getTopLayer1(outer), outer);
  EXPECT_EQ(Layer1::getTopLayer1(scene_), nullptr);
  ASSERT_EQ(Layer1::layers.size(), 2u);
  EXPECT_EQ(Layer1::layers[0], outer);
}

// One running number is shared by all names, whatever their base, so B becomes B_2 and not B_1.
// The type is optional and is 0 when left out.
TEST_F(LayerBase, LayerNamesAreNumberedAcrossLayers) {
  ProbeLayer* a = screen("a");
  ProbeLayer* b = screen("b");
  EXPECT_EQ(a->getLayerName(), "DEFAULT_LAYER_NAME");
  a->setLayerName("A");
  b->setLayerName("B", 7u << 24);
  EXPECT_EQ(a->getLayerName(), "A_1");
  EXPECT_EQ(a->getLayerNameBase(), "A");
  EXPECT_EQ(b->getLayerName(), "B_2");
  EXPECT_EQ(b->getLayerType(), 7u << 24);
  EXPECT_EQ(a->getLayerType(), 0u);
}

// ---- scenes

engine::Scene* namedScene(SceneType type) {
  engine::Scene* scene = engine::Scene::create();
  scene->setName("scene " + std::to_string(type));
  return scene;
}

// The call is made on the dialog, but the menu around it is the one that is paused and stops
// taking commands. The dialog's own flag stays as it was.
TEST_F(LayerBase, StartSceneActsOnTheOutermostLayer) {
  Layer1::setSceneFactory(namedScene);
  ProbeLayer* menu = screen("menu");
  ProbeLayer* dialog = screen("dialog", menu);
  dialog->startScene(SCENE_GAME);
  EXPECT_EQ(log_.text(), "menu pause\n");
  EXPECT_FALSE(menu->getAcceptsCommands());
  EXPECT_TRUE(dialog->getAcceptsCommands());
  EXPECT_EQ(director()->getRunningScene(), scene_) << "the replacement waits for the frame";
  host_.stepFrame(kFrame);
  ASSERT_NE(director()->getRunningScene(), nullptr);
  EXPECT_EQ(director()->getRunningScene()->getName(), "scene 3");
}

// A request that leads to no scene must leave no trace: the empty log means no pause, and the
// layer still takes commands. A layer paused for a scene that never comes would be stuck.
TEST_F(LayerBase, StartSceneOfAnUnknownKindOrAMissingScreenDoesNothing) {
  Layer1::setSceneFactory(namedScene);
  ProbeLayer* layer = screen("L");
  layer->startScene(SCENE_NONE);
  layer->startScene(static_cast<SceneType>(9));
  // A screen whose scene cannot be built.
  Layer1::setSceneFactory([](SceneType) -> engine::Scene* { return nullptr; });
  layer->startScene(SCENE_MAIN_MENU);
  Layer1::setSceneFactory(nullptr);
  host_.stepFrame(kFrame);
  EXPECT_EQ(log_.text(), "");
  EXPECT_TRUE(layer->getAcceptsCommands());
  EXPECT_EQ(director()->getRunningScene(), scene_);
}

// The base's command goes through startScene(), so the main menu appears on the next frame, not
// within the call.
TEST_F(LayerBase, ReviewLaterReturnsToTheMainMenu) {
  Layer1::setSceneFactory(namedScene);
  ProbeLayer* layer = screen("L");
  layer->Layer1::command(CMD_REVIEW_LATER, nullptr);
  host_.stepFrame(kFrame);
  EXPECT_EQ(director()->getRunningScene()->getName(), "scene 2");
  Profile::needSave = 0;
}

// ---- menus container

TEST_F(LayerBase, MenusSitAboveTheLayerAndAreFoundByTag) {
  ProbeLayer* layer = screen("L");
  // A second call after the one in screen(); it must neither replace the container nor add another
  // menu to it.
  layer->createMenus();
  ASSERT_NE(layer->getMenusNode(), nullptr);
  EXPECT_EQ(layer->getMenusNode()->getLocalZOrder(), Layer1::kMenusZOrder);
  EXPECT_EQ(layer->getMenusNode()->getPosition(), engine::Vec2(0, 0));
  EXPECT_EQ(layer->getLayerMenu()->getPositionX(), 0);
  EXPECT_EQ(layer->getLayerMenu()->getParent(), layer->getMenusNode());
  EXPECT_EQ(layer->getLayerMenu()->getPositionY(), app != nullptr ? app->bottomInset : 0.0f);
  EXPECT_EQ(layer->getMenusNode()->getChildrenCount(), 1u) << "created once";

  MenuItemImageZoom2* inLayerMenu = buttonOn(layer, CMD_OPTIONS, {100, 100});
  Menu2* extra = Menu2::create();
  layer->getMenusNode()->addChild(extra);
  // No callback is needed, because this button is only looked up and never tapped.
  MenuItemImageZoom2* inExtra = uitest::makeButton(nullptr);
  inExtra->setTag(CMD_ABOUT);
  extra->addChild(inExtra);

  EXPECT_EQ(layer->getMenuItemByTag(CMD_OPTIONS), inLayerMenu);
  // Without a menu argument only the layer's own menu is searched, not the other menus in the
  // container.
  EXPECT_EQ(layer->getMenuItemByTag(CMD_ABOUT), nullptr);
  EXPECT_EQ(layer->getMenuItemByTag(CMD_ABOUT, extra), inExtra);
  EXPECT_EQ(layer->getMenuItemByTag(CMD_ABOUT, {layer->getLayerMenu(), extra}), inExtra);
  // The button is in extra, but the null before it ends the search, so the order of the list
  // decides what is found.
  EXPECT_EQ(layer->getMenuItemByTag(CMD_ABOUT, {layer->getLayerMenu(), nullptr, extra}), nullptr)
      << "the list ends at its first null";
  // An empty second argument falls back to the layer's own menu.
  EXPECT_EQ(layer->getMenuItemByTag(CMD_OPTIONS, {}), inLayerMenu);

  // Turns off every menu in the container, including extra, which the test added itself.
  layer->setMenus(false);
  EXPECT_FALSE(layer->getLayerMenu()->isEnabled());
  EXPECT_FALSE(extra->isEnabled());
}

// ---- input

TEST_F(LayerBase, FrontMostLayerTakesTheTouchAndSwallowsIt) {
  // The layer added last is in front. It enables touches twice but must answer each touch once,
  // and a single disable must be enough to remove its listener.
  ProbeLayer* back = screen("back");
  ProbeLayer* front = screen("front");
  back->touchesEnable();
  front->touchesEnable();
  front->touchesEnable();
  EXPECT_TRUE(front->getMenusEnabled());
  host_.touchWorld(TouchPhase::Began, 0, {10, 10});
  host_.touchWorld(TouchPhase::Moved, 0, {12, 12});
  host_.touchWorld(TouchPhase::Ended, 0, {12, 12});
  host_.touchWorld(TouchPhase::Began, 1, {10, 10});
  host_.touchWorld(TouchPhase::Cancelled, 1, {10, 10});
  EXPECT_EQ(log_.text(), "front touch\nfront moved\nfront ended\nfront touch\nfront cancelled\n")
      << "every phase of a taken touch reaches the layer that took it";
  log_.clear();
  // Disabling also lowers the menus flag, and from here on the touch falls through to the layer
  // behind.
  front->touchesDisable();
  EXPECT_EQ(front->getTouchListener(), nullptr);
  EXPECT_FALSE(front->getMenusEnabled());
  host_.touchWorld(TouchPhase::Began, 2, {10, 10});
  EXPECT_EQ(log_.text(), "back touch\n");
}

// The base layer's began-handler refuses every touch, so a plain layer in front hides nothing behind it.
TEST_F(LayerBase, APlainLayerLetsTouchesThrough) {
  ProbeLayer* back = screen("back");
  back->touchesEnable();
  Layer1* plain = Layer1::create();
  scene_->addChild(plain);
  // The plain layer does listen and is asked first; its refusal is what lets the touch reach the
  // layer behind.
  plain->touchesEnable();
  host_.touchWorld(TouchPhase::Began, 0, {10, 10});
  EXPECT_EQ(log_.text(), "back touch\n");
}

// Keys and touches are not delivered to a layer that is gone (the sanitizer build reports a read after free).
TEST_F(LayerBase, ADestroyedLayerHearsNoMoreInput) {
  ProbeLayer* layer = screen("L");
  layer->touchesEnable();
  // Empties the autorelease pool, so the removal below destroys the layer at once and the input
  // comes after that.
  host_.stepFrame(0);
  layer->removeFromParent();
  host_.key(engine::KeyCode::Back, false);
  host_.touchWorld(TouchPhase::Began, 0, {10, 10});
  EXPECT_EQ(log_.text(), "L destroyed\n");
}

// Only the release counts: pressing Back logs nothing. A release during the pause is lost and is
// not made up for after the resume. Keys need no touchesEnable().
TEST_F(LayerBase, KeysReachTheLayerOnlyWhileNotPaused) {
  ProbeLayer* layer = screen("L");
  host_.key(engine::KeyCode::Back, true);
  host_.key(engine::KeyCode::Back, false);
  layer->pause(true);
  host_.key(engine::KeyCode::Back, false);
  layer->pause(false);
  host_.key(engine::KeyCode::Back, false);
  EXPECT_EQ(log_.text(), "L key\nL pause\nL resume\nL key\n");
}

// A fresh process (the threadsafe style runs the statement in a new run of this program): the first layer ever
// made asks the platform for the frame height, and the first layer name is numbered 1.
TEST(LayerProcessStartDeathTest, FirstLayerAsksForTheFrameHeightAndTheFirstNameIsNumberedOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child must end with code 0 and its error output must match the pattern. It leaves through
  // _Exit, so no destructors run and the result does not depend on a clean shutdown.
  EXPECT_EXIT(
      {
        platformtest::FakeJava java;
        java.ints["getVisibleFrameHeight"] = 1794;
        engine::HeadlessHost host({1920, 1080}, "fresh");
        uitest::TestApp application;
        const bool launched = host.launch(application);
        Layer1* layer = Layer1::create();
        layer->setLayerName("A");
        const bool fresh = launched && Layer1::sysHeight == 1794 && layer->getLayerName() == "A_1";
        std::fprintf(stderr, "sysHeight %d, name %s\n", Layer1::sysHeight, layer->getLayerName().c_str());
        std::_Exit(fresh ? 0 : 1);
      },
      testing::ExitedWithCode(0), "sysHeight 1794, name A_1");
}

// A height of 0 means that the platform has not been asked yet. Without a platform the answer is
// -1, which is no longer 0, and a known height such as 1234 is left alone by later layers.
TEST_F(LayerBase, FirstLayerAsksThePlatformForTheFrameHeightOnce) {
  Layer1::sysHeight = 0;
  screen("L");
  EXPECT_EQ(Layer1::sysHeight, -1) << "no platform: the call's default";
  Layer1::sysHeight = 1234;
  screen("M");
  EXPECT_EQ(Layer1::sysHeight, 1234);
}

// ---- texts of the layer base

TEST_F(LayerBase, StateDependentButtonTexts) {
  Profile::lang = "en";
  GameApp::loadStrings();
  // The highest id used here is 73, so the table needs at least 74 entries.
  ASSERT_GT(GameApp::texts.size(), 73u);
  ProbeLayer* layer = screen("L");
  Profile::sounds = true;
  EXPECT_EQ(Layer1::getButtonText(CMD_SOUND), GameApp::str(17) + ": " + GameApp::str(19));
  // Asking the layer for text 17 gives the whole state text, for example the name followed by a
  // colon and text 19 while sounds are on. Id 8 has no state behind it and gives the plain text.
  EXPECT_EQ(layer->str(17), Layer1::getButtonText(CMD_SOUND));
  Profile::sounds = false;
  EXPECT_EQ(Layer1::getButtonText(CMD_SOUND), GameApp::str(17) + ": " + GameApp::str(20));
  EXPECT_EQ(Layer1::getButtonText(CMD_LANGUAGE), GameApp::str(73));
  EXPECT_EQ(Layer1::getButtonText(CMD_NEW_GAME), "");
  EXPECT_EQ(layer->str(8), GameApp::str(8));
  Profile::sounds = true;
}

// ---- the layer base's platform calls, through the stand-in Java VM

class LayerPlatform : public LayerBase {
 protected:
  void SetUp() override {
    // Asked only by the first layer of the process; known already, so that no layer of a test asks.
    Layer1::sysHeight = 1080;
    LayerBase::SetUp();
    Layer1::setSceneFactory(namedScene);
    // Setup may already have called the platform; starting from an empty list lets tests compare
    // the calls exactly.
    java_.calls.clear();
  }
  // A member, so the fake is in place before SetUp() runs and is still there during TearDown().
  platformtest::FakeJava java_;
};

// Both answers from the platform are needed to open the consent screen; either one alone leaves
// the requested scene as it is.
struct ConsentCase {
  const char* name;
  bool consentNeed;
  bool formCanShow;
  SceneType asked;
  const char* shown;
};

// The third row asks for SCENE_NONE, which otherwise does nothing, and still gets scene 1: the
// consent check comes before the look at the requested kind.
const ConsentCase kConsentCases[] = {
    {"FormDueOpensConsentInsteadOfTheTable", true, true, SCENE_GAME, "scene 1"},
    {"FormDueOpensConsentInsteadOfTheMenu", true, true, SCENE_MAIN_MENU, "scene 1"},
    {"FormDueOpensConsentWhateverWasAsked", true, true, SCENE_NONE, "scene 1"},
    {"NeedWithoutAFormKeepsTheTable", true, false, SCENE_GAME, "scene 3"},
    {"AFormWithoutNeedKeepsTheMenu", false, true, SCENE_MAIN_MENU, "scene 2"},
    {"NoConsentDueKeepsTheTable", false, false, SCENE_GAME, "scene 3"},
};

class LayerConsent : public LayerPlatform, public testing::WithParamInterface<ConsentCase> {};

TEST_P(LayerConsent, StartSceneOpensTheConsentScreenWhileTheFormIsDue) {
  // The answers are set before startScene(), because the platform is asked during that call.
  java_.booleans["javaConsentNeed"] = GetParam().consentNeed;
  java_.booleans["javaConsentFormCanShow"] = GetParam().formCanShow;
  ProbeLayer* layer = screen("L");
  layer->startScene(GetParam().asked);
  host_.stepFrame(kFrame);
  ASSERT_NE(director()->getRunningScene(), nullptr);
  EXPECT_EQ(director()->getRunningScene()->getName(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(LayerBase, LayerConsent, testing::ValuesIn(kConsentCases), testsupport::ParamName());

TEST_F(LayerPlatform, InterstitialIsShownOnlyWhenThePlatformHasOne) {
  java_.booleans["canShowSmartInterstitial"] = JNI_FALSE;
  EXPECT_FALSE(Layer1::testInterstitial());
  // The platform is asked and nothing more: with a negative answer the show call must not appear.
  EXPECT_EQ(java_.invocations(), std::vector<std::string>{"canShowSmartInterstitial()"});
  // Clears the first round, so that the second list holds only the calls of the second attempt.
  java_.calls.clear();
  java_.booleans["canShowSmartInterstitial"] = JNI_TRUE;
  EXPECT_TRUE(Layer1::testInterstitial());
  EXPECT_EQ(java_.invocations(), (std::vector<std::string>{"canShowSmartInterstitial()", "smart_interstitial_show()"}));
}

struct ReviewCase {
  const char* name;
  CommandType command;
  // What reaches the platform, in order: the rating page, then the consent check of a scene switch.
  std::vector<std::string> platform;
  const char* shown;  // the running scene afterwards
};

// In the first row the running scene has no name, since plain rating does not switch and the
// fixture's scene stays. The lists end with javaConsentNeed() because its negative answer makes
// the second consent question needless.
const ReviewCase kReviewCases[] = {
    {"RateOpensTheRatingPage", CMD_RATE, {"javaCallRateGame()"}, ""},
    {"RateFromTheDialogOpensItAndReturnsToTheMenu",
     CMD_RATE_FROM_DIALOG,
     {"javaCallRateGame()", "javaConsentNeed()"},
     "scene 2"},
    {"NeverRatesNothing", CMD_REVIEW_NEVER, {"javaConsentNeed()"}, "scene 2"},
    {"LaterRatesNothing", CMD_REVIEW_LATER, {"javaConsentNeed()"}, "scene 2"},
};

class LayerReview : public LayerPlatform, public testing::WithParamInterface<ReviewCase> {};

// The platform calls are compared before the frame, so they must happen within the command itself;
// only the change of scene waits for the frame.
TEST_P(LayerReview, AsksThePlatformForTheRatingPageOnlyWhenRating) {
  ProbeLayer* layer = screen("L");
  EXPECT_TRUE(layer->Layer1::command(GetParam().command, nullptr));
  EXPECT_EQ(java_.invocations(), GetParam().platform);
  host_.stepFrame(kFrame);
  EXPECT_EQ(director()->getRunningScene()->getName(), GetParam().shown);
  Profile::needSave = 0;
}

INSTANTIATE_TEST_SUITE_P(LayerBase, LayerReview, testing::ValuesIn(kReviewCases), testsupport::ParamName());

// ---- per-frame duties

class LayerThink : public LayerBase {
 protected:
  void SetUp() override {
    LayerBase::SetUp();
    // mkdtemp() writes the generated name into this buffer, so it has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/ui-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // Sends the stores' files to the fresh directory, so a file found there was written by this
    // test.
    engine::Files::getInstance()->setWritablePath(dir_);
    Game::isMultiplayer = false;
    PendingSaves::reset();
  }
  // Open requests are withdrawn before the base teardown, and the directory is removed last, when
  // nothing can write to it any more.
  void TearDown() override {
    Scores::needSave = 0;
    Profile::needSave = 0;
    LayerBase::TearDown();
    std::filesystem::remove_all(dir_);
  }
  std::string dir_;
};

TEST_F(LayerThink, WritesEachPendingStoreOnceAndClearsTheRequest) {
  ProbeLayer* layer = screen("L");
  layer->scheduleThink();
  // Several requests lead to one write: the count of 3 drops to 0 in a single frame, while the
  // profile, with no request, gets no file.
  Scores::needSave = 3;
  Profile::needSave = 0;
  host_.stepFrame(kFrame);
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/scores.bin"));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/profile.json"));
  EXPECT_EQ(Scores::needSave, 0);
  Profile::save();
  host_.stepFrame(kFrame);
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/profile.json"));
  EXPECT_EQ(Profile::needSave, 0);
}

TEST_F(LayerThink, AFailedWriteStaysRequestedUntilALaterFrameWritesIt) {
  ProbeLayer* layer = screen("L");
  layer->scheduleThink();
  // The directory does not exist yet, so the first attempt to write must fail, and the request
  // must stay at 1.
  const std::string gone = dir_ + "/gone/";
  engine::Files::getInstance()->setWritablePath(gone);
  Scores::needSave = 1;
  Profile::needSave = 0;
  host_.stepFrame(kFrame);
  EXPECT_EQ(Scores::needSave, 1);
  std::filesystem::create_directory(gone);
  // Frames go on; the store waits a second after its failure, then writes.
  for (int frame = 0; frame < 30; ++frame) host_.stepFrame(kFrame);
  EXPECT_FALSE(std::filesystem::exists(gone + "scores.bin"));
  // 30 frames are 0.5 s, still inside the wait; with 40 more it is 70 / 60, about 1.17 s, so the
  // second has passed and the store has tried again.
  for (int frame = 0; frame < 40; ++frame) host_.stepFrame(kFrame);
  EXPECT_TRUE(std::filesystem::exists(gone + "scores.bin"));
  EXPECT_EQ(Scores::needSave, 0);
}

// Pushing an event only queues it. The next frame delivers both in the order they were pushed,
// each with its value.
TEST_F(LayerThink, DrainsTheAppEventQueueIntoLayerMessages) {
  ProbeLayer* layer = screen("L");
  layer->scheduleThink();
  GameApp::pushEvent(0, PROC_ACCOUNT, 7);
  GameApp::pushEvent(0, PROC_REWARD_VERIFIED, 1);
  EXPECT_EQ(log_.text(), "");
  host_.stepFrame(kFrame);
  EXPECT_EQ(log_.text(), "L proc 16 7\nL proc 8 1\n");
}

// ---- atlases

TEST_F(LayerBase, TextureLoadReadsAnAtlasOnceAndCountsItsUses) {
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  // The atlas must not be loaded yet, or the check after the first load would prove nothing.
  ASSERT_EQ(cache->getFrame("cards.png"), nullptr);
  Layer1::textureLoad("game");
  EXPECT_NE(cache->getFrame("cards.png"), nullptr);
  EXPECT_EQ(Layer1::textureCache["game"], 1);
  // Dropped behind the counter's back: a second load must not read the atlas again.
  cache->removeFramesFromAtlas("game.plist");
  Layer1::textureLoad("game");
  EXPECT_EQ(Layer1::textureCache["game"], 2);
  // The count has gone up to 2 while the frame is still absent, so the second call only counted
  // and did not read the file.
  EXPECT_EQ(cache->getFrame("cards.png"), nullptr);
}

}  // namespace
