// The privacy screen of a first launch, driven through touches, the back key, the screen-size hook and the
// platform's registered entry points: both variants on phones and tablets in every language, accepting,
// the consent form's answers, declining, the deferred dispatch and rotation.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/InputDispatcher.h"
#include "engine/Json.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "platform/PlatformNatives.h"
#include "screens/PrivacyFixture.h"
#include "support/ParamName.h"
#include "support/engine/LabelBoxes.h"
#include "ui/Dialog.h"
#include "ui/MenuItemImageZoom.h"
#include "ui/NodeHelpers.h"
#include "ui/TextId.h"
#include "ui/TextPanel.h"

namespace {

using privacytest::PrivacyFixture;
using testsupport::worldBox;

constexpr float kEps = 0.05f;

enum class Variant { Terms, Consent };

int termsAcceptedOnDisk(const std::string& text) {
  const auto doc = engine::JsonDoc::parse(text);
  return doc != nullptr ? doc->root().getInt("termsAccepted", -1) : -1;
}

std::string captionOf(const engine::Node* item) {
  const auto* label =
      item != nullptr ? dynamic_cast<engine::Label*>(item->getChildByTag(MenuItemImageZoom::kCaptionTag)) : nullptr;
  return label != nullptr ? label->getString() : "<no caption>";
}

int childrenOfType(const engine::Node* node, bool (*is)(const engine::Node*)) {
  int count = 0;
  for (const engine::Node* child : node->getChildren()) count += is(child);
  return count;
}

bool isTextPanel(const engine::Node* node) { return dynamic_cast<const TextPanel*>(node) != nullptr; }
bool isSprite(const engine::Node* node) { return dynamic_cast<const engine::Sprite*>(node) != nullptr; }

class PrivacyScreen : public PrivacyFixture {
 protected:
  // The variant's whole layout in the current orientation, as the screen's rules place it.
  void expectLayout(const Privacy* screen, Variant variant) {
    ASSERT_NE(screen, nullptr);
    const float inset = app_->bottomInset;
    EXPECT_EQ(screen->isConsentMode(), variant == Variant::Consent);
    EXPECT_EQ(screen->getLocalZOrder(), Privacy::kScreenZOrder);
    ASSERT_NE(screen->getMenu(), nullptr);
    EXPECT_EQ(screen->getMenu()->getPosition(), engine::Vec2(0, inset));
    EXPECT_EQ(screen->getMenu()->getLocalZOrder(), Privacy::kMenuZOrder);

    // One background, one text, each rebuilt rather than piled up.
    EXPECT_EQ(childrenOfType(screen, isSprite), 1);
    EXPECT_EQ(childrenOfType(screen, isTextPanel), 1);
    const engine::Sprite* background = screen->getBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getSourceName(), "fon.png");
    // It covers the screen above the bottom inset.
    EXPECT_GE(getHeight(background), srect.size.height - kEps);
    EXPECT_GE(getWidth(background), srect.size.width - kEps);
    EXPECT_NEAR(background->getPositionX(), srect.size.width / 2, kEps);
    EXPECT_NEAR(background->getPositionY(), inset + srect.size.height / 2, kEps);

    const TextPanel* panel = screen->getTextPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getEntries().size(), 1u);
    EXPECT_EQ(panel->getEntries()[0].stringId, variant == Variant::Terms ? TEXT_PRIVACY_INTRO : TEXT_PRIVACY_ADVERTS);
    const float w = panel->getPanelSize().width;
    const float h = panel->getPanelSize().height;
    EXPECT_NEAR(w, crect.size.width * 0.95f, kEps);
    EXPECT_NEAR(panel->getPositionX(), crect.getMidX(), kEps);

