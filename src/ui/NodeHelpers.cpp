/*
 * Measures, places and scales nodes, lays out groups of them, and creates or replaces their
 * pictures. The edge functions build on scaled size, anchor and position, either in the parent's
 * space or accumulated up to the nearest layer, and the group layout builds on those edges.
 * Fitting works by changing scales, mostly through fitNodeSize and fitNodeSizeLimit. A label's
 * limits travel as text markers inside its name, so the update functions can read them back and
 * fit the label again after its text changes. Pictures come from createSprite, which changeSprite
 * uses before handing the old node's look to the new one.
 */
#include "ui/NodeHelpers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/GameApp.h"
#include "engine/Files.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/NineSliceSprite.h"
#include "engine/Node.h"
#include "engine/RefCounted.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

using engine::Label;
using engine::Node;
using engine::Size;
using engine::Vec2;

namespace {

// The ancestors whose transforms make up layer space: up to, not including, the nearest ancestor layer.
template <class F>
void forEachLayerAncestor(const Node* node, F&& f) {
  // Starts at the parent, so callers deal with the node's own transform themselves. Without a
  // layer above it, the walk goes on to the root.
  for (const Node* p = node->getParent(); p != nullptr; p = p->getParent()) {
    if (dynamic_cast<const engine::Layer*>(p) != nullptr) return;
    f(p);
  }
}

// Every frame of the common and game atlases, with its sourceSize. The splash atlas' logo and loading bar are
// left out: nothing touches them and the splash does without them.
constexpr KnownFrame kKnownFrames[] = {
    // common
    {"arrow_right.png", 103, 100},
    {"arrow_right_push.png", 103, 100},
    {"arrow_up.png", 99, 97},
    {"arrow_up_push.png", 99, 97},
    {"dummy.png", 4, 4},
    {"frame.png", 150, 150},
    {"panel_menu.png", 150, 60},
    {"panel_menu_back.png", 150, 60},
    {"panel_softbutton_top.png", 144, 80},
    {"panel_softbutton_top_push.png", 144, 80},
    {"panel_softbutton_top_right.png", 180, 80},
    {"panel_softbutton_top_right_push.png", 180, 80},
    // game
    {"cards.png", 114, 147},
    {"cards_no_use.png", 114, 147},
    {"light_1s_3.png", 90, 90},
    {"light_c_3.png", 90, 90},
    {"light_d_3.png", 90, 90},
    {"light_h_3.png", 90, 90},
    {"player_lr_3.png", 200, 330},
    {"player_lr_select_3.png", 200, 330},
    {"player_pd_3.png", 360, 200},
    {"player_pd_select_3.png", 360, 200},
    {"scroll.png", 120, 100},
    {"scrollfade.png", 120, 100},
    {"title_spades.png", 400, 120},
};

const KnownFrame* findKnownFrame(const char* name) {
  for (const KnownFrame& frame : kKnownFrames) {
    if (std::strcmp(frame.name, name) == 0) return &frame;
  }
  return nullptr;
}

// Counts as 0 while there is no app object, so a background can be placed before one exists.
float screenBottomInset() { return app != nullptr ? app->bottomInset : 0.0f; }

// The point belongs to a number only in float markers. Letters end the number, which is what
// separates a marker from the one written straight after it.
bool isMarkerNumberChar(char c, bool integer) { return (c >= '0' && c <= '9') || (!integer && c == '.'); }

// Cuts the key and the number after it out of the name and appends the new marker at the end.
void writeMarker(Label* label, const char* key, const std::string& marker, bool integer) {
  // For example, setting "w:" to 90 in "title w:120.000000mh:40.000000" cuts out "w:120.000000"
  // and leaves "title mh:40.000000w:90.000000". Cutting first keeps one marker per key, and the
  // other markers are untouched.
  std::string name = label->getName();
  const size_t at = name.find(key);
  if (at != std::string::npos) {
    size_t end = at + std::strlen(key);
    while (end < name.size() && isMarkerNumberChar(name[end], integer)) ++end;
    name.erase(at, end - at);
  }
  label->setName(name + marker);
}

std::string formatFloatMarker(const char* key, float value) {
  // The largest float prints as 39 digits, a point and 6 decimals, 46 characters in all, so there
  // is room for the short keys used here and the terminator. A longer key would need this checked
  // again, as snprintf would cut the number short.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s%f", key, static_cast<double>(value));
  return buffer;
}

}  // namespace

