/*
 * Checks how the application object picks its language from the locale variables or from a code
 * set by the device, and what it registers or passes on to the director and the view. Much of that
 * state is static or belongs to the process, so the fixture clears it before each test and puts it
 * back afterwards. The language tests set variables, create an application and ask it for the code
 * and the language. The rest cover the single registered instance, the Java VM pointer, the frame
 * interval and the context attributes.
 */
#include "engine/Application.h"
#include "support/ParamName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/Director.h"
#include "engine/View.h"

using engine::LanguageType;

namespace {

// The smallest application that can be created: the hooks do nothing, so the tests see only the
// base class. The base is written with its namespace because the fixture below is also called
// Application.
class TestApplication : public engine::Application {
 public:
  bool onLaunch() override { return true; }
  void onEnterBackground() override {}
  void onEnterForeground() override {}
};

// Saves and restores the locale variables and the override around each test.
class Application : public testing::Test {
 protected:
  void SetUp() override {
    // All values are read before any is removed, so the machine's own locale cannot decide a test
    // and can still be restored.
    for (const char* name : kVariables) saved_.push_back(readVariable(name));
    for (const char* name : kVariables) unsetenv(name);
    engine::Application::setDeviceLanguageCode("");
  }
  void TearDown() override {
    for (size_t i = 0; i < std::size(kVariables); ++i) {
      // saved_ runs parallel to kVariables. A variable that was unset is removed again and not set
      // to an empty text, which keeps the two states apart.
      if (saved_[i]) {
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
    engine::Application::setDeviceLanguageCode("");
    // The pointer and the director outlive a test, so a marker's address or a changed frame
    // interval would otherwise reach the next one.
    engine::Application::setJavaVM(nullptr);
    engine::Director::getInstance()->shutdown();
  }

  // Copies the value into a string, as the pointer from getenv need not stay valid once the
  // environment changes.
  static std::optional<std::string> readVariable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }

  // From the strongest to the weakest, the order in which the cases list their values.
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

struct LanguageCase {
  const char* name;
  const char* lcAll;  // null: unset
  const char* lcMessages;
  const char* lang;
  const char* expectedCode;
  LanguageType expected;
};

// The first variable with a non-empty value wins. Its code is the part before an underscore or a
// dot, in lower case: "FR_fr" gives "fr" and "es.UTF-8" gives "es". A code without a language of
// its own, such as "it" or the "c" of "C.UTF-8", is Other, while nothing set at all is English.
const LanguageCase kLanguageCases[] = {
    {"NothingSetIsEnglish", nullptr, nullptr, nullptr, "en", LanguageType::English},
    {"LangFrench", nullptr, nullptr, "fr_FR.UTF-8", "fr", LanguageType::French},
    {"LangGermanWithoutCountry", nullptr, nullptr, "de", "de", LanguageType::German},
    {"LangSpanishBeforeDot", nullptr, nullptr, "es.UTF-8", "es", LanguageType::Spanish},
    {"LangEnglish", nullptr, nullptr, "en_GB.UTF-8", "en", LanguageType::English},
    {"LangItalianIsOther", nullptr, nullptr, "it_IT.UTF-8", "it", LanguageType::Other},
    {"LangPosixCIsOther", nullptr, nullptr, "C.UTF-8", "c", LanguageType::Other},
    {"UpperCaseLetters", nullptr, nullptr, "FR_fr", "fr", LanguageType::French},
    {"MessagesBeatsLang", nullptr, "de_DE.UTF-8", "fr_FR.UTF-8", "de", LanguageType::German},
    {"AllBeatsMessagesAndLang", "es_ES.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "es", LanguageType::Spanish},
    {"EmptyAllIsUnset", "", nullptr, "fr_FR", "fr", LanguageType::French},
    {"EmptyEverywhereIsEnglish", "", "", "", "en", LanguageType::English},
};

class ApplicationLanguage : public Application, public testing::WithParamInterface<LanguageCase> {};

TEST_P(ApplicationLanguage, FromEnvironment) {
  const LanguageCase& c = GetParam();
  // Must stay in the order of kVariables, since the loop pairs the two by index.
  const char* values[] = {c.lcAll, c.lcMessages, c.lang};
  for (size_t i = 0; i < std::size(kVariables); ++i) {
    // Null leaves the variable unset; an empty text is really set, which is what the empty cases
    // are about.
    if (values[i] != nullptr) setenv(kVariables[i], values[i], 1);
  }
  TestApplication app;
  EXPECT_EQ(app.getCurrentLanguageCode(), c.expectedCode);
  EXPECT_EQ(app.getCurrentLanguage(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Application, ApplicationLanguage, testing::ValuesIn(kLanguageCases), testsupport::ParamName());

TEST_F(Application, OverrideBeatsEnvironment) {
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  TestApplication app;
  engine::Application::setDeviceLanguageCode("fr");
  EXPECT_EQ(app.getCurrentLanguage(), LanguageType::French);
  engine::Application::setDeviceLanguageCode("es_MX");
  EXPECT_EQ(app.getCurrentLanguageCode(), "es");
  // An unknown override gives Other and does not fall back to the German of the environment.
  engine::Application::setDeviceLanguageCode("pt");
  EXPECT_EQ(app.getCurrentLanguage(), LanguageType::Other);
  engine::Application::setDeviceLanguageCode("");
  EXPECT_EQ(app.getCurrentLanguage(), LanguageType::German);
}

TEST_F(Application, LanguageValuesAreStable) {
  // The numbers are written out so that reordering or inserting enum values fails here.
  EXPECT_EQ(static_cast<int>(LanguageType::English), 0);
  EXPECT_EQ(static_cast<int>(LanguageType::French), 2);
  EXPECT_EQ(static_cast<int>(LanguageType::German), 4);
  EXPECT_EQ(static_cast<int>(LanguageType::Spanish), 5);
  EXPECT_EQ(static_cast<int>(LanguageType::Other), 99);
}

TEST_F(Application, OneInstanceRegistered) {
  EXPECT_EQ(engine::Application::getInstance(), nullptr);
  {
    TestApplication app;
    EXPECT_EQ(engine::Application::getInstance(), &app);
  }
  EXPECT_EQ(engine::Application::getInstance(), nullptr);
  TestApplication next;
  EXPECT_EQ(engine::Application::getInstance(), &next);
}

TEST_F(Application, JavaVMIsAnOpaquePointer) {
  EXPECT_EQ(engine::Application::getJavaVM(), nullptr);
  // Any address will do, as the pointer is only stored and compared.
  int marker = 0;
  engine::Application::setJavaVM(&marker);
  EXPECT_EQ(engine::Application::getJavaVM(), &marker);
}

TEST_F(Application, FrameIntervalGoesToDirector) {
  TestApplication app;
  app.setFrameInterval(1.0 / 30);
  EXPECT_DOUBLE_EQ(engine::Director::getInstance()->getFrameInterval(), 1.0 / 30);
}

TEST_F(Application, DefaultContextAttributes) {
  // Depth and stencil are first set to values other than the defaults, so the 24 and 8 below must
  // come from initContextAttributes and not from an untouched start.
  engine::ContextAttributes odd;
  odd.depth = 16;
  odd.stencil = 0;
  engine::View::setContextAttributes(odd);
  TestApplication app;
  app.initContextAttributes();
  EXPECT_EQ(engine::View::getContextAttributes().depth, 24);
  EXPECT_EQ(engine::View::getContextAttributes().stencil, 8);
  EXPECT_EQ(engine::View::getContextAttributes().red, 8);
}

using ApplicationDeathTest = Application;

// The check is an assertion, which NDEBUG compiles out, hence the skip. In other builds the second
// application is created in a child process, so its abort does not end the test run, and the text
// it prints must contain the given words.
TEST_F(ApplicationDeathTest, SecondInstanceIsAProgrammerError) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are off";
#else
  TestApplication first;
  EXPECT_DEATH({ TestApplication second; }, "another application");
#endif
}

}  // namespace
