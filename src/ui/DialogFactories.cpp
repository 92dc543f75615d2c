// The factories every screen builds its buttons, texts, frames, cards and progress bar with, so that all
// screens share pictures, cap insets, fonts and label fitting.
#include <algorithm>
#include <cassert>
#include <iterator>
#include <string>

#include "app/CommonHelpers.h"
#include "app/GameApp.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"
#include "game/rules/Cards.h"
#include "ui/Dialog.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"
#include "ui/ProgressBar3.h"
#include "ui/TextId.h"

namespace {

// The direction in which createButton moves a caption off the button's centre. The distance comes
// from the look's insets: a tenth of the left inset sideways, or a fifth of the insets' y origin
// upwards.
enum class LabelShift { None, Right, Left, Up };

// One row holds what createButton needs to know about a kind, so a new kind means a new row here
// rather than new branches there.
struct ButtonLook {
  const char* normal;
  // Null where the kind has no second picture for the pressed state, as with the frame, scroll and
  // card rows.
  const char* pressed;
  // The stretchable centre; all zero for a picture that stretches as one piece.
  engine::Rect insets;
  // Flipping lets one picture serve several kinds: the four side buttons share a single pair of
  // files, and the down and left arrows reuse the up and right ones.
  bool flipX;
  bool flipY;
  // When false, createButton drops the caption whatever style and text the caller passes.
  bool label;
  LabelShift shift;
  // A light face: a white caption on it needs a dark edge to read.
  bool cream;
};

// The panels' dark walnut, as the edge of a caption on a cream button.
constexpr engine::Color4B kWalnutEdge{0x3B, 0x2A, 0x20, 255};

// It has no insets, so createButton enforces no minimum size for it.
const ButtonLook kDummyLook{"dummy.png", nullptr, {}, false, false, true, LabelShift::None, false};

// Indexed by the kind's number, 0..13; ButtonKind::Dummy (and anything unknown) is kDummyLook.
const ButtonLook kButtonLooks[] = {
    {"panel_menu_back.png", "panel_menu.png", {45, 30, 51, 22}, false, false, true, LabelShift::None, true},
    {"panel_softbutton_top.png",
     "panel_softbutton_top_push.png",
     {44, 40, 56, 20},
     false,
     false,
     true,
     LabelShift::None,
     true},
    {"panel_softbutton_top_right.png",
     "panel_softbutton_top_right_push.png",
     {44, 40, 92, 20},
     false,
     false,
     true,
     LabelShift::Right,
     true},
    {"panel_softbutton_top_right.png",
     "panel_softbutton_top_right_push.png",
     {44, 40, 92, 20},
     true,
     false,
     true,
     LabelShift::Left,
     true},
    {"panel_softbutton_top.png",
     "panel_softbutton_top_push.png",
     {44, 40, 56, 20},
     false,
     true,
     true,
     LabelShift::Up,
     true},
    {"panel_softbutton_top_right.png",
     "panel_softbutton_top_right_push.png",
     {44, 40, 92, 20},
     false,
     true,
     true,
     LabelShift::Right,
     true},
    {"panel_softbutton_top_right.png",
     "panel_softbutton_top_right_push.png",
     {44, 40, 92, 20},
     true,
     true,
     true,
     LabelShift::Left,
     true},
    {"arrow_up.png", "arrow_up_push.png", {21, 21, 57, 55}, false, false, false, LabelShift::None, true},
    {"arrow_up.png", "arrow_up_push.png", {21, 21, 57, 55}, false, true, false, LabelShift::None, true},
    {"arrow_right.png", "arrow_right_push.png", {24, 24, 55, 52}, true, false, false, LabelShift::None, true},
    {"arrow_right.png", "arrow_right_push.png", {24, 24, 55, 52}, false, false, false, LabelShift::None, true},
    {"frame.png", nullptr, {34, 34, 82, 82}, false, false, true, LabelShift::None, false},
    {"scroll.png", nullptr, {}, false, false, false, LabelShift::None, false},
    {"cards.png", nullptr, {20, 20, 73, 106}, false, false, false, LabelShift::None, false},
};

// Turns a kind into its row. The row order must therefore follow the numbers of ButtonKind: a row
// inserted in the middle would give the later kinds the wrong pictures. The result refers to a
// constant table and stays valid after the call.
const ButtonLook& lookOf(ButtonKind kind) {
  const int index = static_cast<int>(kind);
  // Dummy, being -1, passes the assertion and is caught by the range test below. That test also
  // covers unknown numbers in builds where assert is compiled out.
  assert(index >= static_cast<int>(ButtonKind::Dummy) && index < static_cast<int>(std::size(kButtonLooks)) &&
         "Dialog::createButton(): unknown button kind");
  if (index < 0 || index >= static_cast<int>(std::size(kButtonLooks))) return kDummyLook;
  return kButtonLooks[index];
}

// Arrows are scaled as a whole by createButton, where the other kinds have their content size
// stretched.
bool isArrow(ButtonKind kind) {
  return kind == ButtonKind::ArrowUp || kind == ButtonKind::ArrowDown || kind == ButtonKind::ArrowLeft ||
         kind == ButtonKind::ArrowRight;
}

// The share of the button a caption may cover: the soft buttons give it more height.
engine::Size labelRatio(ButtonKind kind) {
  // The result is a share of the content size, width first. On a button 100 high, a Back caption
  // may be 65 high and a Main caption 51.
  switch (kind) {
    case ButtonKind::Frame:
      return {0.72f, 0.51f};
    case ButtonKind::Back:
    case ButtonKind::Right:
    case ButtonKind::RightMirrored:
    case ButtonKind::Title:
    case ButtonKind::RightFlipped:
    case ButtonKind::RightTurned:
      return {0.9f, 0.65f};
    default:
      return {0.9f, 0.51f};
  }
}

// No caption is ever higher than this, whatever the button's size.
float maxLabelHeight() { return 0.055f * 1.25f * srect.size.height; }

// Ids beyond the tables' last one, and 0, mean "the given text".
bool isTextId(int textId) { return textId > TEXT_NONE && textId <= TEXT_LAST; }

// Works for any anchor: the node's right edge lies (1 - anchor) widths beyond its position. A node
// 200 wide with anchor 0.5 goes to x = 900 when its right edge must be at 1000. The node needs its
// final size first, as a later resize would move the edge.
void placeRightEdge(engine::Node* node, float x) {
  node->setPositionX(x - getWidth(node) * (1 - node->getAnchorPoint().x));
}
void placeLeftEdge(engine::Node* node, float x) { node->setPositionX(x + getWidth(node) * node->getAnchorPoint().x); }
// y grows upwards, so the top edge lies above the position by the part of the height that the
// anchor leaves over.
void placeTopEdge(engine::Node* node, float y) {
  node->setPositionY(y - getHeight(node) * (1 - node->getAnchorPoint().y));
}
void placeBottomEdge(engine::Node* node, float y) {
  node->setPositionY(y + getHeight(node) * node->getAnchorPoint().y);
}

struct SuitLook {
  const char* picture;
  // The pip's height as a share of the card's height, before the width limit in createCard.
  float sizeRatio;
  // Added to the common 0.1 of the card's height to get the pip's lower edge; a negative value
  // lowers the pip.
  float positionRatio;
  engine::Color3B valueColour;
};

constexpr engine::Color3B kBlackValue{7, 7, 7};
constexpr engine::Color3B kRedValue{136, 36, 58};

// A suit outside 1..4 still gets a picture and a black value, so createCard needs no check of its
// own.
SuitLook suitLookOf(int suit) {
  switch (suit) {
    case 1:
      return {"light_1s_3.png", 0.65f, 0, kBlackValue};
    case 2:
      return {"light_c_3.png", 0.6175f, 0, kBlackValue};
    case 3:
      return {"light_d_3.png", 0.637f, -0.02f, kRedValue};
    case 4:
      return {"light_h_3.png", 0.5655f, 0, kRedValue};
    default:
      return {"title_spades.png", 0.65f, 0, kBlackValue};
  }
}

// The jack, queen, king and ace are words of the language; 2 to 10 are digits.
int faceTextId(int value) {
  // Relies on the text ids from TEXT_JACK on being consecutive and in the order of the values: the
  // queen is TEXT_JACK + 1 and the ace TEXT_JACK + 3. Reordering either list would put wrong words
  // on the cards.
  return isValue(value) && value >= VALUE_JACK ? TEXT_JACK + (value - VALUE_JACK) : TEXT_NONE;
}

}  // namespace

