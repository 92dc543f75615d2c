// Pictures of both variants of the privacy screen through the SDL software renderer, in landscape and
// portrait: none is blank, and the text and every button are drawn where the tree says they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "engine/View.h"
#include "engine/backend/null/NullRenderBackend.h"
#include "engine/backend/sdl/SdlRenderBackend.h"
#include "screens/PrivacyFixture.h"
#include "support/ParamName.h"
#include "support/engine/LabelBoxes.h"
#include "support/engine/PictureRegions.h"
#include "support/render/SceneScreenshot.h"
#include "ui/TextPanel.h"

namespace {

using privacytest::PrivacyFixture;

// Each case launches the app at its frame size, runs the privacy screen for a few frames, renders
// it and measures the picture under the text panel and the variant's buttons. The regions come
// from the live node tree, so the check follows the layout instead of fixed coordinates.
struct PictureCase {
  const char* name;
  const char* file;
  engine::Size frame;
  bool consent;
};

const PictureCase kPictures[] = {
    {"TermsLandscape", "privacy-terms-1920x1080", {1920, 1080}, false},
    {"TermsPortrait", "privacy-terms-1080x1920", {1080, 1920}, false},
    {"ConsentLandscape", "privacy-consent-1920x1080", {1920, 1080}, true},
    {"ConsentPortrait", "privacy-consent-1080x1920", {1080, 1920}, true},
};

class PrivacyPicture : public PrivacyFixture, public testing::WithParamInterface<PictureCase> {
 protected:
};

TEST_P(PrivacyPicture, IsNotBlankAndDrawsTheTextAndTheButtons) {
  const PictureCase& pc = GetParam();
  // Set before open(), because the screen picks its variant from these answers as it opens.
  needConsent(pc.consent);
  Privacy* screen = open(pc.frame);
  ASSERT_NE(screen, nullptr);
  frames(5);
  std::vector<const engine::Node*> parts = {screen->getTextPanel()};
  const std::vector<CommandType> commands =
      pc.consent ? std::vector<CommandType>{CMD_CONSENT_FORM, CMD_BACK}
                 : std::vector<CommandType>{CMD_PRIVACY_POLICY, CMD_PRIVACY_ACCEPT, CMD_PRIVACY_DECLINE};
  // button() gives nullptr for a command the menu lacks; the null is kept here and fails the
  // ASSERT_NE in the loop below.
  for (CommandType command : commands) parts.push_back(button(screen, command));

  const engine::Image image =
      testsupport::checkedSceneScreenshot(SPADES_SCREENSHOT_DIR, pc.file, host_->renderer(), pc.frame);
  // An image without width ends the test here, before any region of it is measured.
  ASSERT_GT(image.width, 0);
  for (const engine::Node* part : parts) {
    ASSERT_NE(part, nullptr);
    // The bound is strict: a part at exactly 5 fails.
    EXPECT_GT(testsupport::variedPercent(image, part), 5);
  }
}

INSTANTIATE_TEST_SUITE_P(Privacy, PrivacyPicture, testing::ValuesIn(kPictures), testsupport::ParamName());

}  // namespace