    if (variant == Variant::Terms) {
      // Sized to the text, no arrows.
      EXPECT_FALSE(panel->getUpArrow()->isVisible());
      EXPECT_FALSE(panel->getDownArrow()->isVisible());
      // Lines at the panel's own height in landscape and 70 in portrait, smaller only as far as the buttons
      // need, and never below half of it.
      const float nominal = isLandscape ? 0.055f * 1.25f * srect.size.height : 70.0f;
      EXPECT_LE(panel->getTextHeight(), nominal + 1e-3f);
      EXPECT_GE(panel->getTextHeight(), 0.5f * nominal);
      // The whole text shows: nothing is left to scroll to.
      ASSERT_NE(panel->getScrollView(), nullptr);
      EXPECT_LE(panel->getScrollView()->getInnerContainerSize().height,
                panel->getScrollView()->getContentSize().height + 0.01f);
      const float y = isLandscape ? crect.getMaxY() - h * 0.95f : crect.size.height - h * 0.5f + inset - 20;
      EXPECT_NEAR(panel->getPositionY(), y, kEps);

      const MenuItemImageZoom2* policy = button(screen, CMD_PRIVACY_POLICY);
      const MenuItemImageZoom2* accept = button(screen, CMD_PRIVACY_ACCEPT);
      const MenuItemImageZoom2* decline = button(screen, CMD_PRIVACY_DECLINE);
      ASSERT_NE(policy, nullptr);
      ASSERT_NE(accept, nullptr);
      ASSERT_NE(decline, nullptr);
      EXPECT_EQ(screen->getMenu()->getChildren().size(), 3u);
      EXPECT_EQ(button(screen, CMD_BACK), nullptr);
      EXPECT_EQ(button(screen, CMD_CONSENT_FORM), nullptr);
      // Policy above accept, centred between the bottom band and the text, neither touching the text.
      const float band = Dialog::getBottomBannerHeight();
      const float panelBottom = panel->getPositionY() - h * 0.5f;
      EXPECT_GT(getPosBottom(policy), getPosTop(accept));
      EXPECT_NEAR(getPosXmiddle(policy), srect.size.width / 2, kEps);
      EXPECT_NEAR(getPosXmiddle(accept), srect.size.width / 2, kEps);
      const float stackMiddle = (getPosTop(policy) + getPosBottom(accept)) / 2;
      EXPECT_NEAR(stackMiddle, band + (panelBottom - band - inset) / 2, 0.5f);
      // A quarter of a button free between the text and the stack, and below the stack.
      const float margin = 0.25f * getHeight(policy);
      EXPECT_LE(getPosTop(policy, true), panelBottom - margin + 0.5f);
      EXPECT_GE(getPosBottom(accept), band + margin - 0.5f);
      // The decline button in the bottom right corner.
      EXPECT_NEAR(getPosRight(decline), srect.getMaxX(), kEps);
      EXPECT_NEAR(getPosBottom(decline), srect.getMinY(), kEps);
    } else {
      EXPECT_FLOAT_EQ(panel->getTextHeight(), 49);
      EXPECT_NEAR(h, crect.size.height * (isLandscape ? 0.75f : 0.7f), kEps);
      const float y = isLandscape ? crect.getMaxY() - h * 0.5f - crect.size.height * 0.05f
                                  : crect.size.height - h * 0.5f + inset - 70;
      EXPECT_NEAR(panel->getPositionY(), y, kEps);

      const MenuItemImageZoom2* back = button(screen, CMD_BACK);
      const MenuItemImageZoom2* form = button(screen, CMD_CONSENT_FORM);
      ASSERT_NE(back, nullptr);
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(screen->getMenu()->getChildren().size(), 2u);
      EXPECT_NEAR(getPosRight(back), srect.getMaxX(), kEps);
      EXPECT_NEAR(getPosLeft(form), srect.getMinX(), kEps);
      EXPECT_NEAR(getPosBottom(form), srect.getMinY(), kEps);
      // The buttons stay below the text.
      EXPECT_LE(getPosTop(form, true), panel->getPositionY() - h * 0.5f + kEps);
    }
    const engine::Rect box = worldBox(panel);
    EXPECT_LE(box.getMaxY(), srect.size.height + inset + kEps) << "the text stays on the screen";
    EXPECT_EQ(testsupport::labelsOutsideTheirBoxes(screen), std::vector<std::string>{});
  }
};