// Works in a fixed order: pictures and flips, insets, size, then caption. The caption comes last
// because it is fitted to the finished button, except for a height of -1, where the button's
// height follows the caption instead.
MenuItemImageZoom2* Dialog::createButton(int textId, const std::string& text, const engine::MenuCallback& callback,
                                         ButtonKind kind, engine::Size size, LabelStyle style, float fontScale,
                                         bool underline) {
  const ButtonLook& look = lookOf(kind);
  if (!look.label) style = LabelStyle::None;

  MenuItemImageZoom2* item = MenuItemImageZoom2::create(look.normal, look.pressed, nullptr, callback);
  if (item == nullptr) return nullptr;
  for (engine::Node* picture : {item->getNormalImage(), item->getSelectedImage()}) {
    // A kind without a pressed picture may leave a null here; dynamic_cast then yields null and
    // the flip is skipped.
    if (auto* slice = dynamic_cast<engine::NineSliceSprite*>(picture)) {
      slice->setFlippedX(look.flipX);
      slice->setFlippedY(look.flipY);
    }
  }
  // The second picture is the one that takes turns with "scroll.png" on each press.
  if (kind == ButtonKind::Scroll) {
    item->addNormalImage("scrollfade.png");
    item->setNormalImageSwap(true);
  }

  // Taken before any resizing, since both the minimum size and the aspect ratio below must come
  // from the picture itself.
  const engine::Size picture = item->getContentSize();
  const bool hasInsets = !(look.insets == engine::Rect());
  // What remains of the picture outside its stretchable centre is the fixed border, and the button
  // may not become smaller than that. A picture 150 wide with a centre 82 wide gives a minimum
  // width of 68.
  const engine::Size minimum =
      hasInsets ? engine::Size(picture.width - look.insets.size.width, picture.height - look.insets.size.height)
                : engine::Size(0, 0);
  item->setCascadeOpacity(true);
  if (hasInsets) item->setCapInsets(look.insets);
  item->setZoomScale(1.0f);
  // A neutral tag; the wrappers below replace it with their command.
  item->setTag(0);

  if (fontScale <= 0) fontScale = 0.7f;
  // Keeps the outline in proportion to the letters: the default 0.7 gives 1, and a font scale of
  // 1.4 gives 2.
  const float outlineScale = fontScale / 0.7f;
  engine::Label* label = nullptr;
  if (style != LabelStyle::None) {
    const bool systemFont = style == LabelStyle::System || style == LabelStyle::SystemOutlined;
    const bool outlined = style == LabelStyle::FontOutlined || style == LabelStyle::SystemOutlined;
    // White on cream all but vanishes: a plain caption there gets the walnut shadow and outline of the
    // button look; the outlined styles keep their black edge wherever they are.
    const bool walnutEdge = look.cream && !outlined;
    const engine::Color4B edge = walnutEdge ? kWalnutEdge : engine::Color4B(0, 0, 0, 255);
    // The width of 0 leaves the caption unwrapped for now; it is fitted or wrapped further down,
    // once the button's size is known.
    label = createText(textId, text, engine::Color3B{255, 255, 255}, fontScale, 0, outlined || walnutEdge, false,
                       systemFont ? "Arial" : kDefaultFont, edge, outlineScale, underline);
  }

  // Zero and the negative markers are not sizes, so such an axis keeps the picture's own size
  // here.
  if (size.width > 0 || size.height > 0) {
    if (isArrow(kind)) {
      // An arrow keeps its proportions, so a single number decides: the larger axis when both are
      // given, otherwise the positive one. A size of 80 x 60 gives 80.
      const float w = size.width > 0 && size.height > 0 ? std::max(size.width, size.height)
                                                        : (size.width > 0 ? size.width : size.height);
      fitNodeSize(item, w, 0, true);
      item->updateScaleOrigin();
    } else {
      engine::Size content = item->getContentSize();
      if (size.width > 0) content.width = std::max(size.width, minimum.width);
      if (size.height > 0) content.height = std::max(size.height, minimum.height);
      item->setContentSize(content);
    }
  }
  // Exactly one axis may be -2, because the other one supplies the length to scale from; with -2
  // on both, the size stays as it is. The checks on the picture prevent a division by zero.
  if ((size.width == -2) != (size.height == -2) && picture.width > 0 && picture.height > 0) {
    engine::Size content = item->getContentSize();
    // With a picture of 200 x 100, a width of 300 and a height of -2 give a height of 150, while a
    // height of 60 and a width of -2 give a width of 120.
    if (size.height == -2) {
      content.height = std::max(minimum.height, content.width * picture.height / picture.width);
    } else {
      content.width = std::max(minimum.width, content.height * picture.width / picture.height);
    }
    item->setContentSize(content);
  }

  if (label != nullptr) {
    const engine::Size ratio = labelRatio(kind);
    const float capHeight = maxLabelHeight();
    const engine::Size content = item->getContentSize();
    if (size.height != -1) {
      // The height is fitted first, then the width limit is applied, then the overall cap. A Main
      // button of 300 x 100 starts with a caption 51 high and allows it a width of 270.
      fitNodeSize(label, 0, ratio.height * content.height, true);
      setLabelMaxWidth(label, ratio.width * content.width, true);
      // The cap is skipped while the screen rectangle has no height, as a cap of 0 would be no
      // usable size to fit to.
      if (capHeight > 0 && getHeight(label) > capHeight) fitNodeSize(label, 0, capHeight, true);
    } else {
      // The caption must be wrapped before its height is read, because that height sets the
      // button's. With a minimum height of 68 and a wrapped caption 120 high, the button becomes
      // 120 + 0.8 x 68 = 174.4 high.
      setTextMaxLineWidth(label, capHeight, ratio.width * content.width);
      item->setContentSize(
          engine::Size(content.width, std::max(minimum.height, getHeight(label) + 0.8f * minimum.height)));
    }
    // Read again because the wrapped branch may just have changed the height.
    const engine::Size finalSize = item->getContentSize();
    engine::Vec2 at(finalSize.width * 0.5f, finalSize.height * 0.5f);
    // The flipped and mirrored pictures have their visual centre elsewhere, so the caption
    // follows: an inset of 44 moves it 4.4 sideways, and one of 40 moves it 8 up.
    switch (look.shift) {
      case LabelShift::Right:
        at.x += look.insets.origin.x * 0.1f;
        break;
      case LabelShift::Left:
        at.x -= look.insets.origin.x * 0.1f;
        break;
      case LabelShift::Up:
        at.y += look.insets.origin.y * 0.2f;
        break;
      case LabelShift::None:
        break;
    }
    label->setPosition(at);
    // The tag lets other code find the caption among the button's children.
    item->addChild(label, kCaptionZOrder, MenuItemImageZoom::kCaptionTag);
    // A caption given as plain text stays unmarked, so a language switch leaves it alone.
    if (isTextId(textId)) setLabelAppStrID(label, textId, false);
  }
  return item;
}

