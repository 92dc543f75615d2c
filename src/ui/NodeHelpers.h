#pragma once
// Measuring, placing and fitting nodes in screen units, and the fitting limits a label keeps in its name.
// A null node does nothing and reads as 0; rotation is never taken into account.
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "engine/EngineFwd.h"
#include "engine/Types.h"

// Measuring. Scaled size = content size x own scale; the "1" forms give the content size.
float getWidth(const engine::Node* node);
float getHeight(const engine::Node* node);
float getWidth1(const engine::Node* node);
float getHeight1(const engine::Node* node);
engine::Size getSize(const engine::Node* node);

// Layer space: the node's coordinates in its nearest ancestor layer, accumulating the ancestors' scales and
// positions only (their anchors and rotations are ignored). noScale only sums the positions.
engine::Vec2 getWorldPosition(const engine::Node* node, bool noScale = false);
// The product of the ancestors' scales (up to the layer) and, unless withoutOwn, the node's own.
engine::Vec2 getWorldScale(const engine::Node* node, bool withoutOwn = false);
float getWorldWidth(const engine::Node* node);
float getWorldHeight(const engine::Node* node);
float getAnchorDeltaWidth(const engine::Node* node, bool world = false);
float getAnchorDeltaHeight(const engine::Node* node, bool world = false);

// Edges in the parent's space, or in layer space when world is true.
float getPosLeft(const engine::Node* node, bool world = false);
float getPosRight(const engine::Node* node, bool world = false);
float getPosBottom(const engine::Node* node, bool world = false);
float getPosTop(const engine::Node* node, bool world = false);
// left + (right - left) x f; bottom + (top - bottom) x f.
float getPosX(const engine::Node* node, float f, bool world = false);
float getPosY(const engine::Node* node, float f, bool world = false);
float getPosXmiddle(const engine::Node* node, bool world = false);
float getPosYmiddle(const engine::Node* node, bool world = false);

// Placing and moving. With world, the offset is in layer-space units.
void moveNodeX(engine::Node* node, float dx, bool world = false);
void moveNodeY(engine::Node* node, float dy, bool world = false);
// Takes the node's position as a point of ref's space and moves the node to that screen point.
void setCoordRelative(engine::Node* node, const engine::Node* ref);
void setCoordRelativeY(engine::Node* node, const engine::Node* ref, float y);
// Changes the anchor without moving the node on screen.
void resetAnchorTo(engine::Node* node, engine::Vec2 anchor);
void resetAnchorToCenter(engine::Node* node);

// Fitting and scaling. A zero width or height is an axis not asked for.
void fitNodeSize(engine::Node* node, float width, float height, bool keepAspect = false, bool proportional = false);
// Scales only an axis larger (with grow: smaller) than its limit.
void fitNodeSizeLimit(engine::Node* node, float width, float height, bool keepAspect = false, bool proportional = false,
                      bool grow = false);
// Shrinks to a scaled width of at most maxWidth; proportional shrinks the height alike.
void fitLabelX2(engine::Node* node, float maxWidth, bool proportional = false);
void fitNode(engine::Node* node, const engine::Size& size, bool keepAspect = true,
             float maxScale = std::numeric_limits<float>::max());
// The screen's background picture: as high as srect, at least as wide, a sprite cut to its middle slice
// when wider, centred on the screen above the bottom inset.
void fitNodeSizeBackground(engine::Node* node);
// Content size becomes the scaled size, the scale 1.
void fitNodeSizeResetScale(engine::Node* node);
void fitNodeSizeRescale(engine::Node* node, float k);
void addDeltaContentSize(engine::Node* node, const engine::Size& delta);
// Every node gets the group's smallest vertical scale and keeps its own aspect.
void setNodesScaleMin(const std::vector<engine::Node*>& nodes);

// Group layout; null entries are skipped.
void centerNodesHeight(const std::vector<engine::Node*>& nodes, float height, float fraction);
// Stacks the buttons from the top down on the screen's centre line, centres the stack in the area, shifts it.
void centerButtons(const std::vector<engine::Node*>& nodes, float areaHeight, float offsetY = 0);
void centerButtons(std::initializer_list<engine::Node*> nodes, float areaHeight, float offsetY = 0);

// Label markers: "appstr:%d", "w:%f", "mh:%f", "iscy:%f" kept in the label's name. Reading a missing one gives 0.
void setLabelAppStrID(engine::Label* label, int id, bool apply = true);
int getLabelAppStrID(const engine::Label* label);
void setLabelMaxWidth(engine::Label* label, float maxWidth, bool apply = true);
void updateLabelMaxWidth(engine::Label* label);
void setLabelMaxHeight(engine::Label* label, float maxHeight, bool apply = true);
void updateLabelMaxHeight(engine::Label* label);
void setLabelInitScaleY(engine::Label* label, float scaleY);
float getLabelMarker(const engine::Label* label, const char* key);
// One line of text becomes lineHeight high on screen, and lines wrap at maxWidth on screen.
void setTextMaxLineWidth(engine::Label* label, float lineHeight, float maxWidth);

// Pictures: from a file when the file utilities find one of that name, else from the cached sprite frame, else,
// for a frame of the common or the game atlas, from a plain placeholder of the frame's size (a missing or damaged atlas
// leaves every button, arrow and panel in place). T is engine::Sprite or engine::NineSliceSprite; null for a null
// or empty name, or when there is no such picture and no such frame.
template <class T = engine::Sprite>
T* createSprite(const char* name);
inline engine::Sprite* createSprite(const std::string& name) { return createSprite<engine::Sprite>(name.c_str()); }
// The frames of the common and the game atlas with their pictures' sizes, which the screens' layout assumes.
struct KnownFrame {
  const char* name;
  float width;
  float height;
};
std::span<const KnownFrame> knownFrames();
// Puts fresh in old's place: it takes old's anchor, position, scales, colour, z order, tag and name (so its
// markers), and old leaves its parent for it. Sprites and labels add what is theirs first.
void replaceNodeKeepingLook(engine::Node* old, engine::Node* fresh);
// Puts a new sprite of the name in the old one's place with its look, content size, cascade flags and
// children; null (the old one stays) when there is no such picture.
engine::Sprite* changeSprite(engine::Sprite* sprite, const char* name);
// Keeps the horizontal slice [start, start + part) of the texture rectangle, as fractions of its width.
void setTextureCutX(engine::Sprite* sprite, float start, float part);
void setInsets(engine::NineSliceSprite* sprite, float left, float right, float top, float bottom);
// Red, green and blue from bits 16-23, 8-15 and 0-7; the alpha byte is ignored.
engine::Color3B Color3BInt(int rgb);
