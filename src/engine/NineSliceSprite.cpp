/*
 * Draws a texture region as a three-by-three grid of quads fitted to the node's content size. The
 * factories end in initWithFrame, which holds a reference to the frame and takes its rectangle as
 * both source region and starting content size. The inset setters just store four border widths;
 * nothing is cut until draw, which runs sliceAxis once per axis and pairs each column span with
 * each row span. Borders and source positions are in picture pixels counted from the top, while
 * draw positions count upwards from the node's bottom edge, so draw converts between the two.
 */
#include "engine/NineSliceSprite.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/backend/RenderBackend.h"

namespace engine {

namespace {

// One column or row. Both starts are measured from the low edge, the source in picture pixels and
// the drawn part in node units.
struct Span {
  float sourceStart;
  float sourceLength;
  float drawStart;
  float drawLength;
};

// The three spans of one axis, low border first (left, or bottom on screen). Below the minimum
// both borders shrink in proportion and the middle span is empty.
void sliceAxis(float picture, float lowBorder, float highBorder, float content, Span out[3]) {
  content = std::max(content, 0.0f);
  float low = lowBorder;
  float high = highBorder;
  if (content < lowBorder + highBorder) {
    // Borders 20 and 30 in a content of 25 give a factor of 0.5, so low is 10, high 15 and the
    // middle 0. Content is at least 0 here, so the border sum is above 0 and the division is
    // defined.
    const float factor = content / (lowBorder + highBorder);
    low = lowBorder * factor;
    high = content - low;
  }
  const float middle = std::max(content - low - high, 0.0f);
  // Source lengths stay the full borders even when low and high have shrunk, so a small node
  // squeezes its corners instead of cropping them.
  out[0] = {0, lowBorder, 0, low};
  // Picture 100, borders 20 and 30, content 200: source pixels 20 to 70 are stretched over 20 to
  // 170.
  out[1] = {lowBorder, picture - lowBorder - highBorder, low, middle};
  out[2] = {picture - highBorder, highBorder, low + middle, high};
}

}  // namespace

NineSliceSprite* NineSliceSprite::create(const std::string& file) {
  auto* sprite = new NineSliceSprite();
  return autoreleasedOrNull(sprite, sprite->initWithFile(file));
}

NineSliceSprite* NineSliceSprite::createFromFrameName(const std::string& name) {
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getFrame(name);
  if (frame == nullptr) return nullptr;
  auto* sprite = new NineSliceSprite();
  return autoreleasedOrNull(sprite, sprite->initWithFrame(frame, name));
}

NineSliceSprite* NineSliceSprite::createFromFrame(SpriteFrame* frame) {
  if (frame == nullptr) return nullptr;
  auto* sprite = new NineSliceSprite();
  return autoreleasedOrNull(sprite, sprite->initWithFrame(frame, frame->getName()));
}

NineSliceSprite::NineSliceSprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

NineSliceSprite::~NineSliceSprite() = default;

bool NineSliceSprite::initWithFile(const std::string& file) {
  Texture* texture = Director::getInstance()->getTextureCache()->addImage(file);
  if (texture == nullptr) return false;
  const Rect whole(0, 0, static_cast<float>(texture->getWidth()), static_cast<float>(texture->getHeight()));
  return initWithFrame(SpriteFrame::create(texture, whole), file);
}

bool NineSliceSprite::initWithFrame(SpriteFrame* frame, const std::string& sourceName) {
  if (frame == nullptr || !Node::init()) return false;
  frame_.reset(frame);
  sourceName_ = sourceName;
  // A copy, so setTextureRect can move the region later without touching the frame, which other
  // sprites may share.
  textureRect_ = frame->getRect();
  Node::setContentSize(textureRect_.size);
  return true;
}

void NineSliceSprite::setCapInsets(const Rect& centre) {
  // Without this case a zero rectangle would make the right and bottom borders as large as the
  // picture.
  if (centre == Rect()) {
    left_ = right_ = top_ = bottom_ = 0;
    noteDrawChange();
    return;
  }
  const Size picture = getOriginalSize();
  // In a 100 by 80 picture, the centre (20, 10, 50, 40) gives left 20, top 10, right 100 - 70 = 30
  // and bottom 80 - 50 = 30.
  left_ = centre.getMinX();
  top_ = centre.getMinY();
  right_ = picture.width - centre.getMaxX();
  bottom_ = picture.height - centre.getMaxY();
  clampInsets();
}

// Rebuilt from the clamped borders, so it can differ from the rectangle that was set; without
// insets it is the whole picture, not a zero rectangle.
Rect NineSliceSprite::getCapInsets() const {
  const Size picture = getOriginalSize();
  return Rect(left_, top_, picture.width - left_ - right_, picture.height - top_ - bottom_);
}

void NineSliceSprite::setInsetLeft(float inset) {
  left_ = inset;
  clampInsets();
}

void NineSliceSprite::setInsetRight(float inset) {
  right_ = inset;
  clampInsets();
}

void NineSliceSprite::setInsetTop(float inset) {
  top_ = inset;
  clampInsets();
}

void NineSliceSprite::setInsetBottom(float inset) {
  bottom_ = inset;
  clampInsets();
}

// Each border stays within the picture and the two of an axis never overlap, so no cell of the
// source is inverted.
void NineSliceSprite::clampInsets() {
  noteDrawChange();
  const Size picture = getOriginalSize();
  // Left is settled first and right gets what remains: in a picture 100 wide with right at 30,
  // setting left to 80 cuts right to 20. Top takes precedence over bottom in the same way.
  left_ = std::clamp(left_, 0.0f, picture.width);
  right_ = std::clamp(right_, 0.0f, picture.width - left_);
  top_ = std::clamp(top_, 0.0f, picture.height);
  bottom_ = std::clamp(bottom_, 0.0f, picture.height - top_);
}

void NineSliceSprite::setTextureRect(const Rect& pixels) {
  Texture* texture = getTexture();
  if (texture == nullptr) return;
  textureRect_ =
      clampToPicture(pixels, static_cast<float>(texture->getWidth()), static_cast<float>(texture->getHeight()));
  // Has to follow the assignment above, because the borders are clamped against the new
  // rectangle's size.
  clampInsets();
}

void NineSliceSprite::draw(RenderContext& context, const Affine& toWorld) {
  Texture* texture = getTexture();
  if (texture == nullptr) return;
  const Size& content = getContentSize();
  const Size picture = getOriginalSize();

  Span columns[3];
  Span rows[3];  // bottom row first on screen; its source is the picture's bottom border
  sliceAxis(picture.width, left_, right_, content.width, columns);
  sliceAxis(picture.height, bottom_, top_, content.height, rows);

  QuadCmd quad;
  quad.texture = texture->getBackendTexture(context.backend());
  quad.texturePath = texture->getPath();
  quad.textureWidth = texture->getWidth();
  quad.textureHeight = texture->getHeight();
  quad.flippedX = flippedX_;
  quad.flippedY = flippedY_;
  quad.color = Color4B(getEffectiveColor(), getEffectiveOpacity());
  quad.tag = getTag();
  quad.name = getName();

  // Top row of the picture first, so the quads come in reading order.
  for (int r = 2; r >= 0; --r) {
    const Span& row = rows[r];
    for (const Span& column : columns) {
      // Without insets just the middle cell passes this test, so the picture is drawn as a single
      // quad.
      if (column.sourceLength <= 0 || row.sourceLength <= 0 || column.drawLength <= 0 || row.drawLength <= 0) {
        continue;
      }
      // Source rows run top-down: the on-screen low span reads the picture's last rows.
      const float sourceY = picture.height - row.sourceStart - row.sourceLength;
      // With height 80 and a bottom border of 30, the low row gives sourceY 50. Adding the
      // region's origin turns picture pixels into sheet pixels.
      quad.source = Rect(textureRect_.getMinX() + column.sourceStart, textureRect_.getMinY() + sourceY,
                         column.sourceLength, row.sourceLength);
      quad.size = Size(column.drawLength, row.drawLength);
      float x = column.drawStart;
      float y = row.drawStart;
      // Mirrors the cell's place: in a node 200 wide, a left column 20 wide moves from x 0 to 180.
      // Mirroring the pixels inside the cell is left to the quad's flip flags.
      if (flippedX_) x = content.width - x - column.drawLength;
      if (flippedY_) y = content.height - y - row.drawLength;
      // The cell's offset applies first, in node space, so rotation and scale act on the grid as a
      // whole.
      quad.toWorld = Affine{1, 0, 0, 1, x, y}.concat(toWorld);
      context.backend().drawQuad(quad);
    }
  }
}

}  // namespace engine