// Sets size and tag but no position, which is left to the caller. On a 1000 x 2000 portrait screen
// the button is 850 x 200.
MenuItemImageZoom2* Dialog::createButtonMain(int textId, const std::string& text, const engine::MenuCallback& callback,
                                             int command) {
  const engine::Size size = isLandscape ? engine::Size(0.3f * srect.size.width, 0.12f * srect.size.height)
                                        : engine::Size(0.85f * srect.size.width, 0.1f * srect.size.height);
  MenuItemImageZoom2* item = createButton(textId, text, callback, ButtonKind::Main, size, LabelStyle::Font);
  if (item != nullptr) item->setTag(command);
  return item;
}

MenuItemImageZoom2* Dialog::createButtonBack(int textId, const std::string& text, const engine::MenuCallback& callback,
                                             int command) {
  // The size is a share of crect while the position comes from srect, so the button sits in the
  // outer corner even where the two rectangles differ.
  const engine::Size size = isLandscape ? engine::Size(0.25f * crect.size.width, 0.13f * crect.size.height)
                                        : engine::Size(0.35f * crect.size.width, 0.09f * crect.size.height);
  MenuItemImageZoom2* item = createButton(textId, text, callback, ButtonKind::Back, size, LabelStyle::Font);
  if (item == nullptr) return nullptr;
  placeRightEdge(item, srect.getMaxX());
  placeBottomEdge(item, srect.getMinY());
  item->setTag(command);
  return item;
}