struct ScreenCase {
  const char* name;
  engine::Size frame;
  Variant variant;
  // The platform's banner, as a share of the visible height.
  float banner = 0;
};

const ScreenCase kScreens[] = {
    {"TermsPhoneLandscape", {1920, 1080}, Variant::Terms},
    {"TermsPhonePortrait", {1080, 1920}, Variant::Terms},
    {"TermsTabletLandscape", {2048, 1536}, Variant::Terms},
    {"TermsTabletPortrait", {1536, 2048}, Variant::Terms},
    {"TermsPhonePortraitBanner", {1080, 1920}, Variant::Terms, 0.08f},
    {"TermsPhoneLandscapeBanner", {1920, 1080}, Variant::Terms, 0.08f},
    {"ConsentPhoneLandscape", {1920, 1080}, Variant::Consent},
    {"ConsentPhonePortrait", {1080, 1920}, Variant::Consent},
    {"ConsentTabletLandscape", {2048, 1536}, Variant::Consent},
    {"ConsentTabletPortrait", {1536, 2048}, Variant::Consent},
    {"ConsentPhonePortraitBanner", {1080, 1920}, Variant::Consent, 0.08f},
};

class PrivacyLayout : public PrivacyScreen, public testing::WithParamInterface<ScreenCase> {};

TEST_P(PrivacyLayout, VariantStandsWhereItsRulesSay) {
  const ScreenCase& c = GetParam();
  needConsent(c.variant == Variant::Consent);
  if (c.banner > 0) java_.floats["getBannerAdHeightPercent"] = c.banner;
  Privacy* screen = open(c.frame);
  ASSERT_NE(screen, nullptr);
  if (c.banner > 0) {
    // In portrait the banner takes the bottom of the screen; in landscape it only keeps the buttons up.
    ASSERT_GT(isLandscape ? app_->bannerHeight : app_->bottomInset, 0);
  }
  expectLayout(screen, c.variant);
}

// Turned through the app's screen-size hook, there and back: each time the same variant for the new shape.
TEST_P(PrivacyLayout, RotationRebuildsTheVariant) {
  const ScreenCase& c = GetParam();
  needConsent(c.variant == Variant::Consent);
  if (c.banner > 0) java_.floats["getBannerAdHeightPercent"] = c.banner;
  Privacy* screen = open(c.frame);
  ASSERT_NE(screen, nullptr);
  const bool landscape = isLandscape;
  const int w = static_cast<int>(c.frame.width);
  const int h = static_cast<int>(c.frame.height);
  for (const auto& [width, height] : {std::pair{h, w}, std::pair{w, h}}) {
    app_->onScreenSizeChanged(width, height);
    frames(1);
    ASSERT_EQ(Privacy::instance, screen);
    ASSERT_EQ(isLandscape, width > height);
    expectLayout(screen, c.variant);
  }
  EXPECT_EQ(isLandscape, landscape);
  EXPECT_TRUE(screen->isStaying());
}

INSTANTIATE_TEST_SUITE_P(Privacy, PrivacyLayout, testing::ValuesIn(kScreens), testsupport::ParamName());

struct LanguageCase {
  std::string name;
  const char* lang;
  engine::Size frame;
  Variant variant;
};

std::vector<LanguageCase> languageCases() {
  struct Screen {
    const char* name;
    engine::Size frame;
  };
  const Screen screens[] = {{"PhoneLandscape", {1920, 1080}},
                            {"PhonePortrait", {1080, 1920}},
                            {"TabletLandscape", {2048, 1536}},
                            {"TabletPortrait", {1536, 2048}}};
  std::vector<LanguageCase> cases;
  for (const char* lang : {"en", "fr", "es", "de"})
    for (const Screen& screen : screens)
      for (Variant variant : {Variant::Terms, Variant::Consent})
        cases.push_back({std::string(lang) + screen.name + (variant == Variant::Terms ? "Terms" : "Consent"), lang,
                         screen.frame, variant});
  return cases;
}