// Measuring

float getWidth(const Node* node) { return node ? node->getContentSize().width * node->getScaleX() : 0; }
// As with the width, the scale's sign is kept: a node mirrored by a negative scale measures
// negative, and its edges swap sides.
float getHeight(const Node* node) { return node ? node->getContentSize().height * node->getScaleY() : 0; }
float getWidth1(const Node* node) { return node ? node->getContentSize().width : 0; }
float getHeight1(const Node* node) { return node ? node->getContentSize().height : 0; }
Size getSize(const Node* node) { return Size(getWidth(node), getHeight(node)); }

Vec2 getWorldPosition(const Node* node, bool noScale) {
  if (node == nullptr) return {};
  Vec2 position = node->getPosition();
  // Works outwards from the parent. Each ancestor scales the position gathered so far before
  // adding its own, because its scale does not affect where it stands itself. A node at (10, 0) in
  // a parent at (100, 50) with scale 2 ends at (120, 50), or at (110, 50) with noScale.
  forEachLayerAncestor(node, [&](const Node* p) {
    if (!noScale) position = Vec2(position.x * p->getScaleX(), position.y * p->getScaleY());
    position += p->getPosition();
  });
  return position;
}

Vec2 getWorldScale(const Node* node, bool withoutOwn) {
  if (node == nullptr) return {1, 1};
  // A node's position is measured in its parent's units, so the move functions leave out its own
  // scale; sizes need it included.
  Vec2 scale = withoutOwn ? Vec2(1, 1) : Vec2(node->getScaleX(), node->getScaleY());
  forEachLayerAncestor(node, [&](const Node* p) { scale = Vec2(scale.x * p->getScaleX(), scale.y * p->getScaleY()); });
  return scale;
}

float getWorldWidth(const Node* node) { return node ? node->getContentSize().width * getWorldScale(node).x : 0; }
float getWorldHeight(const Node* node) { return node ? node->getContentSize().height * getWorldScale(node).y : 0; }

float getAnchorDeltaWidth(const Node* node, bool world) {
  if (node == nullptr) return 0;
  // The distance from the left edge to the anchor point: a node 200 wide with anchor 0.5 gives
  // 100.
  return (world ? getWorldWidth(node) : getWidth(node)) * node->getAnchorPoint().x;
}

float getAnchorDeltaHeight(const Node* node, bool world) {
  if (node == nullptr) return 0;
  return (world ? getWorldHeight(node) : getHeight(node)) * node->getAnchorPoint().y;
}

float getPosLeft(const Node* node, bool world) {
  if (node == nullptr) return 0;
  const float x = world ? getWorldPosition(node).x : node->getPositionX();
  // The position marks the anchor point, not a corner. At x 150, with a width of 100 and anchor
  // 0.5, the left edge is 100 and getPosRight gives 200.
  return x - getAnchorDeltaWidth(node, world);
}

float getPosRight(const Node* node, bool world) {
  if (node == nullptr) return 0;
  return getPosLeft(node, world) + (world ? getWorldWidth(node) : getWidth(node));
}

float getPosBottom(const Node* node, bool world) {
  if (node == nullptr) return 0;
  const float y = world ? getWorldPosition(node).y : node->getPositionY();
  return y - getAnchorDeltaHeight(node, world);
}

float getPosTop(const Node* node, bool world) {
  if (node == nullptr) return 0;
  return getPosBottom(node, world) + (world ? getWorldHeight(node) : getHeight(node));
}

float getPosX(const Node* node, float f, bool world) {
  const float left = getPosLeft(node, world);
  // The fraction is not clamped, so values below 0 or above 1 give points outside the node. With
  // edges at 100 and 300, a fraction of 0.25 gives 150.
  return left + (getPosRight(node, world) - left) * f;
}

float getPosY(const Node* node, float f, bool world) {
  const float bottom = getPosBottom(node, world);
  return bottom + (getPosTop(node, world) - bottom) * f;
}

