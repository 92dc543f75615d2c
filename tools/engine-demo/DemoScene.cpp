/*
 * Builds a fixed still scene that puts the engine's sprites, nine-slice panels, labels, menu,
 * clipping, scrolling and line drawing on one screen. loadDemoAssets comes first, because the
 * builders look their pictures up by frame name in the atlases it registers. createDemoView then
 * fixes the design resolution, and createDemoScene lays out the nodes for the visible size it is
 * given, with separate places for portrait and landscape. The small builders return null when
 * their main picture is missing, and add() drops null nodes, so one absent picture leaves a gap
 * instead of stopping the scene.
 */
#include "engine-demo/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ClippingNode.h"
#include "engine/DrawNode.h"
#include "engine/Files.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/NineSliceSprite.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/View.h"

namespace demo {

using engine::Color4B;
using engine::Color4F;
using engine::Label;
using engine::NineSliceSprite;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

// loadDemoAssets checks for the files behind these two constants, so a path changed here is
// checked there as well.
const char* const kAnton = "fonts/Anton-Regular.ttf";
const char* const kFreeSans = "fonts/FreeSansBold.otf";
const Color4B kRedSuit(0x88, 0x24, 0x3A, 255);
const Color4B kBlackSuit(0x07, 0x07, 0x07, 255);
// Color4F takes fractions: 0xC9 is 201, and 201 / 255.0f is about 0.79. With a plain 255 the
// division would be between integers and give 0.
const Color4F kGold(0xC9 / 255.0f, 0xA2 / 255.0f, 0x27 / 255.0f, 1);

const char* const kLongText =
    "Spades is played by four players in two partnerships. Each player bids the number of tricks they "
    "expect to take; the partners' bids are added together. Spades are always trumps and cannot be led "
    "until they have been broken, that is, played on a trick because the player could not follow suit. "
    "A side that takes at least its bid scores ten points per trick bid and one point for each extra "
    "trick, called a bag. Ten bags cost a hundred points. A player may bid Nil, promising to take no "
    "trick at all: success earns a hundred points, failure loses as many. The first side to reach five "
    "hundred points wins the game.";

// Null when the frame is not found. Callers that touch the result themselves must test it; those
// that only hand it to add() need not.
NineSliceSprite* slice(const char* frame, const Rect& insets, Size size) {
  NineSliceSprite* sprite = NineSliceSprite::createFromFrameName(frame);
  if (sprite == nullptr) return nullptr;
  sprite->setCapInsets(insets);
  sprite->setContentSize(size);
  return sprite;
}

Label* outlined(const std::string& text, const char* font, float size, int outline) {
  Label* label = Label::createFromFontFile(text, font, size);
  if (label == nullptr) return nullptr;
  label->setOutline(Color4B(0, 0, 0, 255), outline);
  return label;
}

// Takes null on either side and then does nothing, which lets callers pass a builder's result
// straight in. The position is in the parent's coordinates and replaces one set earlier.
void add(Node* parent, Node* child, Vec2 position, int z = 0) {
  if (parent == nullptr || child == nullptr) return;
  child->setPosition(position);
  parent->addChild(child, z);
}

// A main-menu button: the cream panel, pushed when selected, with an Anton caption.
engine::MenuItem* button(const std::string& caption, Size size) {
  const Rect insets(45, 30, 51, 22);
  // Both pictures get the same insets and size, so the button keeps its outline when the pushed
  // one is shown.
  NineSliceSprite* normal = slice("panel_menu.png", insets, size);
  NineSliceSprite* pushed = slice("panel_menu_back.png", insets, size);
  engine::SpriteMenuItem* item = engine::SpriteMenuItem::create(normal, pushed, nullptr, nullptr);
  if (item == nullptr) return nullptr;
  // The caption scales with the button: at a height of 116 the font size is about 53 and the text
  // sits at y = 65, a little above the middle at 58.
  Label* label = outlined(caption, kAnton, size.height * 0.46f, 3);
  add(item, label, Vec2(size.width / 2, size.height * 0.56f), 1);
  return item;
}

// A card face with its pip and value, greyed when not playable.
Node* card(const char* value, const char* pip, bool red, bool greyed) {
  Sprite* face = Sprite::createFromFrameName("cards.png");
  if (face == nullptr) return nullptr;
  const Size size = face->getContentSize();
  Sprite* suit = Sprite::createFromFrameName(pip);
  // Brings the pip to 60% of the card's height whatever its own size: on a card 200 high, a pip 80
  // high is scaled by 120 / 80 = 1.5. The max keeps an empty picture from dividing by zero.
  if (suit != nullptr) suit->setScale(size.height * 0.6f / std::max(1.0f, suit->getContentSize().height));
  add(face, suit, Vec2(size.width / 2, size.height * 0.42f));
  Label* label = Label::createFromFontFile(value, kFreeSans, size.height * 0.24f);
  if (label != nullptr) {
    label->setTextColor(red ? kRedSuit : kBlackSuit);
    label->setLetterSpacing(-5);
    // Anchored by its upper left corner, so "10" starts at the same place as "A" and grows to the
    // right.
    label->setAnchorPoint(Vec2(0, 1));
  }
  add(face, label, Vec2(size.width * 0.1f, size.height * 0.97f), 1);
  // The grey sheet has z 2 to cover the value at z 1 as well as the pip at z 0.
  if (greyed) add(face, Sprite::createFromFrameName("cards_no_use.png"), Vec2(size.width / 2, size.height / 2), 2);
  return face;
}

// A seat plate with the player's name, bid and tricks on its right.
Node* seat(const char* frame, const std::string& name, const std::string& score) {
  Sprite* plate = Sprite::createFromFrameName(frame);
  if (plate == nullptr) return nullptr;
  const Size size = plate->getContentSize();
  Label* title = outlined(name, kAnton, 44, 2);
  add(plate, title, Vec2(size.width * 0.7f, size.height * 0.66f));
  Label* detail = Label::createFromSystemFont(score, "Arial Bold", 26);
  // Only the colour call needs the null test; add() makes its own.
  if (detail != nullptr) detail->setTextColor(Color4B(0xF2, 0xC1, 0x4E, 255));
  add(plate, detail, Vec2(size.width * 0.7f, size.height * 0.34f));
  return plate;
}

// The loading bar: the empty shape, and the full picture clipped to the progress.
Node* progressBar(float width, float progress) {
  const Rect insets(15, 12, 560, 1);
  NineSliceSprite* shape = slice("bar_shape.png", insets, Size(width, 25));
  if (shape == nullptr) return nullptr;
  // The clip and the full picture are children of the shape and are stretched with it: 25 units
  // high becomes 35 for all of them.
  shape->setScaleY(1.4f);
  Node* stencil = Node::create();
  // The stencil's width is the progress: 560 * 0.65 shows the first 364 units. The full picture
  // keeps the whole width and is cut, not squeezed, so its end cap appears only near 100%.
  stencil->setContentSize(Size(width * progress, 25));
  engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
  NineSliceSprite* full = slice("bar_full.png", insets, Size(width, 25));
  // Anchored at its lower left corner, so that at (0, 0) it fills from the left edge, in line with
  // the stencil.
  if (full != nullptr) full->setAnchorPoint(Vec2(0, 0));
  add(clip, full, Vec2(0, 0));
  add(shape, clip, Vec2(0, 0), 1);
  return shape;
}

// The rules text in a walnut frame, scrolled a little way down.
Node* rulesPanel(Size size) {
  NineSliceSprite* frame = slice("frame.png", Rect(34, 34, 82, 82), size);
  if (frame == nullptr) return nullptr;
  // The 90 is twice the 45 at which the scroll view is placed below; change both together to keep
  // the margins even.
  const Size window(size.width - 90, size.height - 90);
  engine::ScrollView* scroll = engine::ScrollView::create();
  scroll->setContentSize(window);
  Label* text = Label::createFromSystemFont(kLongText, "Arial", 32, Size(window.width, 0), engine::TextHAlign::Left);
  if (text != nullptr) {
    text->setAnchorPoint(Vec2(0, 1));
    // The label wraps at the window's width, and its resulting height sets how far the panel can
    // scroll.
    scroll->setInnerContainerSize(Size(window.width, text->getContentSize().height));
    // The inner container is never shorter than the window: the text hangs from its top.
    text->setPosition(Vec2(0, scroll->getInnerContainerSize().height));
    scroll->addChild(text);
  }
  // Comes after the inner size is set, since the percentage is a share of the scrollable distance.
  scroll->scrollToPercent(30, 0, false);
  add(frame, scroll, Vec2(45, 45));
  Sprite* up = Sprite::createFromFrameName("arrow_up.png");
  if (up != nullptr) up->setScale(0.6f);
  add(frame, up, Vec2(size.width - 18, size.height - 18), 1);
  // The down arrow is the same picture turned over; it needs a sprite of its own because a node
  // has one parent.
  Sprite* down = Sprite::createFromFrameName("arrow_up.png");
  if (down != nullptr) {
    down->setScale(0.6f);
    down->setFlippedY(true);
  }
  add(frame, down, Vec2(size.width - 18, 18), 1);
  return frame;
}

}  // namespace