class PrivacyLanguage : public PrivacyScreen, public testing::WithParamInterface<LanguageCase> {};

// A first launch in the player's language: the texts are that language's, and every one fits its box.
TEST_P(PrivacyLanguage, TextsAreTheLanguagesAndFit) {
  const LanguageCase& c = GetParam();
  apptest::writeFile(dataDir_ + "profile.json", std::string("{\"lang\":\"") + c.lang + "\"}");
  needConsent(c.variant == Variant::Consent);
  Privacy* screen = open(c.frame);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(Profile::lang, c.lang);
  expectLayout(screen, c.variant);
  const TextPanel* panel = screen->getTextPanel();
  ASSERT_NE(panel->getTextLabel(), nullptr);
  const int textId = c.variant == Variant::Terms ? TEXT_PRIVACY_INTRO : TEXT_PRIVACY_ADVERTS;
  EXPECT_EQ(panel->getTextLabel()->getString(), GameApp::str(textId));
  if (c.variant == Variant::Terms) {
    EXPECT_EQ(captionOf(button(screen, CMD_PRIVACY_ACCEPT)), GameApp::str(TEXT_ACCEPT));
    EXPECT_EQ(captionOf(button(screen, CMD_PRIVACY_POLICY)), GameApp::str(TEXT_PRIVACY_POLICY));
    EXPECT_EQ(captionOf(button(screen, CMD_PRIVACY_DECLINE)), GameApp::str(TEXT_EXIT));
  } else {
    EXPECT_EQ(captionOf(button(screen, CMD_CONSENT_FORM)), GameApp::str(TEXT_GAME_OVER_BACK));
    EXPECT_EQ(captionOf(button(screen, CMD_BACK)), GameApp::str(TEXT_EXIT));
  }
}

INSTANTIATE_TEST_SUITE_P(Privacy, PrivacyLanguage, testing::ValuesIn(languageCases()), testsupport::ParamName());

// The form needs both answers of the platform: needed, and available to show.
struct PlatformCase {
  const char* name;
  bool needed;
  bool canShow;
  bool consent;
};

const PlatformCase kPlatformAnswers[] = {
    {"NeededAndAvailable", true, true, true},
    {"NeededButUnavailable", true, false, false},
    {"AvailableButNotNeeded", false, true, false},
};

class PrivacyPlatform : public PrivacyScreen, public testing::WithParamInterface<PlatformCase> {};

TEST_P(PrivacyPlatform, VariantAndAcceptFollowBothAnswers) {
  const PlatformCase& c = GetParam();
  java_.booleans["javaConsentNeed"] = c.needed;
  java_.booleans["javaConsentFormCanShow"] = c.canShow;
  Privacy* screen = open({1920, 1080});
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->isConsentMode(), c.consent);
  EXPECT_EQ(button(screen, CMD_CONSENT_FORM) != nullptr, c.consent);
  EXPECT_EQ(button(screen, CMD_PRIVACY_ACCEPT) != nullptr, !c.consent);
  if (c.consent) return;
  // Accepting asks the platform again; without both answers the terms are accepted at once.
  press(button(screen, CMD_PRIVACY_ACCEPT));
  frames(1);
  EXPECT_EQ(platformCalls("javaConsentFormShow"), 0);
  EXPECT_EQ(termsAcceptedOnDisk(profileText()), 1);
  EXPECT_EQ(requestedScenes(), std::vector<SceneType>{SCENE_MAIN_MENU});
}

INSTANTIATE_TEST_SUITE_P(Privacy, PrivacyPlatform, testing::ValuesIn(kPlatformAnswers), testsupport::ParamName());

// Accepting