float getPosXmiddle(const Node* node, bool world) { return getPosX(node, 0.5f, world); }
float getPosYmiddle(const Node* node, bool world) { return getPosY(node, 0.5f, world); }

// Placing and moving

void moveNodeX(Node* node, float dx, bool world) {
  if (node == nullptr) return;
  if (world) {
    // Turns a layer-space distance into the parent's units: 30 under a combined ancestor scale of
    // 1.5 becomes 20. At a scale of zero no local offset could produce the move, so the node stays
    // where it is.
    const float scale = getWorldScale(node, true).x;
    if (scale == 0) return;
    dx /= scale;
  }
  node->setPositionX(node->getPositionX() + dx);
}

void moveNodeY(Node* node, float dy, bool world) {
  if (node == nullptr) return;
  if (world) {
    const float scale = getWorldScale(node, true).y;
    if (scale == 0) return;
    dy /= scale;
  }
  node->setPositionY(node->getPositionY() + dy);
}

void setCoordRelative(Node* node, const Node* ref) {
  if (node == nullptr || ref == nullptr || node->getParent() == nullptr) return;
  // Goes through the engine's own conversions, from ref's space to world and then into the
  // parent's space, which is why a node without a parent is left alone.
  const Vec2 world = ref->nodeToWorld(node->getPosition());
  node->setPosition(node->getParent()->worldToNode(world));
}

void setCoordRelativeY(Node* node, const Node* ref, float y) {
  if (node == nullptr || ref == nullptr || node->getParent() == nullptr) return;
  const Vec2 world = ref->nodeToWorld(Vec2(0, y));
  // Only the resulting y is used, so the node's x stays as it was.
  node->setPositionY(node->getParent()->worldToNode(world).y);
}

void resetAnchorTo(Node* node, Vec2 anchor) {
  if (node == nullptr) return;
  const Vec2 old = node->getAnchorPoint();
  const Vec2 position = node->getPosition();
  // Moves the position by the distance between the two anchors, in scaled size because positions
  // are in the parent's units. A node 100 wide at x 20 with anchor 0 goes to x 70 for anchor 0.5,
  // and its left edge is still at 20.
  node->setPosition(position.x - getWidth(node) * (old.x - anchor.x),
                    position.y - getHeight(node) * (old.y - anchor.y));
  node->setAnchorPoint(anchor);
}

void resetAnchorToCenter(Node* node) { resetAnchorTo(node, Vec2(0.5f, 0.5f)); }

// Fitting and scaling

void fitNodeSize(Node* node, float width, float height, bool keepAspect, bool proportional) {
  if (node == nullptr) return;
  const Size content = node->getContentSize();
  // An axis with no content size counts as not asked for, which also avoids dividing by zero.
  const bool wantWidth = width != 0 && content.width != 0;
  const bool wantHeight = height != 0 && content.height != 0;
  // With both axes given, each is stretched to its own size, and keepAspect and proportional have
  // no effect.
  if (wantWidth && wantHeight) {
    node->setScaleX(width / content.width);
    node->setScaleY(height / content.height);
  } else if (wantWidth) {
    // Taken before the scale changes, since the proportional branch needs the ratio. For content
    // 100 wide at scale 2 by 1 and a wanted width of 100, the x scale becomes 1; keepAspect then
    // makes the y scale 1 as well, while proportional halves it to 0.5. If both flags are set,
    // keepAspect wins.
    const float before = getWidth(node);
    node->setScaleX(width / content.width);
    if (keepAspect) {
      node->setScaleY(node->getScaleX());
    } else if (proportional && before != 0) {
      node->setScaleY(node->getScaleY() * (getWidth(node) / before));
    }
  } else if (wantHeight) {
    const float before = getHeight(node);
    node->setScaleY(height / content.height);
    if (keepAspect) {
      node->setScaleX(node->getScaleY());
    } else if (proportional && before != 0) {
      node->setScaleX(node->getScaleX() * (getHeight(node) / before));
    }
  }
}