MenuItemImageZoom2* Dialog::createButtonApply(int textId, const std::string& text, const engine::MenuCallback& callback,
                                              int command) {
  // Reuses the back button with its size and bottom edge, then moves it across; only x changes.
  MenuItemImageZoom2* item = createButtonBack(textId, text, callback, command);
  if (item != nullptr) placeLeftEdge(item, srect.getMinX());
  return item;
}

MenuItemImageZoom2* Dialog::createButtonHead(int textId, const std::string& text, const engine::MenuCallback& callback,
                                             int command) {
  const engine::Size size = isLandscape ? engine::Size(0.21f * srect.size.width, 0.1f * srect.size.height)
                                        : engine::Size(0.5f * srect.size.width, 0.09f * crect.size.height);
  MenuItemImageZoom2* item = createButton(textId, text, callback, ButtonKind::Title, size, LabelStyle::Font);
  if (item == nullptr) return nullptr;
  item->setPositionX(crect.getMidX());
  placeTopEdge(item, crect.getMaxY());
  item->setTag(command);
  // Any other command leaves the plate pressable, so a caller can use the same shape as a real
  // button.
  if (command == kTitleTag) item->setEnabled(false);
  return item;
}

MenuItemImageZoom2* Dialog::createButtonFrame(int textId, const std::string& text, const engine::MenuCallback& callback,
                                              int command, engine::Size size) {
  // The size goes through unchanged, so the -1 and -2 markers of createButton work here too.
  MenuItemImageZoom2* item = createButton(textId, text, callback, ButtonKind::Frame, size, LabelStyle::Font);
  if (item != nullptr) item->setTag(command);
  return item;
}

