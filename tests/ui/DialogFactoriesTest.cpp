/*
 * Builds controls through Dialog's static factories and checks their size, pictures, captions,
 * colours and places against expected numbers. Buttons mostly come from the button() helper of
 * DialogFactories, and captionOf and normalPictureOf then fetch the part under test. The
 * parameterised suites take one table row per test, while the plain tests loop over small local
 * cases. Expected values rest on the pixel sizes of the pictures and on the shared rectangles
 * srect and crect, so a changed picture or fixture screen moves them. The last two fixtures cover
 * the factories that also place a button, in landscape and in portrait.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"
#include "support/ParamName.h"
#include "support/core/DialogFixture.h"
#include "ui/Dialog.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"
#include "ui/ProgressBar3.h"
#include "ui/TextId.h"

namespace {

using engine::Size;

// Null means either that no child has the caption tag or that the child is not a Label, since
// dynamic_cast passes a null pointer through. The item itself must not be null.
engine::Label* captionOf(const engine::Node* item) {
  return dynamic_cast<engine::Label*>(item->getChildByTag(MenuItemImageZoom::kCaptionTag));
}

// Gives null when the normal image is absent or is not a nine-slice sprite, so callers that go on
// to use the result depend on both.
engine::NineSliceSprite* normalPictureOf(const MenuItemImageZoom2* item) {
  return dynamic_cast<engine::NineSliceSprite*>(item->getNormalImage());
}

class DialogFactories : public uitest::DialogFixture {
 protected:
  // Text id 0 makes the literal text count; with another id the caption comes from the text table
  // instead.
  MenuItemImageZoom2* button(ButtonKind kind, Size size, LabelStyle style = LabelStyle::Font,
                             const std::string& text = "Play", int textId = 0) {
    MenuItemImageZoom2* item = Dialog::createButton(
        textId, text, [](engine::RefCounted*) {}, kind, size, style);
    // EXPECT is used because ASSERT can only return from a void function. The null pointer still
    // reaches the caller, which is why the tests assert on it again before using the item.
    EXPECT_NE(item, nullptr) << "kind " << static_cast<int>(kind);
    return item;
  }
  // The tallest a caption may be: 0.055 x 1.25 of the screen rectangle's height.
  static float captionCap() { return 0.055f * 1.25f * srect.size.height; }
};

// Sizes come from the committed pictures: panel_menu_back 150 x 60 (centre 51 x 22, minimum 99 x 38),
// panel_softbutton_top 144 x 80 (centre 56 x 20, minimum 88 x 60), frame 150 x 150 (minimum 68 x 68),
// scroll 120 x 100 (no insets), cards 114 x 147 (centre 73 x 106, minimum 41 x 41).
struct SizeCase {
  const char* name;
  ButtonKind kind;
  // On either axis 0 asks for the picture's own size and -2 for a size that follows the other axis
  // by the picture's aspect. A positive number is taken as it stands unless it is below the
  // minimum.
  Size asked;
  Size content;
};

// The minimum is the picture less its stretchable centre, 150 - 51 = 99 by 60 - 22 = 38 for Main.
// It is applied before and after the aspect: width 60 becomes 99 and gives 99 x 60 / 150 = 39.6,
// while Back at width 100 gives 100 x 80 / 144 = 55.6, which is raised to 60. Scroll has no
// insets, so height 10 simply gives 10 x 120 / 100 = 12.
const SizeCase kSizeCases[] = {
    {"MainWidthOnly", ButtonKind::Main, {600, 0}, {600, 60}},
    {"MainWidthBelowMinimum", ButtonKind::Main, {50, 0}, {99, 60}},
    {"MainHeightBelowMinimum", ButtonKind::Main, {0, 10}, {150, 38}},
    {"MainBothAxes", ButtonKind::Main, {320, 90}, {320, 90}},
    {"MainPictureSize", ButtonKind::Main, {0, 0}, {150, 60}},
    {"MainHeightFollowsAspect", ButtonKind::Main, {300, -2}, {300, 120}},
    {"MainAspectFromRaisedWidth", ButtonKind::Main, {60, -2}, {99, 39.6f}},
    {"BackAspectHeightKeepsMinimum", ButtonKind::Back, {100, -2}, {100, 60}},
    {"MainWidthFollowsAspect", ButtonKind::Main, {-2, 100}, {250, 100}},
    {"MainAspectWidthKeepsMinimum", ButtonKind::Main, {-2, 20}, {99, 38}},
    {"MainBothAspectUnchanged", ButtonKind::Main, {-2, -2}, {150, 60}},
    {"BackBelowMinimum", ButtonKind::Back, {50, 50}, {88, 60}},
    {"TitleSized", ButtonKind::Title, {300, 90}, {300, 90}},
    {"FrameBelowMinimum", ButtonKind::Frame, {20, 500}, {68, 500}},
    {"ScrollWithoutInsetsHasNoMinimum", ButtonKind::Scroll, {-2, 10}, {12, 10}},
    {"CardPictureSize", ButtonKind::Card, {0, 0}, {114, 147}},
    {"CardBelowMinimum", ButtonKind::Card, {10, 10}, {41, 41}},
};

class ButtonSizes : public DialogFactories, public testing::WithParamInterface<SizeCase> {};

TEST_P(ButtonSizes, ContentSizeFollowsPictureAndInsets) {
  const SizeCase& c = GetParam();
  MenuItemImageZoom2* item = button(c.kind, c.asked);
  ASSERT_NE(item, nullptr);
  EXPECT_NEAR(item->getContentSize().width, c.content.width, 0.01f);
  EXPECT_NEAR(item->getContentSize().height, c.content.height, 0.01f);
  // The asked size goes into the content size and the scale stays 1, so the nine-slice borders are
  // not distorted. Arrows work the other way round.
  EXPECT_FLOAT_EQ(item->getScaleX(), 1.0f);
  // Every picture of the button is stretched with it.
  EXPECT_EQ(normalPictureOf(item)->getContentSize(), item->getContentSize());
}

INSTANTIATE_TEST_SUITE_P(DialogFactories, ButtonSizes, testing::ValuesIn(kSizeCases), testsupport::ParamName());

struct ArrowCase {
  const char* name;
  ButtonKind kind;
  Size asked;
  // Expected width on screen, after scaling. It equals the larger of the two asked numbers, even
  // where that number was given as the height.
  float width;
};

// Arrows keep their picture (arrow_up 99 x 97, arrow_right 103 x 100) and are scaled uniformly instead.
const ArrowCase kArrowCases[] = {
    {"UpLargerAxisWins", ButtonKind::ArrowUp, {50, 80}, 80},
    {"DownWidthOnly", ButtonKind::ArrowDown, {60, 0}, 60},
    {"LeftHeightOnly", ButtonKind::ArrowLeft, {0, 51.5f}, 51.5f},
    {"RightBothAxes", ButtonKind::ArrowRight, {206, 10}, 206},
};

class ArrowSizes : public DialogFactories, public testing::WithParamInterface<ArrowCase> {};

// The scale is the larger asked number over the picture's width. For {50, 80} that is 80 / 99,
// giving a width of 80, and for {0, 51.5} it is 51.5 / 103 = 0.5, giving 51.5.
TEST_P(ArrowSizes, ScaleUniformlyToTheLargerAxis) {
  const ArrowCase& c = GetParam();
  MenuItemImageZoom2* item = button(c.kind, c.asked);
  ASSERT_NE(item, nullptr);
  const Size picture = normalPictureOf(item)->getOriginalSize();
  // The content size stays that of the picture; only the scale carries the asked size, which is
  // why the next check uses getWidth and not the content width.
  EXPECT_EQ(item->getContentSize(), picture);
  EXPECT_NEAR(getWidth(item), c.width, 0.01f);
  EXPECT_FLOAT_EQ(item->getScaleX(), item->getScaleY());
  // The press zoom returns to this scale, not to 1.
  EXPECT_FLOAT_EQ(item->getScaleOrigin().x, item->getScaleX());
  EXPECT_EQ(captionOf(item), nullptr) << "arrows never carry a caption";
}

INSTANTIATE_TEST_SUITE_P(DialogFactories, ArrowSizes, testing::ValuesIn(kArrowCases), testsupport::ParamName());

struct LookCase {
  const char* name;
  ButtonKind kind;
  const char* normal;
  // Null marks a kind that has no separate picture for the pressed state.
  const char* pressed;
  bool flipX;
  bool flipY;
  bool caption;
  // Offset of the caption from the middle of the button. Its sign follows flipX: the plain right
  // tab has 4.4 and the mirrored one -4.4, while flipY leaves it alone.
  float shiftX;
  float shiftY;
};

const LookCase kLookCases[] = {
    {"Main", ButtonKind::Main, "panel_menu_back.png", "panel_menu.png", false, false, true, 0, 0},
    {"Back", ButtonKind::Back, "panel_softbutton_top.png", "panel_softbutton_top_push.png", false, false, true, 0, 0},
    {"Right", ButtonKind::Right, "panel_softbutton_top_right.png", "panel_softbutton_top_right_push.png", false, false,
     true, 4.4f, 0},
    {"RightMirrored", ButtonKind::RightMirrored, "panel_softbutton_top_right.png",
     "panel_softbutton_top_right_push.png", true, false, true, -4.4f, 0},
    {"Title", ButtonKind::Title, "panel_softbutton_top.png", "panel_softbutton_top_push.png", false, true, true, 0, 8},
    {"RightFlipped", ButtonKind::RightFlipped, "panel_softbutton_top_right.png", "panel_softbutton_top_right_push.png",
     false, true, true, 4.4f, 0},
    {"RightTurned", ButtonKind::RightTurned, "panel_softbutton_top_right.png", "panel_softbutton_top_right_push.png",
     true, true, true, -4.4f, 0},
    {"ArrowUp", ButtonKind::ArrowUp, "arrow_up.png", "arrow_up_push.png", false, false, false, 0, 0},
    {"ArrowDown", ButtonKind::ArrowDown, "arrow_up.png", "arrow_up_push.png", false, true, false, 0, 0},
    {"ArrowLeft", ButtonKind::ArrowLeft, "arrow_right.png", "arrow_right_push.png", true, false, false, 0, 0},
    {"ArrowRight", ButtonKind::ArrowRight, "arrow_right.png", "arrow_right_push.png", false, false, false, 0, 0},
    {"Frame", ButtonKind::Frame, "frame.png", nullptr, false, false, true, 0, 0},
    {"Scroll", ButtonKind::Scroll, "scroll.png", nullptr, false, false, false, 0, 0},
    {"Card", ButtonKind::Card, "cards.png", nullptr, false, false, false, 0, 0},
    {"Dummy", ButtonKind::Dummy, "dummy.png", nullptr, false, false, true, 0, 0},
};

class ButtonLooks : public DialogFactories, public testing::WithParamInterface<LookCase> {};

TEST_P(ButtonLooks, PicturesMirroringAndCaptionPlace) {
  const LookCase& c = GetParam();
  // Asking for 0 x 0 keeps each picture at its own size, so the caption shifts in the table are
  // those of an unstretched button.
  MenuItemImageZoom2* item = button(c.kind, {0, 0});
  ASSERT_NE(item, nullptr);
  auto* normal = normalPictureOf(item);
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(normal->getSourceName(), c.normal);
  EXPECT_EQ(normal->isFlippedX(), c.flipX);
  EXPECT_EQ(normal->isFlippedY(), c.flipY);
  // The cast turns a missing selected image into null, which lets one pointer serve both branches
  // below.
  auto* pressed = dynamic_cast<engine::NineSliceSprite*>(item->getSelectedImage());
  if (c.pressed == nullptr) {
    EXPECT_EQ(pressed, nullptr);
  } else {
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->getSourceName(), c.pressed);
    // The pressed picture has to be mirrored like the normal one, or the button would appear to
    // flip over while held down.
    EXPECT_EQ(pressed->isFlippedX(), c.flipX);
    EXPECT_EQ(pressed->isFlippedY(), c.flipY);
  }
  EXPECT_EQ(item->getDisabledImage(), nullptr);
  // createButton was given no tag here; the factories that place a button are the ones that take a
  // command as their tag.
  EXPECT_EQ(item->getTag(), 0);
  EXPECT_FLOAT_EQ(item->getZoomScale(), 1.0f);
  // Cascading opacity makes a fade of the button reach its child nodes, the caption among them.
  EXPECT_TRUE(item->isCascadeOpacity());

  engine::Label* caption = captionOf(item);
  // Comparing the two truth values catches a missing caption as well as an unwanted one. Past the
  // return below, the caption is known to exist.
  ASSERT_EQ(caption != nullptr, c.caption);
  if (caption == nullptr) return;
  EXPECT_EQ(caption->getLocalZOrder(), Dialog::kCaptionZOrder);
  const Size size = item->getContentSize();
  EXPECT_NEAR(caption->getPositionX(), size.width / 2 + c.shiftX, 0.001f);
  EXPECT_NEAR(caption->getPositionY(), size.height / 2 + c.shiftY, 0.001f);
}

INSTANTIATE_TEST_SUITE_P(DialogFactories, ButtonLooks, testing::ValuesIn(kLookCases), testsupport::ParamName());

TEST_F(DialogFactories, ScrollToggleSwapsItsTwoPictures) {
  // Height 50 with the width following the aspect gives 50 x 120 / 100 = 60, the size that must
  // survive the swap of pictures.
  MenuItemImageZoom2* item = button(ButtonKind::Scroll, {-2, 50});
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getNormalImageNames(), (std::vector<std::string>{"scroll.png", "scrollfade.png"}));
  // Each activation moves on to the next name in the list, and the second one wraps round to the
  // first picture.
  item->activate();
  EXPECT_EQ(normalPictureOf(item)->getSourceName(), "scrollfade.png");
  EXPECT_EQ(item->getContentSize(), Size(60, 50));
  item->activate();
  EXPECT_EQ(normalPictureOf(item)->getSourceName(), "scroll.png");
}

TEST_F(DialogFactories, CaptionFitsTheButtonHeightShare) {
  struct Case {
    ButtonKind kind;
    float heightShare;
  };
  for (const Case c : {Case{ButtonKind::Main, 0.51f}, Case{ButtonKind::Back, 0.65f},
                       Case{ButtonKind::RightTurned, 0.65f}, Case{ButtonKind::Frame, 0.51f}}) {
    // A two-letter text on a button 600 wide stays clear of the width limit, so the height share
    // alone sets the scale: 0.51 x 70 = 35.7 for Main and 0.65 x 70 = 45.5 for Back.
    MenuItemImageZoom2* item = button(c.kind, {600, 70}, LabelStyle::Font, "Go");
    ASSERT_NE(item, nullptr);
    engine::Label* caption = captionOf(item);
    ASSERT_NE(caption, nullptr);
    EXPECT_NEAR(getHeight(caption), c.heightShare * 70, 0.01f) << "kind " << static_cast<int>(c.kind);
    EXPECT_FLOAT_EQ(caption->getScaleX(), caption->getScaleY()) << "kind " << static_cast<int>(c.kind);
  }
}

TEST_F(DialogFactories, LongCaptionShrinksToTheWidthShareAndRemembersIt) {
  struct Case {
    ButtonKind kind;
    // Part of the button's width that a caption may fill. At 300 wide this leaves 270 for Main and
    // Back but 216 for the frame.
    float widthShare;
  };
  const std::string text = "A caption far too long for any button of this width";
  for (const Case c : {Case{ButtonKind::Main, 0.9f}, Case{ButtonKind::Back, 0.9f}, Case{ButtonKind::Frame, 0.72f}}) {
    MenuItemImageZoom2* item = button(c.kind, {300, 100}, LabelStyle::Font, text);
    ASSERT_NE(item, nullptr);
    engine::Label* caption = captionOf(item);
    ASSERT_NE(caption, nullptr);
    EXPECT_NEAR(getWidth(caption), c.widthShare * 300, 0.01f) << "kind " << static_cast<int>(c.kind);
    // Shrunk on both axes, so the text keeps its shape.
    EXPECT_NEAR(caption->getScaleX(), caption->getScaleY(), 1e-5f) << "kind " << static_cast<int>(c.kind);
    // The limit itself, 270 or 216, is kept on the label under the marker "w:", apart from the
    // scale it led to.
    EXPECT_NEAR(getLabelMarker(caption, "w:"), c.widthShare * 300, 0.01f) << "kind " << static_cast<int>(c.kind);
  }
}

TEST_F(DialogFactories, CaptionNeverTallerThanTheScreenCap) {
  MenuItemImageZoom2* item = button(ButtonKind::Frame, {600, 900}, LabelStyle::Font, "Hi");
  ASSERT_NE(item, nullptr);
  // A guard on the test's own numbers: the frame's height share would allow 0.51 x 900 = 459, and
  // if the cap were not below that, the next check would say nothing about the cap.
  ASSERT_GT(0.51f * 900, captionCap());
  EXPECT_NEAR(getHeight(captionOf(item)), captionCap(), 0.01f);
}

TEST_F(DialogFactories, GrowingButtonWrapsItsCaption) {
  const std::string text = "Several words that cannot possibly stand on one line of a narrow button";
  // A height of -1 lets the button grow: the width is fixed at 200, the caption wraps inside it,
  // and the height is then taken from the caption.
  MenuItemImageZoom2* item = button(ButtonKind::Main, {200, -1}, LabelStyle::Font, text);
  ASSERT_NE(item, nullptr);
  engine::Label* caption = captionOf(item);
  ASSERT_NE(caption, nullptr);
  EXPECT_GT(caption->getLayout().lines.size(), 2u);
  // Wrapped lines obey the same 0.9 width share as a single line, here 180, but they may end short
  // of it, hence an upper bound and not an equality.
  EXPECT_LE(getWidth(caption), 0.9f * 200 + 0.01f);
  // One line is exactly the cap high on screen.
  const float lineHeight = getHeight(caption) / static_cast<float>(caption->getLayout().lines.size());
  EXPECT_NEAR(lineHeight, captionCap(), 0.01f);
  // The height added around the text is 0.8 of the picture's minimum height, 0.8 x 38 = 30.4 for
  // Main.
  EXPECT_NEAR(item->getContentSize().height, getHeight(caption) + 0.8f * 38, 0.01f);
  EXPECT_FLOAT_EQ(item->getContentSize().width, 200);
  EXPECT_NEAR(caption->getPositionY(), item->getContentSize().height / 2, 0.001f);
}

TEST_F(DialogFactories, GrowingButtonKeepsItsMinimumHeight) {
  MenuItemImageZoom2* item = button(ButtonKind::Back, {400, -1}, LabelStyle::Font, "x");
  ASSERT_NE(item, nullptr);
  EXPECT_GE(item->getContentSize().height, 60);
  // Growth starts from the same sum as for Main, with Back's minimum of 60 giving 0.8 x 60 = 48 of
  // padding; the picture's minimum wins only where the caption is less than 12 high.
  EXPECT_NEAR(item->getContentSize().height, std::max(60.0f, getHeight(captionOf(item)) + 0.8f * 60), 0.01f);
}

TEST_F(DialogFactories, CaptionStylesChooseFontAndEdge) {
  const engine::Color4B walnut(0x3B, 0x2A, 0x20, 255);
  const engine::Color4B black(0, 0, 0, 255);
  // The main button and the soft tabs have a cream face; the frame is a dark panel, the dummy clear.
  struct Case {
    ButtonKind kind;
    LabelStyle style;
    // Whether the label is drawn with a system font. The style decides this, not the kind of
    // button.
    bool system;
    bool edged;
    // For rows without an edge this is black, the outline colour such a label still reports
    // although its outline size is -1.
    engine::Color4B edge;
  };
  // Two things choose the edge. An outlined style gives black on whichever face is listed here; a
  // plain style gives walnut on the cream faces and no edge on the frame or the dummy.
  for (const Case c : {Case{ButtonKind::Main, LabelStyle::Font, false, true, walnut},
                       Case{ButtonKind::Main, LabelStyle::System, true, true, walnut},
                       Case{ButtonKind::Back, LabelStyle::Font, false, true, walnut},
                       Case{ButtonKind::Right, LabelStyle::Font, false, true, walnut},
                       Case{ButtonKind::RightMirrored, LabelStyle::Font, false, true, walnut},
                       Case{ButtonKind::Title, LabelStyle::Font, false, true, walnut},
                       Case{ButtonKind::RightFlipped, LabelStyle::Font, false, true, walnut},
                       Case{ButtonKind::RightTurned, LabelStyle::System, true, true, walnut},
                       Case{ButtonKind::Main, LabelStyle::FontOutlined, false, true, black},
                       Case{ButtonKind::Back, LabelStyle::SystemOutlined, true, true, black},
                       Case{ButtonKind::Frame, LabelStyle::Font, false, false, black},
                       Case{ButtonKind::Dummy, LabelStyle::Font, false, false, black},
                       Case{ButtonKind::Frame, LabelStyle::FontOutlined, false, true, black}}) {
    // All rows share one test, so the kind and style are put into the failure message to tell them
    // apart.
    const std::string where =
        "kind " + std::to_string(static_cast<int>(c.kind)) + " style " + std::to_string(static_cast<int>(c.style));
    engine::Label* caption = captionOf(button(c.kind, {300, 80}, c.style));
    ASSERT_NE(caption, nullptr) << where;
    EXPECT_EQ(caption->isSystemFont(), c.system) << where;
    EXPECT_EQ(caption->hasShadow(), c.edged) << where;
    // Outline width follows the font scale: 0.7 (the default) gives 2 points.
    EXPECT_EQ(caption->getOutlineSize(), c.edged ? 2 : -1) << where;
    EXPECT_EQ(caption->getOutlineColor(), c.edge) << where;
    // Without an edge there is no shadow, so its colour is compared only for edged rows.
    if (c.edged) {
      EXPECT_EQ(caption->getShadowColor(), c.edge) << where;
    }
    EXPECT_FALSE(caption->isBold()) << where;
    // The text stays white on the cream faces too, which is why the dark edge matters for reading
    // it.
    EXPECT_EQ(caption->getColor(), (engine::Color3B{255, 255, 255})) << where;
  }
  // With the style None no caption node is created at all, as opposed to one with empty text.
  EXPECT_EQ(captionOf(button(ButtonKind::Main, {300, 80}, LabelStyle::None)), nullptr);
}

TEST_F(DialogFactories, CaptionFromTextIdIsMarkedForRelabelling) {
  // A non-zero id wins over the text passed beside it, and the id is stored on the label so that
  // its text can be looked up again later.
  engine::Label* localised = captionOf(button(ButtonKind::Main, {300, 80}, LabelStyle::Font, "ignored", 8));
  ASSERT_NE(localised, nullptr);
  EXPECT_EQ(localised->getString(), GameApp::str(8));
  EXPECT_EQ(getLabelAppStrID(localised), 8);

  engine::Label* literal = captionOf(button(ButtonKind::Main, {300, 80}, LabelStyle::Font, "Literal", 0));
  ASSERT_NE(literal, nullptr);
  EXPECT_EQ(literal->getString(), "Literal");
  // A literal caption must carry no "appstr:" marker, otherwise relabelling would treat it as an
  // entry of the text table.
  EXPECT_EQ(literal->getName().find("appstr:"), std::string::npos);
}

TEST_F(DialogFactories, TextBeyondTheTableIsShownAsGiven) {
  // TEXT_COUNT itself already lies outside the table, so the factory falls back to the given text
  // and leaves no marker.
  engine::Label* label = Dialog::createText(TEXT_COUNT, "given");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "given");
  EXPECT_EQ(label->getName().find("appstr:"), std::string::npos);

  engine::Label* localised = Dialog::createText(36, "given");
  ASSERT_NE(localised, nullptr);
  EXPECT_EQ(localised->getString(), GameApp::str(36));
  EXPECT_EQ(getLabelAppStrID(localised), 36);
  // The marker is stored without applying it again.
  EXPECT_FLOAT_EQ(localised->getScaleX(), 1.0f);

  engine::Label* empty = Dialog::createText(0, "");
  ASSERT_NE(empty, nullptr);
  // Empty text is replaced by a single space, so the label is never built from an empty string.
  EXPECT_EQ(empty->getString(), " ");
}

TEST_F(DialogFactories, TextFontSpacingAndLayout) {
  struct Case {
    const char* font;
    bool system;
    // Letter spacing belongs to the chosen font: -5 for FreeSansBold, 2 for Anton, 0 for
    // LiberationSans and for the system fonts.
    float spacing;
  };
  for (const Case c :
       {Case{"", false, 2}, Case{"fonts/Anton-Regular.ttf", false, 2}, Case{"fonts/FreeSansBold.otf", false, -5},
        Case{"fonts/LiberationSans-Bold.ttf", false, 0}, Case{"Arial", true, 0}, Case{"Arial Bold", true, 0}}) {
    engine::Label* label = Dialog::createText(0, "Spades", {}, 1.5f, 0, false, false, c.font);
    ASSERT_NE(label, nullptr) << c.font;
    EXPECT_EQ(label->isSystemFont(), c.system) << c.font;
    EXPECT_FLOAT_EQ(label->getLetterSpacing(), c.spacing) << c.font;
    // The scale of 1.5 goes into the font size, 1.5 x 40 = 60, and not into the node's scale.
    EXPECT_FLOAT_EQ(label->getFontSize(), 60) << c.font;
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlign::Center);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlign::Bottom);
  }
  // The words come from text id 24. With a wrap width of 300 the content is reported as exactly
  // that wide, whatever the length of its longest line.
  engine::Label* wrapped = Dialog::createText(24, "", {}, 1, 300);
  ASSERT_NE(wrapped, nullptr);
  EXPECT_FLOAT_EQ(wrapped->getContentSize().width, 300);
  EXPECT_GT(wrapped->getLayout().lines.size(), 3u);
}

TEST_F(DialogFactories, TextEffectsColourAndOutlineWidth) {
  const engine::Color4B shade(20, 30, 40, 255);
  engine::Label* label =
      Dialog::createText(0, "Bid", engine::Color3B{200, 10, 10}, 1, 0, true, true, "", shade, 1.6f, true);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getColor(), (engine::Color3B{200, 10, 10}));
  EXPECT_TRUE(label->isBold());
  EXPECT_TRUE(label->isUnderline());
  EXPECT_TRUE(label->hasShadow());
  EXPECT_EQ(label->getOutlineColor(), shade);
  // The whole-number part of 1.6 x 2.
  EXPECT_EQ(label->getOutlineSize(), 3);

  // An outline factor of 0 does not remove the edge: it gives 2, the same width as a factor of 1.
  engine::Label* unscaled = Dialog::createText(0, "Bid", {}, 1, 0, true, false, "", shade, 0);
  ASSERT_NE(unscaled, nullptr);
  EXPECT_EQ(unscaled->getOutlineSize(), 2);
  // With the first of the two flags off there is neither outline nor shadow, and the factor of 3
  // has no effect.
  engine::Label* plain = Dialog::createText(0, "Bid", {}, 1, 0, false, false, "", shade, 3);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getOutlineSize(), -1);
  EXPECT_FALSE(plain->hasShadow());
}

TEST_F(DialogFactories, TextInASystemFontLanguageUsesTheDeviceFont) {
  Profile::lang = "ja";
  engine::Label* label = Dialog::createText(0, "Spades", {}, 1, 0, false, false, "fonts/FreeSansBold.otf");
  // Profile::lang is shared by the whole program. It is put back before the first assertion, since
  // a failed ASSERT returns at once and would leave Japanese set for the tests that follow.
  Profile::lang = "en";
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->isSystemFont());
  EXPECT_EQ(label->getSystemFontName(), "Arial");
  // Only the drawing switches to the device font. The requested path stays in the configuration,
  // and the spacing of -5 is still the one chosen for that font.
  EXPECT_EQ(label->getFontConfig().fontFilePath, "fonts/FreeSansBold.otf");
  EXPECT_FLOAT_EQ(label->getLetterSpacing(), -5);
}

TEST_F(DialogFactories, FrameHasEvenBordersAndAMinimumSize) {
  struct Case {
    Size asked;
    Size content;
  };
  // The minimum of 68 is two borders of 34. An axis of 0 or -1 takes the picture's 150, so {500,
  // -1} becomes 500 x 150, and 40 is raised to 68.
  for (const Case c :
       {Case{{0, 0}, {150, 150}}, Case{{40, 300}, {68, 300}}, Case{{500, -1}, {500, 150}}, Case{{68, 68}, {68, 68}}}) {
    engine::NineSliceSprite* frame = Dialog::createFrame(c.asked);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getContentSize(), c.content);
    EXPECT_FLOAT_EQ(frame->getInsetLeft(), 34);
    EXPECT_FLOAT_EQ(frame->getInsetRight(), 34);
    EXPECT_FLOAT_EQ(frame->getInsetTop(), 34);
    EXPECT_FLOAT_EQ(frame->getInsetBottom(), 34);
  }
  // The overload with two numbers follows the same rule as the one with a Size: 10 is raised to 68
  // and 200 is kept.
  engine::NineSliceSprite* byAxes = Dialog::createFrame(10, 200);
  ASSERT_NE(byAxes, nullptr);
  EXPECT_EQ(byAxes->getContentSize(), Size(68, 200));
}

TEST_F(DialogFactories, ProgressBarUsesTheSplashPictures) {
  // The splash textures are loaded before the bar is made, because its shape and fill pictures are
  // looked up by name.
  Layer1::textureLoad("splash");
  ProgressBar3* bar = Dialog::createProgressBar(42);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getSourceName(), "bar_shape.png");
  EXPECT_EQ(bar->getFillName(), "bar_full.png");
  EXPECT_EQ(bar->getCapInsets(), engine::Rect(15, 12, 560, 1));
  // The bar starts empty: the 42 passed to the factory is not its starting value.
  EXPECT_FLOAT_EQ(bar->getValue(), 0);
}

struct CardCase {
  const char* name;
  int suit;
  const char* picture;
  // Height of the suit picture as a part of the card's height, before the width limit. Diamonds
  // take 0.637 x 147 = 93.6.
  float sizeRatio;
  // Moves the picture's lower edge from its usual 0.1 of the card's height. For diamonds it stands
  // at (-0.02 + 0.1) x 147 = 11.76 instead of 14.7.
  float positionRatio;
  engine::Color3B valueColour;
};

constexpr engine::Color3B kBlack{7, 7, 7};
constexpr engine::Color3B kRed{136, 36, 58};

// A suit outside 1 to 4 is not refused: 7 falls back to the wordmark picture with a black value.
const CardCase kCardCases[] = {
    {"Spades", 1, "light_1s_3.png", 0.65f, 0, kBlack},        {"Clubs", 2, "light_c_3.png", 0.6175f, 0, kBlack},
    {"Diamonds", 3, "light_d_3.png", 0.637f, -0.02f, kRed},   {"Hearts", 4, "light_h_3.png", 0.5655f, 0, kRed},
    {"UnknownSuit", 7, "title_spades.png", 0.65f, 0, kBlack},
};

class CardFaces : public DialogFactories, public testing::WithParamInterface<CardCase> {
 protected:
  // Children are tried in their order and the first Sprite wins; null means the card has none.
  static engine::Sprite* pipOf(const engine::Node* card) {
    for (engine::Node* child : card->getChildren()) {
      if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) return sprite;
    }
    return nullptr;
  }
  static engine::Label* valueOf(const engine::Node* card) {
    for (engine::Node* child : card->getChildren()) {
      if (auto* label = dynamic_cast<engine::Label*>(child)) return label;
    }
    return nullptr;
  }
};

TEST_P(CardFaces, SuitPictureAndValueText) {
  const CardCase& c = GetParam();
  int calls = 0;
  // The arguments are suit, value, whether the card can be pressed, the callback and the tag. The
  // callback holds calls by reference, so the counter has to outlive the activation below.
  MenuItemImageZoom2* card = Dialog::createCard(
      c.suit, 12, true, [&calls](engine::RefCounted*) { ++calls; }, 77);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->getTag(), 77);
  EXPECT_TRUE(card->isEnabled());
  EXPECT_EQ(normalPictureOf(card)->getSourceName(), "cards.png");
  const float w = getWidth(card);
  const float h = getHeight(card);
  // Later checks are shares of w and h, so a changed card picture stops the test here instead of
  // failing them one by one.
  ASSERT_EQ(Size(w, h), Size(114, 147));

  engine::Sprite* pip = pipOf(card);
  ASSERT_NE(pip, nullptr);
  EXPECT_EQ(pip->getSourceName(), c.picture);
  EXPECT_EQ(pip->getLocalZOrder(), Dialog::kCaptionZOrder);
  EXPECT_LE(getWidth(pip), 0.72f * w + 0.01f);
  // The height share can be checked only while the picture is narrower than its limit of 0.72 x
  // 114 = 82.08. At the limit the width has decided the scale and the height comes out smaller.
  if (getWidth(pip) < 0.72f * w - 0.01f) {
    EXPECT_NEAR(getHeight(pip), c.sizeRatio * h, 0.01f);
  }
  EXPECT_FLOAT_EQ(pip->getScaleX(), pip->getScaleY());
  // Anchored at the middle of its lower edge, so the position checked next is that of the edge and
  // not of the picture's centre.
  EXPECT_EQ(pip->getAnchorPoint(), engine::Vec2(0.5f, 0));
  EXPECT_NEAR(pip->getPositionX(), 0.5f * w, 0.001f);
  EXPECT_NEAR(pip->getPositionY(), (c.positionRatio + 0.1f) * h, 0.001f);

  engine::Label* value = valueOf(card);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->getString(), GameApp::str(36));
  EXPECT_EQ(getLabelAppStrID(value), 36);
  EXPECT_EQ(value->getColor(), c.valueColour);
  // The value is 0.21 x 147 = 30.87 high and hangs from its top left corner at 0.12 x 114 = 13.68
  // and 0.93 x 147 = 136.71.
  EXPECT_NEAR(getHeight(value), 0.21f * h, 0.01f);
  EXPECT_EQ(value->getAnchorPoint(), engine::Vec2(0, 1));
  EXPECT_NEAR(value->getPositionX(), 0.12f * w, 0.001f);
  EXPECT_NEAR(value->getPositionY(), 0.93f * h, 0.001f);
  // This is the spacing that createText gives to fonts/FreeSansBold.otf.
  EXPECT_FLOAT_EQ(value->getLetterSpacing(), -5);

  card->activate();
  EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(DialogFactories, CardFaces, testing::ValuesIn(kCardCases), testsupport::ParamName());

TEST_F(DialogFactories, CardTitleSpadesIsHeldToTheCardWidth) {
  // The 400 x 120 wordmark is far wider than a pip: the width limit decides its size.
  MenuItemImageZoom2* card = Dialog::createCard(
      0, 5, false, [](engine::RefCounted*) {}, 0);
  ASSERT_NE(card, nullptr);
  engine::Sprite* pip = nullptr;
  for (engine::Node* child : card->getChildren()) {
    // Unlike pipOf, this loop does not stop at the first match and keeps the last sprite found.
    if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) pip = sprite;
  }
  ASSERT_NE(pip, nullptr);
  EXPECT_NEAR(getWidth(pip), 0.72f * 114, 0.01f);
  // The aspect is kept, so a width of 82.08 gives 82.08 x 120 / 400 = 24.62.
  EXPECT_NEAR(getHeight(pip), 0.72f * 114 * 120 / 400, 0.01f);
  EXPECT_FALSE(card->isEnabled());
}

TEST_F(DialogFactories, CardValueTexts) {
  struct Case {
    int value;
    std::string text;
    int textId;
  };
  // Values 2 to 10 are written as digits without a text id. Values 11 to 14 use the ids 35 to 38,
  // the value plus 24. Just outside that range, 1 and 15 give a single space and no error.
  const std::vector<Case> cases = {
      {2, "2", 0},
      {9, "9", 0},
      {10, "10", 0},
      {11, GameApp::str(35), 35},
      {12, GameApp::str(36), 36},
      {13, GameApp::str(37), 37},
      {14, GameApp::str(38), 38},
      {1, " ", 0},
      {15, " ", 0},
  };
  for (const Case& c : cases) {
    MenuItemImageZoom2* card = Dialog::createCard(
        2, c.value, false, [](engine::RefCounted*) {}, 0);
    ASSERT_NE(card, nullptr);
    engine::Label* value = nullptr;
    for (engine::Node* child : card->getChildren()) {
      if (auto* label = dynamic_cast<engine::Label*>(child)) value = label;
    }
    ASSERT_NE(value, nullptr) << c.value;
    EXPECT_EQ(value->getString(), c.text) << c.value;
    EXPECT_EQ(getLabelAppStrID(value), c.textId) << c.value;
  }
}

class DialogFactoriesLandscape : public DialogFactories {};

TEST_F(DialogFactoriesLandscape, PlacedButtonsSitOnTheirEdges) {
  // The shares below hold for landscape alone, so the test stops at once if the fixture's screen
  // is upright.
  ASSERT_TRUE(isLandscape);
  const auto callback = [](engine::RefCounted*) {};

  MenuItemImageZoom2* main = Dialog::createButtonMain(8, "", callback, CMD_NEW_GAME);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->getTag(), CMD_NEW_GAME);
  EXPECT_NEAR(main->getContentSize().width, 0.3f * srect.size.width, 0.01f);
  EXPECT_NEAR(main->getContentSize().height, 0.12f * srect.size.height, 0.01f);

  MenuItemImageZoom2* back = Dialog::createButtonBack(7, "", callback, CMD_BACK);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->getTag(), CMD_BACK);
  // The size is a share of crect while the position is taken from srect: the button is scaled to
  // one rectangle and pushed into the lower right corner of the other.
  EXPECT_NEAR(back->getContentSize().width, 0.25f * crect.size.width, 0.01f);
  EXPECT_NEAR(back->getContentSize().height, 0.13f * crect.size.height, 0.01f);
  EXPECT_NEAR(getPosRight(back), srect.getMaxX(), 0.01f);
  EXPECT_NEAR(getPosBottom(back), srect.getMinY(), 0.01f);

  MenuItemImageZoom2* apply = Dialog::createButtonApply(31, "", callback, CMD_NEW_GAME_CONFIRM);
  ASSERT_NE(apply, nullptr);
  // Apply mirrors Back: it has the same size but stands in the lower left corner of srect.
  EXPECT_EQ(apply->getContentSize(), back->getContentSize());
  EXPECT_NEAR(getPosLeft(apply), srect.getMinX(), 0.01f);
  EXPECT_NEAR(getPosBottom(apply), srect.getMinY(), 0.01f);

  MenuItemImageZoom2* head = Dialog::createButtonHead(11, "", callback, Dialog::kTitleTag);
  ASSERT_NE(head, nullptr);
  // The plate is sized from srect but centred at the top of crect, the reverse of the Back button.
  EXPECT_NEAR(head->getContentSize().width, 0.21f * srect.size.width, 0.01f);
  EXPECT_NEAR(head->getContentSize().height, 0.1f * srect.size.height, 0.01f);
  EXPECT_NEAR(head->getPositionX(), crect.getMidX(), 0.01f);
  EXPECT_NEAR(getPosTop(head), crect.getMaxY(), 0.01f);
  EXPECT_FALSE(head->isEnabled()) << "a title plate cannot be pressed";
  // The same factory gives a working button for another tag, so it is kTitleTag that disables the
  // plate.
  MenuItemImageZoom2* pressableHead = Dialog::createButtonHead(11, "", callback, CMD_RULES);
  ASSERT_NE(pressableHead, nullptr);
  EXPECT_TRUE(pressableHead->isEnabled());

  MenuItemImageZoom2* scroll = Dialog::createButtonScroll(0, "", callback, CMD_SCROLL);
  ASSERT_NE(scroll, nullptr);
  const float h = 0.15f * srect.size.height;
  EXPECT_NEAR(scroll->getContentSize().height, h, 0.01f);
  // The height is given and the width follows the 120 x 100 picture, the same rule as an asked
  // width of -2.
  EXPECT_NEAR(scroll->getContentSize().width, h * 120 / 100, 0.01f);
  EXPECT_NEAR(getPosRight(scroll), crect.getMaxX(), 0.01f);
  EXPECT_NEAR(getPosTop(scroll), crect.getMaxY(), 0.01f);

  MenuItemImageZoom2* frame = Dialog::createButtonFrame(0, "Tap", callback, CMD_SELECT, {400, 200});
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getTag(), CMD_SELECT);
  // Here the caller sets the size, and both numbers are well above the frame's minimum of 68, so
  // they come back unchanged.
  EXPECT_EQ(frame->getContentSize(), Size(400, 200));
}

// Derives from the portrait fixture and not from DialogFactories, so the button() helper is not
// available here.
class DialogFactoriesPortrait : public uitest::PortraitDialogFixture {};

TEST_F(DialogFactoriesPortrait, ButtonsTakeTheirPortraitShares) {
  ASSERT_FALSE(isLandscape);
  const auto callback = [](engine::RefCounted*) {};
  MenuItemImageZoom2* main = Dialog::createButtonMain(8, "", callback, CMD_NEW_GAME);
  ASSERT_NE(main, nullptr);
  EXPECT_NEAR(main->getContentSize().width, 0.85f * srect.size.width, 0.01f);
  EXPECT_NEAR(main->getContentSize().height, 0.1f * srect.size.height, 0.01f);

  MenuItemImageZoom2* back = Dialog::createButtonBack(7, "", callback, CMD_BACK);
  ASSERT_NE(back, nullptr);
  EXPECT_NEAR(back->getContentSize().width, 0.35f * crect.size.width, 0.01f);
  // On a low screen the share falls below the picture's minimum of 60 and the minimum takes over.
  // That happens when crect is less than about 667 high, since 0.09 x 667 = 60.
  EXPECT_NEAR(back->getContentSize().height, std::max(60.0f, 0.09f * crect.size.height), 0.01f);
  EXPECT_NEAR(getPosRight(back), srect.getMaxX(), 0.01f);

  MenuItemImageZoom2* head = Dialog::createButtonHead(11, "", callback, Dialog::kTitleTag);
  ASSERT_NE(head, nullptr);
  EXPECT_NEAR(head->getContentSize().width, 0.5f * srect.size.width, 0.01f);
  EXPECT_NEAR(head->getContentSize().height, std::max(60.0f, 0.09f * crect.size.height), 0.01f);

  MenuItemImageZoom2* scroll = Dialog::createButtonScroll(0, "", callback, CMD_SCROLL);
  ASSERT_NE(scroll, nullptr);
  // In portrait the height of the scroll button is a share of the screen's width, whereas in
  // landscape it is a share of the height.
  EXPECT_NEAR(scroll->getContentSize().height, 0.19f * srect.size.width, 0.01f);
}

}  // namespace