void fitNodeSizeLimit(Node* node, float width, float height, bool keepAspect, bool proportional, bool grow) {
  if (node == nullptr) return;
  const Size content = node->getContentSize();
  // Both sizes are kept from before the limiting, so the proportional step can tell how much the
  // limited axis changed.
  const float widthBefore = getWidth(node);
  const float heightBefore = getHeight(node);
  const bool wantWidth = width != 0;
  const bool wantHeight = height != 0;
  if (wantWidth && content.width != 0) {
    const float scaled = getWidth(node);
    // Without grow the limit is a maximum and only a larger node is scaled; with grow it is a
    // minimum and only a smaller one is.
    if (grow ? scaled < width : scaled > width) node->setScaleX(width / content.width);
  }
  if (wantHeight && content.height != 0) {
    const float scaled = getHeight(node);
    if (grow ? scaled < height : scaled > height) node->setScaleY(height / content.height);
  }
  // With both limits or neither, the axes are independent and the two flags are ignored.
  if (wantWidth == wantHeight) return;
  if (keepAspect) {
    // Even when nothing was limited: the caller asks for a uniform scale from the limited axis.
    if (wantWidth) {
      node->setScaleY(node->getScaleX());
    } else {
      node->setScaleX(node->getScaleY());
    }
  } else if (proportional) {
    // If the axis was already within its limit the ratio is 1 and the other scale does not change.
    // A width of 300 cut to 240 multiplies the y scale by 0.8.
    if (wantWidth && widthBefore != 0) {
      node->setScaleY(node->getScaleY() * (getWidth(node) / widthBefore));
    } else if (wantHeight && heightBefore != 0) {
      node->setScaleX(node->getScaleX() * (getHeight(node) / heightBefore));
    }
  }
}

void fitLabelX2(Node* node, float maxWidth, bool proportional) {
  if (node == nullptr) return;
  const float width = getWidth(node);
  // This only ever shrinks. The zero check also protects the division below.
  if (width <= maxWidth || width == 0) return;
  const float k = maxWidth / width;
  if (proportional) {
    // The height is passed in already reduced, because fitNodeSize ignores its flags when both
    // sizes are given. At 300 by 50 with a maximum of 240, k is 0.8 and the result is 240 by 40. A
    // maximum of 0 changes nothing, as both sizes then count as not asked for.
    fitNodeSize(node, maxWidth, getHeight(node) * k, false, false);
  } else {
    fitNodeSize(node, maxWidth, 0, false, false);
  }
}

void fitNode(Node* node, const Size& size, bool keepAspect, float maxScale) {
  if (node == nullptr) return;
  const Size content = node->getContentSize();
  if (content.width == 0 || content.height == 0) return;
  const float sx = size.width / content.width;
  const float sy = size.height / content.height;
  if (keepAspect) {
    // The smaller ratio makes the whole node fit inside the size: content 100 by 100 in 200 by 100
    // gets scale 1. maxScale applies here only, not to the stretched case below.
    node->setScale(std::min(std::min(sx, sy), maxScale));
  } else {
    node->setScaleX(sx);
    node->setScaleY(sy);
  }
}

void fitNodeSizeBackground(Node* node) {
  if (node == nullptr) return;
  auto fitToScreen = [node] {
    // Fits the height first, then grows the node evenly if it is still too narrow. A 1000 by 1000
    // picture on a 1600 by 900 screen gets scale 0.9, then 1.6, so it covers the width and
    // overhangs vertically.
    fitNodeSize(node, 0, srect.size.height, true);
    fitNodeSizeLimit(node, srect.size.width, 0, true, false, true);
  };
  fitToScreen();
  if (auto* sprite = dynamic_cast<engine::Sprite*>(node); sprite != nullptr && getWidth(sprite) > srect.size.width) {
    // Keeps the middle share that fits. A 2000 by 1000 picture on a 1200 by 800 screen is 1600
    // wide after fitting, so k is 0.75 and the cut starts at 0.125. The sprite is then measured
    // and fitted again with its new texture rectangle.
    const float k = srect.size.width / getWidth(sprite);
    setTextureCutX(sprite, (1 - k) * 0.5f, k);
    fitToScreen();
  }
  // The position is the picture's middle only with a centred anchor, which this function does not
  // set.
  node->setPosition(srect.size.width * 0.5f, screenBottomInset() + srect.size.height * 0.5f);
}