TEST_F(PrivacyScreen, AcceptWritesTheTermsAndLeavesForTheMenuOnTheNextFrame) {
  Privacy* screen = open({1080, 1920});
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(termsAcceptedOnDisk(profileText()), 0);
  engine::Scene* privacyScene = engine::Director::getInstance()->getRunningScene();

  tapOnly(button(screen, CMD_PRIVACY_ACCEPT));
  // The frame of the command: accepted in memory, not yet on disk, the screen still up.
  for (int frame = 0; frame < 5 && Profile::termsAccepted == 0; ++frame) frames(1);
  ASSERT_EQ(Profile::termsAccepted, 1);
  EXPECT_FALSE(screen->isStaying());
  EXPECT_EQ(platformCalls("javaStartAd"), 1);
  EXPECT_EQ(termsAcceptedOnDisk(profileText()), 0);
  EXPECT_TRUE(requestedScenes().empty());

  // The next frame writes the profile and replaces the scene with the menu's.
  frames(1);
  EXPECT_EQ(termsAcceptedOnDisk(profileText()), 1);
  EXPECT_EQ(Profile::needSave, 0);
  EXPECT_EQ(requestedScenes(), std::vector<SceneType>{SCENE_MAIN_MENU});
  EXPECT_NE(engine::Director::getInstance()->getRunningScene(), privacyScene);
  EXPECT_EQ(Privacy::instance, nullptr);
  frames(10);
  EXPECT_EQ(requestedScenes().size(), 1u) << "the menu is asked for once";
}

TEST_F(PrivacyScreen, PolicyOpensThePlatformsPageAndStays) {
  Privacy* screen = open({1920, 1080});
  ASSERT_NE(screen, nullptr);
  press(button(screen, CMD_PRIVACY_POLICY));
  EXPECT_EQ(java_.invocations(), std::vector<std::string>{"openPrivacy()"});
  frames(30);
  EXPECT_TRUE(screen->isStaying());
  EXPECT_EQ(Privacy::instance, screen);
  EXPECT_TRUE(requestedScenes().empty());
  EXPECT_EQ(termsAcceptedOnDisk(profileText()), 0);
}

// A second tap before the first one's command has run is dropped; once it has run, a tap counts again.
TEST_F(PrivacyScreen, TwoTapsWithinTheDelayRunOnce) {
  Privacy* screen = open({1920, 1080});
  ASSERT_NE(screen, nullptr);
  MenuItemImageZoom2* policy = button(screen, CMD_PRIVACY_POLICY);
  ASSERT_NE(policy, nullptr);
  tapOnly(policy);
  frames(1, 0.004f);
  EXPECT_TRUE(screen->hasPendingCommand());
  tapOnly(policy);
  frames(1, 0.004f);
  EXPECT_EQ(platformCalls("openPrivacy"), 0) << "the command waits 0.01 s";
  frames(3, 0.004f);
  EXPECT_EQ(platformCalls("openPrivacy"), 1);
  EXPECT_FALSE(screen->hasPendingCommand());
  press(policy);
  EXPECT_EQ(platformCalls("openPrivacy"), 2);
}

// The first button pressed is the one whose command runs, 0.01 s after its own press.
TEST_F(PrivacyScreen, AnotherButtonWithinTheDelayIsDropped) {
  Privacy* screen = open({1920, 1080});
  ASSERT_NE(screen, nullptr);
  tapOnly(button(screen, CMD_PRIVACY_POLICY));
  frames(1, 0.004f);
  tapOnly(button(screen, CMD_PRIVACY_ACCEPT));
  frames(1, 0.004f);
  EXPECT_EQ(platformCalls("openPrivacy"), 0);
  frames(1, 0.004f);
  EXPECT_EQ(platformCalls("openPrivacy"), 1);
  frames(10);
  EXPECT_TRUE(screen->isStaying());
  EXPECT_EQ(Profile::termsAccepted, 0);
  EXPECT_EQ(platformCalls("javaStartAd"), 0);
}