// Returns false if an atlas or a listed file is missing, but still goes through the whole list, so
// what can be loaded is there.
bool loadDemoAssets(const std::string& assetsRoot) {
  engine::Files* files = engine::Files::getInstance();
  files->setResourceRoot(assetsRoot);
  files->setSearchPaths({"sprites", "Images", "fonts"});
  Label::registerDefaultSystemFonts();
  engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
  bool loaded = true;
  for (const char* atlas : {"splash.plist", "common.plist", "game.plist"})
    loaded = frames->addFramesFromAtlas(atlas) && loaded;
  for (const char* file : {"background.png", kAnton, kFreeSans, "fonts/LiberationSans-Regular.ttf"}) {
    loaded = files->fileExists(file) && loaded;
  }
  return loaded;
}

// Makes the shorter side 1080 design units and keeps the frame's proportions: 1280x720 gives
// 1920x1080, and 720x1280 gives 1080x1920. A square frame takes the landscape branch.
engine::View* createDemoView(Size framePixels) {
  engine::View* view = engine::View::createHeadless("engine demo", framePixels);
  const Size frame = view->getFrameSize();
  if (frame.width >= frame.height) {
    view->setDesignResolution(frame.width * 1080 / frame.height, 1080, engine::ResolutionPolicy::FixedHeight);
  } else {
    view->setDesignResolution(1080, frame.height * 1080 / frame.width, engine::ResolutionPolicy::FixedWidth);
  }
  return view;
}