void fitNodeSizeResetScale(Node* node) {
  if (node == nullptr) return;
  // Must come before the scales are reset, as the scaled size is computed from them. Content 200
  // wide at scale 0.5 becomes content 100 wide at scale 1.
  node->setContentSize(getSize(node));
  node->setScaleX(1);
  node->setScaleY(1);
}

void fitNodeSizeRescale(Node* node, float k) {
  if (node == nullptr) return;
  node->setScaleX(node->getScaleX() * k);
  node->setScaleY(node->getScaleY() * k);
}

void addDeltaContentSize(Node* node, const Size& delta) {
  if (node == nullptr) return;
  const Size content = node->getContentSize();
  // The delta is in unscaled units, so on a node at scale 0.5 an added 20 shows as 10. Negative
  // values shrink it.
  node->setContentSize(Size(content.width + delta.width, content.height + delta.height));
}

void setNodesScaleMin(const std::vector<Node*>& nodes) {
  bool any = false;
  float smallest = 0;
  for (const Node* node : nodes) {
    if (node == nullptr) continue;
    // The first node found seeds the minimum, so the starting 0 never takes part in the
    // comparison.
    smallest = any ? std::min(smallest, node->getScaleY()) : node->getScaleY();
    any = true;
  }
  if (!any) return;
  for (Node* node : nodes) {
    if (node == nullptr || node->getScaleY() == 0) continue;
    // Both axes get the same factor. If the smallest y scale is 0.6, a node at 1.0 by 0.8 is
    // multiplied by 0.75 and becomes 0.75 by 0.6. Nodes with a zero y scale are skipped above
    // because this would divide by zero.
    fitNodeSizeRescale(node, smallest / node->getScaleY());
  }
}

// Group layout

void centerNodesHeight(const std::vector<Node*>& nodes, float height, float fraction) {
  bool any = false;
  float top = 0;
  float bottom = 0;
  for (const Node* node : nodes) {
    if (node == nullptr) continue;
    top = any ? std::max(top, getPosTop(node)) : getPosTop(node);
    bottom = any ? std::min(bottom, getPosBottom(node)) : getPosBottom(node);
    any = true;
  }
  if (!any) return;
  // One shift for the whole group, which keeps the spacing. With height 600, fraction 0.5, top 500
  // and bottom 300, the middle moves from 400 to 300, so the shift is -100. The edges are in
  // parent space, so the nodes should share a parent.
  const float delta = height * fraction - (top + bottom) * 0.5f;
  for (Node* node : nodes) {
    if (node != nullptr) node->setPositionY(node->getPositionY() + delta);
  }
}

void centerButtons(const std::vector<Node*>& nodes, float areaHeight, float offsetY) {
  const auto first = std::find_if(nodes.begin(), nodes.end(), [](const Node* n) { return n != nullptr; });
  // The spacing is a tenth of the first button's height, whatever the heights of the others. An
  // areaHeight below minus one gap tightens it to a fifth: for a button 100 high, the gap of 10
  // becomes 2 once areaHeight is under -10.
  float gap = first != nodes.end() ? 0.1f * getHeight(*first) : 0;
  if (areaHeight < -gap) gap *= 0.2f;
  const Node* previous = nullptr;
  for (Node* node : nodes) {
    if (node == nullptr) continue;
    if (previous == nullptr) {
      // The starting height is provisional, because centerNodesHeight moves the finished stack;
      // only the x and the relative spacing last.
      node->setPosition(srect.size.width * 0.5f, srect.size.height * 0.5f);
    } else {
      // Half the button's own height is taken off because the position is its middle, so the
      // buttons need a vertical anchor of 0.5 for the gaps to come out right.
      node->setPosition(srect.size.width * 0.5f, getPosBottom(previous) - getHeight(node) * 0.5f - gap);
    }
    previous = node;
  }
  centerNodesHeight(nodes, areaHeight, 0.5f);
  if (offsetY != 0) {
    for (Node* node : nodes) moveNodeY(node, offsetY);
  }
}

void centerButtons(std::initializer_list<Node*> nodes, float areaHeight, float offsetY) {
  centerButtons(std::vector<Node*>(nodes), areaHeight, offsetY);
}

// Label markers