TEST_F(PrivacyScreen, TwoAcceptTapsWithinTheDelayAcceptOnce) {
  Privacy* screen = open({1920, 1080});
  ASSERT_NE(screen, nullptr);
  MenuItemImageZoom2* accept = button(screen, CMD_PRIVACY_ACCEPT);
  tapOnly(accept);
  tapOnly(accept);
  frames(3);
  EXPECT_EQ(platformCalls("javaStartAd"), 1);
  EXPECT_EQ(requestedScenes(), std::vector<SceneType>{SCENE_MAIN_MENU});
}

// A rotation while the command waits rebuilds the buttons; the pressed one still delivers its command.
TEST_F(PrivacyScreen, CommandPendingOverARotationStillRuns) {
  Privacy* screen = open({1920, 1080});
  ASSERT_NE(screen, nullptr);
  tapOnly(button(screen, CMD_PRIVACY_ACCEPT));
  app_->onScreenSizeChanged(1080, 1920);
  frames(3);
  EXPECT_FALSE(isLandscape);
  EXPECT_EQ(termsAcceptedOnDisk(profileText()), 1);
  EXPECT_EQ(requestedScenes(), std::vector<SceneType>{SCENE_MAIN_MENU});
}

// A text that fits keeps the full line height: lines only get smaller to make room for the buttons.
TEST_F(PrivacyScreen, ShortTermsKeepTheirLineHeight) {
  Privacy* screen = open({1920, 1080});
  ASSERT_NE(screen, nullptr);
  ASSERT_GT(GameApp::texts.size(), static_cast<size_t>(TEXT_PRIVACY_INTRO));
  GameApp::texts[TEXT_PRIVACY_INTRO] = "Welcome!";
  for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1920, 1080}}) {
    app_->onScreenSizeChanged(width, height);
    frames(1);
    const float nominal = isLandscape ? 0.055f * 1.25f * srect.size.height : 70.0f;
    ASSERT_NE(screen->getTextPanel(), nullptr);
    EXPECT_FLOAT_EQ(screen->getTextPanel()->getTextHeight(), nominal);
    EXPECT_EQ(screen->getTextPanel()->getTextLabel()->getString(), "Welcome!");
  }
}

// Accepted while the menu cannot be built: the screen stays, and leaves as soon as the menu can be.
TEST_F(PrivacyScreen, AcceptedScreenWaitsForAMenuToGoTo) {
  Privacy* screen = open({1920, 1080});
  ASSERT_NE(screen, nullptr);
  Layer1::setSceneFactory([](SceneType type) -> engine::Scene* {
    requestedScenes().push_back(type);
    return nullptr;
  });
  press(button(screen, CMD_PRIVACY_ACCEPT));
  frames(5);
  EXPECT_EQ(termsAcceptedOnDisk(profileText()), 1);
  EXPECT_EQ(Privacy::instance, screen);
  EXPECT_GE(requestedScenes().size(), 2u) << "asked again on every frame";
  requestedScenes().clear();
  Layer1::setSceneFactory(recordScene);
  frames(1);
  EXPECT_EQ(requestedScenes(), std::vector<SceneType>{SCENE_MAIN_MENU});
  EXPECT_EQ(Privacy::instance, nullptr);
}

// The consent form

using NoArguments = void (*)(JNIEnv*, jobject);

class PrivacyConsent : public PrivacyScreen {
 protected:
  void SetUp() override {
    PrivacyScreen::SetUp();
    needConsent(true);
  }
  // The platform's answer as Java delivers it: through the entry point registered on the platform class.
  void answer(const std::string& native) {
    java_.registered.clear();
    ASSERT_TRUE(JNIOnLoad(java_.env()));
    for (const auto& entry : java_.registered) {
      if (entry.name == native) {
        reinterpret_cast<NoArguments>(entry.function)(java_.env(), nullptr);
        return;
      }
    }
    FAIL() << native << " is not registered";
  }
  // The form is open and the screen waits: nothing written, no menu.
  void expectWaiting(const Privacy* screen) {
    frames(30);
    EXPECT_EQ(Privacy::instance, screen);
    EXPECT_TRUE(screen->isStaying());
    EXPECT_TRUE(requestedScenes().empty());
    EXPECT_EQ(Profile::termsAccepted, 0);
    EXPECT_EQ(termsAcceptedOnDisk(profileText()), 0);
    EXPECT_EQ(platformCalls("javaStartAd"), 0);
  }
};