MenuItemImageZoom2* Dialog::createButtonScroll(int textId, const std::string& text,
                                               const engine::MenuCallback& callback, int command) {
  const float height = isLandscape ? 0.15f * srect.size.height : 0.19f * srect.size.width;
  // The width of -2 follows from the height through the picture's aspect. The text and style have
  // no effect, because the scroll look takes no caption.
  MenuItemImageZoom2* item =
      createButton(textId, text, callback, ButtonKind::Scroll, engine::Size(-2, height), LabelStyle::Font);
  if (item == nullptr) return nullptr;
  placeRightEdge(item, crect.getMaxX());
  placeTopEdge(item, crect.getMaxY());
  item->setTag(command);
  return item;
}

engine::Label* Dialog::createText(int textId, const std::string& text, engine::Color3B colour, float fontScale,
                                  float width, bool shadowAndOutline, bool bold, const std::string& font,
                                  engine::Color4B outlineColour, float outlineScale, bool underline) {
  std::string shown = text;
  if (isTextId(textId)) {
    shown = GameApp::str(textId);
  } else {
    // An id outside the tables is cleared so that the label is not marked with it at the end.
    textId = 0;
  }
  // The label is never made from an empty string. createCard gets here with a value outside the
  // card range, which has neither a word nor digits.
  if (shown.empty()) shown = " ";

  const std::string fontName = font.empty() ? std::string(kDefaultFont) : font;
  // The spacing belongs to the font: the default one is set wider, the card font tighter, and
  // others keep 0.
  float letterSpacing = 0;
  if (fontName == kDefaultFont) letterSpacing = 2;
  if (fontName == kCardFont) letterSpacing = -5;

  // A scale of 1 is 40 points, so a button's default of 0.7 asks for 28.
  const float fontSize = fontScale * 40;
  const engine::Size dimensions(width, 0);
  engine::Label* label = nullptr;
  // These two names go to the system's fonts; any other name is treated as a font file.
  if (fontName == "Arial" || fontName == "Arial Bold") {
    label = engine::Label::createFromSystemFont(shown, fontName, fontSize, dimensions, engine::TextHAlign::Center,
                                                engine::TextVAlign::Bottom);
  } else {
    label = createLabelWithTTF(shown, fontName, fontSize, dimensions, engine::TextHAlign::Center,
                               engine::TextVAlign::Bottom);
  }
  if (label == nullptr) return nullptr;

  if (bold) label->setBold(true);
  if (underline) label->setUnderline(true);
  if (shadowAndOutline) {
    // With no offset the shadow spreads evenly around the letters instead of falling to one side.
    label->setShadow(outlineColour, engine::Size(0, 0), 30);
    const float scale = outlineScale > 0 ? outlineScale : 1.0f;
    // The thickness grows with the resolution scale, and the cast drops any fraction.
    label->setOutline(outlineColour, static_cast<int>(scale * 2 * static_cast<float>(RESSCALE)));
  }
  label->setColor(colour);
  label->setLetterSpacing(letterSpacing);
  if (textId != 0) setLabelAppStrID(label, textId, false);
  return label;
}