float getLabelMarker(const Label* label, const char* key) {
  if (label == nullptr) return 0;
  const std::string& name = label->getName();
  // The first occurrence counts, so the rest of a label's name must not contain one of the marker
  // keys.
  const size_t at = name.find(key);
  if (at == std::string::npos) return 0;
  // Parsing stops at the first character that cannot belong to the number, so
  // "w:120.000000mh:40.000000" reads as 120 for "w:".
  return std::strtof(name.c_str() + at + std::strlen(key), nullptr);
}

void setLabelAppStrID(Label* label, int id, bool apply) {
  if (label == nullptr) return;
  // The id is recorded even when apply is false, so the text can be looked up again later.
  writeMarker(label, "appstr:", "appstr:" + std::to_string(id), true);
  if (apply) label->setString(GameApp::str(id));
}

int getLabelAppStrID(const Label* label) {
  if (label == nullptr) return 0;
  const std::string& name = label->getName();
  const size_t at = name.find("appstr:");
  // A missing marker and a stored id of 0 read the same, so 0 cannot serve as an id that callers
  // need to recognise.
  if (at == std::string::npos) return 0;
  return static_cast<int>(std::strtol(name.c_str() + at + std::strlen("appstr:"), nullptr, 10));
}

void setLabelMaxWidth(Label* label, float maxWidth, bool apply) {
  // Written as a negated comparison so that NaN is refused along with zero and negative values. An
  // existing marker is then left as it was.
  if (label == nullptr || !(maxWidth > 0)) return;
  writeMarker(label, "w:", formatFloatMarker("w:", maxWidth), false);
  if (apply) fitLabelX2(label, maxWidth, true);
}

void updateLabelMaxWidth(Label* label) {
  const float maxWidth = getLabelMarker(label, "w:");
  // Only shrinks from the current scale. A label narrowed for a long text does not widen again
  // here when the text gets shorter.
  if (maxWidth > 0) fitLabelX2(label, maxWidth, true);
}

void setLabelMaxHeight(Label* label, float maxHeight, bool apply) {
  if (label == nullptr || !(maxHeight > 0)) return;
  writeMarker(label, "mh:", formatFloatMarker("mh:", maxHeight), false);
  if (apply) fitNodeSizeLimit(label, 0, maxHeight, false, true, false);
}

void updateLabelMaxHeight(Label* label) {
  if (label == nullptr) return;
  const float initScaleY = getLabelMarker(label, "iscy:");
  // Goes back to the recorded starting scale before limiting, so a label shrunk for an earlier
  // text can grow again. With a start of 1 and a current scale of 0.4 by 0.5, both axes are
  // doubled to 0.8 by 1. Without the marker, the limit works from the current scale.
  if (initScaleY > 0 && label->getScaleY() != 0) {
    const float oldScaleY = label->getScaleY();
    label->setScaleY(initScaleY);
    label->setScaleX(label->getScaleX() * (initScaleY / oldScaleY));
  }
  const float maxHeight = getLabelMarker(label, "mh:");
  if (maxHeight > 0) fitNodeSizeLimit(label, 0, maxHeight, false, true, false);
}

void setLabelInitScaleY(Label* label, float scaleY) {
  if (label == nullptr || !(scaleY > 0)) return;
  // Only records the value; the label's scale changes when updateLabelMaxHeight runs.
  writeMarker(label, "iscy:", formatFloatMarker("iscy:", scaleY), false);
}

void setTextMaxLineWidth(Label* label, float lineHeight, float maxWidth) {
  if (label == nullptr) return;
  const std::string text = label->getString();
  label->setString("DUMMY");
  fitNodeSize(label, 0, lineHeight, true);
  label->setString(text);
  // The wrap width is in unscaled units: 300 on screen at scale 0.5 means wrapping at 600.
  if (label->getScaleX() != 0) label->setMaxLineWidth(maxWidth / label->getScaleX());
}

// Pictures and colours

std::span<const KnownFrame> knownFrames() { return kKnownFrames; }