TEST_F(PrivacyConsent, FormButtonOpensTheFormAndTheScreenWaits) {
  Privacy* screen = open({1920, 1080});
  ASSERT_NE(screen, nullptr);
  press(button(screen, CMD_CONSENT_FORM));
  EXPECT_EQ(platformCalls("javaConsentFormShow"), 1);
  expectWaiting(screen);
}

// The need for the form may arrive after the terms were shown: accepting then opens the form instead.
TEST_F(PrivacyConsent, AcceptWhileTheFormIsDueOpensTheForm) {
  needConsent(false);
  Privacy* screen = open({1080, 1920});
  ASSERT_NE(screen, nullptr);
  ASSERT_FALSE(screen->isConsentMode());
  needConsent(true);
  press(button(screen, CMD_PRIVACY_ACCEPT));
  EXPECT_EQ(platformCalls("javaConsentFormShow"), 1);
  EXPECT_TRUE(screen->isConsentMode());
  expectWaiting(screen);
}

struct AnswerCase {
  const char* name;
  const char* native;
  // What the platform says about the form once it has answered.
  bool stillNeeded;
  bool accepted;
  int formShows;
};

const AnswerCase kAnswers[] = {
    {"VerifiedAccepts", "nativeConsentVerified", false, true, 1},
    // Verified while the platform still wants the form: the form is shown again and the screen waits.
    {"VerifiedButStillNeededShowsTheFormAgain", "nativeConsentVerified", true, false, 2},
    {"ErrorCountsAsAcceptance", "nativeConsentError", false, true, 1},
    {"ErrorAcceptsEvenWhileTheFormIsDue", "nativeConsentError", true, true, 1},
};

class PrivacyConsentAnswer : public PrivacyConsent, public testing::WithParamInterface<AnswerCase> {};

TEST_P(PrivacyConsentAnswer, AnswerDecides) {
  const AnswerCase& c = GetParam();
  Privacy* screen = open({1920, 1080});
  ASSERT_NE(screen, nullptr);
  press(button(screen, CMD_CONSENT_FORM));
  expectWaiting(screen);
  needConsent(c.stillNeeded);
  answer(c.native);
  frames(2);
  EXPECT_EQ(platformCalls("javaConsentFormShow"), c.formShows);
  if (c.accepted) {
    EXPECT_EQ(termsAcceptedOnDisk(profileText()), 1);
    EXPECT_EQ(platformCalls("javaStartAd"), 1);
    EXPECT_EQ(requestedScenes(), std::vector<SceneType>{SCENE_MAIN_MENU});
    EXPECT_EQ(Privacy::instance, nullptr);
  } else {
    EXPECT_TRUE(screen->isConsentMode());
    expectWaiting(screen);
  }
}

INSTANTIATE_TEST_SUITE_P(Privacy, PrivacyConsentAnswer, testing::ValuesIn(kAnswers), testsupport::ParamName());

// An answer that arrives while the splash still loads has no screen to reach.
TEST_F(PrivacyConsent, AnswerWithoutAScreenIsIgnored) {
  Layer1::setSceneFactory(recordScene);
  launch({1920, 1080});
  frames(2);
  ASSERT_EQ(app_->getFirstScreen(), SCENE_NONE);
  ASSERT_EQ(Privacy::instance, nullptr);
  java_.calls.clear();
  const int saveRequests = Profile::needSave;
  answer("nativeConsentVerified");
  answer("nativeConsentError");
  EXPECT_EQ(Profile::termsAccepted, 0);
  EXPECT_EQ(Profile::needSave, saveRequests);
  EXPECT_EQ(platformCalls("javaStartAd"), 0);
  EXPECT_EQ(platformCalls("javaConsentFormShow"), 0);
  // The loading goes on to the screen, which then asks as usual.
  ASSERT_GT(runLoading(), 0);
  frames(1);
  ASSERT_NE(Privacy::instance, nullptr);
  EXPECT_TRUE(Privacy::instance->isStaying());
}