// Takes the visible size in design units. Null when the background is missing, as the layout
// starts from it.
engine::Scene* createDemoScene(Size visible) {
  engine::Scene* scene = engine::Scene::create();
  Sprite* felt = Sprite::create("background.png");
  if (felt == nullptr) return nullptr;
  const bool portrait = visible.height > visible.width;
  const float w = visible.width;
  const float h = visible.height;

  // The felt covers the screen and is cut at its edges, as the table does.
  felt->setScale(std::max(w / felt->getContentSize().width, h / felt->getContentSize().height));
  add(scene, felt, Vec2(w / 2, h / 2), -1);

  add(scene, Sprite::createFromFrameName("title_spades.png"), Vec2(w / 2, h - 100));
  engine::DrawNode* rules = engine::DrawNode::create(3);
  rules->drawLine(Vec2(w / 2 - 320, h - 175), Vec2(w / 2 + 320, h - 175), kGold);
  rules->drawLine(Vec2(w / 2 - 260, h - 187), Vec2(w / 2 + 260, h - 187), Color4F(1, 1, 1, 0.5f));
  add(scene, rules, Vec2(0, 0), 1);

  // Buttons.
  const Size buttonSize(440, 116);
  std::vector<engine::MenuItem*> items;
  for (const char* caption : {"NEW GAME", "CONTINUE", "LEADERBOARD"}) {
    // Null buttons are left out here, so the menu and the loops below can use the items untested,
    // and the remaining buttons close up.
    if (engine::MenuItem* item = button(caption, buttonSize)) items.push_back(item);
  }
  engine::Menu* menu = engine::Menu::create(items);
  const float buttonX = portrait ? w / 2 : w * 0.17f;
  const float buttonTop = portrait ? h * 0.82f : h * 0.7f;
  for (size_t i = 0; i < items.size(); ++i) {
    // Each button lies 116 + 24 = 140 below the one before: with h = 1080 in landscape, at y =
    // 756, 616 and 476.
    items[i]->setPosition(Vec2(buttonX, buttonTop - static_cast<float>(i) * (buttonSize.height + 24)));
  }
  // The test matters: back() on an empty vector is undefined.
  if (!items.empty()) items.back()->selected();  // shows the pushed picture
  add(scene, menu, Vec2(0, 0), 2);

  // A soft button in the top corner, the way the table's menu button sits.
  NineSliceSprite* soft = slice("panel_softbutton_top.png", Rect(44, 40, 56, 20), Size(220, 90));
  if (soft != nullptr) add(soft, outlined("MENU", kAnton, 40, 2), Vec2(110, 50));
  add(scene, soft, Vec2(w - 140, h - 70), 2);

  // Rules text in a frame.
  const Size panelSize = portrait ? Size(w - 160, 420) : Size(w * 0.3f, 600);
  add(scene, rulesPanel(panelSize), portrait ? Vec2(w / 2, h * 0.53f) : Vec2(w * 0.8f, h * 0.48f), 1);

  // Seat plates.
  add(scene, seat("player_pd_select_3.png", "NORTH", "Bid 4  Tricks 2"),
      portrait ? Vec2(w * 0.28f, h * 0.26f) : Vec2(w * 0.47f, h * 0.63f), 1);
  if (portrait) add(scene, seat("player_pd_3.png", "EAST", "Bid 3  Tricks 1"), Vec2(w * 0.72f, h * 0.26f), 1);

  // Loading bar with its caption.
  const float barWidth = portrait ? w - 320 : 560;
  // The caption and, in portrait, the score-sheet toggle take their height from this point. The
  // shift of 40 to the left gives the toggle room: with w = 1080 the bar is at x = 500 and the
  // toggle at 970.
  const Vec2 barAt = portrait ? Vec2(w / 2 - 40, h * 0.37f) : Vec2(w * 0.47f, h * 0.43f);
  // The 0.65 and the caption's "65%" are separate values and must be changed together.
  add(scene, progressBar(barWidth, 0.65f), barAt, 1);
  add(scene, outlined("Loading 65%", kFreeSans, 34, 2), Vec2(barAt.x, barAt.y + 45), 1);

  // A hand of cards under a scaled parent: one rotated, one mirrored, one greyed.
  Node* hand = Node::create();
  hand->setScale(portrait ? 1.5f : 1.35f);
  struct CardFace {
    const char* value;
    const char* pip;
    bool red;
    bool greyed;
    float rotation;
  };
  const CardFace cards[] = {{"A", "light_h_3.png", true, false, -12},
                            {"K", "light_1s_3.png", false, false, -4},
                            {"Q", "light_d_3.png", true, false, 4},
                            {"10", "light_c_3.png", false, true, 12}};
  // Four cards 120 apart around the hand's origin: x = -180, -60, 60 and 180. The hand's scale
  // widens the step to 162 in landscape and 180 in portrait.
  float x = -1.5f * 120;
  for (const CardFace& look : cards) {
    Node* face = card(look.value, look.pip, look.red, look.greyed);
    if (face != nullptr) face->setRotation(look.rotation);
    // The inner cards, turned by 4 degrees, are raised by 10 and the outer ones, turned by 12, are
    // not, which gives the hand its arch.
    add(hand, face, Vec2(x, std::abs(look.rotation) < 5 ? 10.0f : 0.0f));
    x += 120;
  }
  add(scene, hand, portrait ? Vec2(w / 2, h * 0.11f) : Vec2(w * 0.45f, h * 0.2f), 3);

  // A gold frame of lines around the hand.
  engine::DrawNode* box = engine::DrawNode::create(2);
  // Read only after add() has placed the hand; before that the position would not be the final
  // one.
  const Vec2 c = hand->getPosition();
  // The box belongs to the scene, not to the hand, so the hand's scale is applied here: in
  // landscape 270 * 1.35 = 364.5 and 110 * 1.35 = 148.5 on either side of the centre.
  const float bw = 270 * hand->getScaleX(), bh = 110 * hand->getScaleY();
  const Vec2 corners[4] = {Vec2(c.x - bw, c.y - bh), Vec2(c.x + bw, c.y - bh), Vec2(c.x + bw, c.y + bh),
                           Vec2(c.x - bw, c.y + bh)};
  // The remainder closes the frame: for i = 3 the line runs from corner 3 back to corner 0.
  for (int i = 0; i < 4; ++i) box->drawLine(corners[i], corners[(i + 1) % 4], kGold);
  add(scene, box, Vec2(0, 0), 2);

  // A mirrored scroll icon beside the hand, the score-sheet toggle.
  Sprite* toggle = Sprite::createFromFrameName("scroll.png");
  if (toggle != nullptr) toggle->setFlippedX(true);
  // In portrait the toggle stands level with the loading bar; in landscape it is 90 units left of
  // the gold frame.
  add(scene, toggle, portrait ? Vec2(w - 110, barAt.y) : Vec2(c.x - bw - 90, c.y), 2);
  return scene;
}

}  // namespace demo