template <class T>
T* createSprite(const char* name) {
  if (name == nullptr || *name == '\0') return nullptr;
  // A file that exists but yields no sprite falls through to the frame lookup instead of failing
  // at once.
  if (engine::Files::getInstance()->fileExists(name)) {
    if (T* sprite = T::create(name)) return sprite;
  }
  if (T* sprite = T::createFromFrameName(name)) return sprite;
  // Only frames: a missing background file already leaves its screen whole, but a missing button frame
  // would leave no button to press and a missing plate would move every card the layout places by it.
  const KnownFrame* known = findKnownFrame(name);
  if (known == nullptr) return nullptr;
  return T::createFromFrame(
      engine::SpriteFrameCache::getInstance()->getPlaceholderFrame(name, engine::Size(known->width, known->height)));
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here; a new sprite type needs its own line.
template engine::Sprite* createSprite<engine::Sprite>(const char* name);
template engine::NineSliceSprite* createSprite<engine::NineSliceSprite>(const char* name);

void replaceNodeKeepingLook(Node* old, Node* fresh) {
  if (old == nullptr || fresh == nullptr) return;
  // The parent may hold the old node's last reference; it is read up to the end.
  engine::RefPtr<Node> keepOld(old);
  fresh->setAnchorPoint(old->getAnchorPoint());
  fresh->setPosition(old->getPosition());
  fresh->setScaleX(old->getScaleX());
  fresh->setScaleY(old->getScaleY());
  fresh->setColor(old->getColor());
  fresh->setLocalZOrder(old->getLocalZOrder());
  fresh->setTag(old->getTag());
  fresh->setName(old->getName());
  // An old node without a parent still passes on its look, but fresh is then not added anywhere
  // and the caller has to place it.
  if (Node* parent = old->getParent()) {
    const int z = old->getLocalZOrder();
    parent->removeChild(old, true);
    parent->addChild(fresh, z);
  }
}

engine::Sprite* changeSprite(engine::Sprite* sprite, const char* name) {
  if (sprite == nullptr || name == nullptr) return nullptr;
  engine::Sprite* fresh = createSprite(name);
  // Checked before anything is changed, so a failed lookup leaves the old sprite and its children
  // as they were.
  if (fresh == nullptr) return nullptr;
  fresh->setContentSize(sprite->getContentSize());
  fresh->setCascadeColor(sprite->isCascadeColor());
  fresh->setCascadeOpacity(sprite->isCascadeOpacity());
  // A copy: moving a child changes the old sprite's child list.
  const std::vector<Node*> children = sprite->getChildren();
  for (Node* child : children) {
    // Keeps the child alive between leaving the old sprite and joining the new one, as the old
    // parent may hold its last reference.
    engine::RefPtr<Node> keepChild(child);
    sprite->removeChild(child, false);
    fresh->addChild(child, child->getLocalZOrder());
  }
  replaceNodeKeepingLook(sprite, fresh);
  // Callers must go on with this pointer: the old sprite has left its parent and may already be
  // gone.
  return fresh;
}

void setTextureCutX(engine::Sprite* sprite, float start, float part) {
  if (sprite == nullptr) return;
  engine::Rect rect = sprite->getTextureRect();
  // Offset from the region's own left edge, so a frame inside an atlas keeps to its region.
  rect.origin.x += rect.size.width * start;
  // Shrunk after the origin has moved, because the offset is a share of the full width. A region
  // at x 100, 200 wide, with start 0.125 and part 0.75 becomes x 125, 150 wide. A second cut works
  // on what the first one left.
  rect.size.width *= part;
  sprite->setTextureRect(rect);
}

void setInsets(engine::NineSliceSprite* sprite, float left, float right, float top, float bottom) {
  if (sprite == nullptr) return;
  sprite->setInsetLeft(left);
  sprite->setInsetRight(right);
  sprite->setInsetTop(top);
  sprite->setInsetBottom(bottom);
}

engine::Color3B Color3BInt(int rgb) {
  // Unsigned, so a value with its top bit set shifts without sign extension. For example, 0xff8000
  // gives 255, 128, 0.
  const auto bits = static_cast<unsigned>(rgb);
  return engine::Color3B{static_cast<uint8_t>((bits >> 16) & 0xff), static_cast<uint8_t>((bits >> 8) & 0xff),
                         static_cast<uint8_t>(bits & 0xff)};
}