// Declining

enum class Leave { DeclineButton, BackButton, BackKey };

struct DeclineCase {
  const char* name;
  Variant variant;
  Leave leave;
};

const DeclineCase kDeclines[] = {
    {"TermsDeclineButton", Variant::Terms, Leave::DeclineButton},
    {"TermsBackKey", Variant::Terms, Leave::BackKey},
    {"ConsentBackButton", Variant::Consent, Leave::BackButton},
    {"ConsentBackKey", Variant::Consent, Leave::BackKey},
};

class PrivacyDecline : public PrivacyScreen, public testing::WithParamInterface<DeclineCase> {};

TEST_P(PrivacyDecline, EndsTheAppWithoutWriting) {
  const DeclineCase& c = GetParam();
  needConsent(c.variant == Variant::Consent);
  Privacy* screen = open({1920, 1080});
  ASSERT_NE(screen, nullptr);
  frames(5);
  ASSERT_EQ(Profile::needSave, 0);
  const std::string profile = profileText();
  const std::string scoresPath = dataDir_ + "scores.bin";
  const bool scoresExisted = std::filesystem::exists(scoresPath);
  const std::string scores = apptest::readFile(scoresPath);
  ASSERT_FALSE(profile.empty());

  switch (c.leave) {
    case Leave::DeclineButton:
      tapOnly(button(screen, CMD_PRIVACY_DECLINE));
      break;
    case Leave::BackButton:
      tapOnly(button(screen, CMD_BACK));
      break;
    case Leave::BackKey:
      host_->key(engine::KeyCode::Back, true);
      host_->key(engine::KeyCode::Back, false);
      break;
  }
  bool running = true;
  for (int frame = 0; frame < 5 && running; ++frame) running = host_->stepFrame(kFrame);
  EXPECT_FALSE(running) << "the engine ends";
  EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
  // The application goes as the host lets it go; it writes what is pending, and nothing is.
  app_.reset();
  EXPECT_EQ(profileText(), profile);
  EXPECT_EQ(termsAcceptedOnDisk(profileText()), 0);
  EXPECT_EQ(std::filesystem::exists(scoresPath), scoresExisted);
  EXPECT_EQ(apptest::readFile(scoresPath), scores);
  EXPECT_TRUE(requestedScenes().empty());
  EXPECT_EQ(platformCalls("javaStartAd"), 0);
  EXPECT_EQ(platformCalls("javaConsentFormShow"), 0);
}

INSTANTIATE_TEST_SUITE_P(Privacy, PrivacyDecline, testing::ValuesIn(kDeclines), testsupport::ParamName());

// The application's own factory builds the screen for a first launch.
TEST_F(PrivacyScreen, FirstLaunchOpensItThroughTheBuiltInFactory) {
  Layer1::setSceneFactory(nullptr);
  launch({1920, 1080});
  ASSERT_GT(runLoading(), 0);
  frames(1);
  ASSERT_EQ(app_->getFirstScreen(), SCENE_PRIVACY);
  ASSERT_NE(Privacy::instance, nullptr);
  const engine::Scene* running = engine::Director::getInstance()->getRunningScene();
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(Privacy::instance->getParent(), running);
}

// The screens registered beside it still come out of the same factory.
TEST_F(PrivacyScreen, BuiltInFactoryStillBuildsTheTable) {
  Layer1::setSceneFactory(nullptr);
  launch({1920, 1080});
  ASSERT_GT(runLoading(), 0);
  engine::Scene* table = Layer1::createScene(SCENE_GAME);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->getChildren().size(), 1u);
  EXPECT_NE(dynamic_cast<Game*>(table->getChildren().front()), nullptr);
  EXPECT_EQ(Layer1::createScene(SCENE_NONE), nullptr);
}

}  // namespace