engine::NineSliceSprite* Dialog::createFrame(engine::Size size) {
  engine::NineSliceSprite* frame = createSprite<engine::NineSliceSprite>("frame.png");
  if (frame == nullptr) return nullptr;
  constexpr float kBorder = 34;
  const engine::Size picture = frame->getOriginalSize();
  // The centre is worked out from the picture's original size, so the border stays 34 on each
  // side: a picture 150 wide leaves a centre of 82.
  frame->setCapInsets(engine::Rect(kBorder, kBorder, picture.width - 2 * kBorder, picture.height - 2 * kBorder));
  engine::Size content = frame->getContentSize();
  // Below 68 the two borders would no longer fit side by side. An axis of 0 or less keeps the
  // picture's size.
  if (size.width > 0) content.width = std::max(size.width, 2 * kBorder);
  if (size.height > 0) content.height = std::max(size.height, 2 * kBorder);
  frame->setContentSize(content);
  return frame;
}

engine::NineSliceSprite* Dialog::createFrame(float width, float height) {
  return createFrame(engine::Size(width, height));
}

MenuItemImageZoom2* Dialog::createCard(int suit, int value, bool enabled, const engine::MenuCallback& callback,
                                       int tag) {
  // A size of 0 x 0 keeps the picture's own size. The card look takes no caption, so the pip and
  // the value are added here as separate children.
  MenuItemImageZoom2* card =
      createButton(0, std::string(), callback, ButtonKind::Card, engine::Size(0, 0), LabelStyle::Font);
  if (card == nullptr) return nullptr;
  card->setEnabled(enabled);
  card->setTag(tag);
  const float w = getWidth(card);
  const float h = getHeight(card);

  const SuitLook look = suitLookOf(suit);
  if (engine::Sprite* pip = createSprite(look.picture)) {
    // The height is set first, then the width is limited so that a broad pip stays inside the
    // card. On a card of 140 x 200, suit 1 asks for a height of 130 and may be 100.8 wide.
    fitNodeSize(pip, 0, look.sizeRatio * h, true);
    fitNodeSizeLimit(pip, 0.72f * w, 0, true);
    // Anchored at the middle of its lower edge, so the pip stands on the same line whatever size
    // the fit gave it. On a card 200 high that line is at 20, or at 16 for suit 3.
    pip->setAnchorPoint(engine::Vec2(0.5f, 0));
    pip->setPosition(0.5f * w, (look.positionRatio + 0.1f) * h);
    card->addChild(pip, kCaptionZOrder);
  }

  const int textId = faceTextId(value);
  // Stays empty for a picture card or ace, where the text id supplies the word, and for a value
  // outside the range.
  const std::string digits = isValue(value) && value < VALUE_JACK ? std::to_string(value) : std::string();
  if (engine::Label* label = createText(textId, digits, look.valueColour, 1, 0, false, false, kCardFont)) {
    fitNodeSize(label, 0, 0.21f * h, true);
    // Anchored at its top left corner, so a wider text such as "10" grows to the right and the
    // corner stays put. On a card of 140 x 200 the corner is at 16.8, 186.
    label->setAnchorPoint(engine::Vec2(0, 1));
    label->setPosition(0.12f * w, 0.93f * h);
    card->addChild(label, kCaptionZOrder);
  }
  return card;
}

// The argument is ignored, and no tag, size or position is set here, so that remains with the
// caller.
ProgressBar3* Dialog::createProgressBar(int) {
  return ProgressBar3::create("bar_shape.png", "bar_full.png", engine::Rect(15, 12, 560, 1));
}
