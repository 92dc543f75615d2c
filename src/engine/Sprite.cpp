/*
 * Draws one region of a texture as a quad stretched over the node's content size. The create
 * functions lead to initWithFrame and then setFrame, which copies the frame's region, trim offset
 * and untrimmed size into the sprite. draw works from those copies, so setTextureRect can change
 * them without touching the shared frame.
 */
#include "engine/Sprite.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/backend/RenderBackend.h"

namespace engine {

Sprite* Sprite::create(const std::string& file) {
  auto* sprite = new Sprite();
  return autoreleasedOrNull(sprite, sprite->initWithFile(file));
}

Sprite* Sprite::createFromFrameName(const std::string& name) {
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getFrame(name);
  // An unknown name gives null here, not a placeholder; SpriteFrameCache::getPlaceholderFrame has
  // to be asked for one explicitly.
  if (frame == nullptr) return nullptr;
  auto* sprite = new Sprite();
  return autoreleasedOrNull(sprite, sprite->initWithFrame(frame, name));
}

Sprite* Sprite::createFromFrame(SpriteFrame* frame) {
  if (frame == nullptr) return nullptr;
  auto* sprite = new Sprite();
  return autoreleasedOrNull(sprite, sprite->initWithFrame(frame, frame->getName()));
}

Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Sprite::~Sprite() = default;

bool Sprite::initWithFile(const std::string& file) {
  Texture* texture = Director::getInstance()->getTextureCache()->addImage(file);
  if (texture == nullptr) return false;
  const Rect whole(0, 0, static_cast<float>(texture->getWidth()), static_cast<float>(texture->getHeight()));
  // The whole-texture frame is autoreleased, and frame_ keeps it alive once setFrame has run.
  return initWithFrame(SpriteFrame::create(texture, whole), file);
}

bool Sprite::initWithFrame(SpriteFrame* frame, const std::string& sourceName) {
  if (frame == nullptr || !Node::init()) return false;
  sourceName_ = sourceName;
  setFrame(frame);
  return true;
}

void Sprite::setFrame(SpriteFrame* frame) {
  if (frame == nullptr) return;
  frame_.reset(frame);
  textureRect_ = frame->getRect();
  offset_ = frame->getOffset();
  originalSize_ = frame->getOriginalSize();
  // Replaces any stretched size set earlier, so a sprite that should stay stretched needs its
  // content size set again after a frame change.
  Node::setContentSize(originalSize_);
  noteDrawChange();
}

void Sprite::setTextureRect(const Rect& pixels) {
  Texture* texture = getTexture();
  if (texture == nullptr) return;
  // Only the sprite's copy changes: getFrame() still returns the frame with its own region, and
  // the next setFrame discards this one.
  textureRect_ =
      clampToPicture(pixels, static_cast<float>(texture->getWidth()), static_cast<float>(texture->getHeight()));
  offset_ = Vec2();
  originalSize_ = textureRect_.size;
  Node::setContentSize(originalSize_);
  noteDrawChange();
}

void Sprite::draw(RenderContext& context, const Affine& toWorld) {
  Texture* texture = getTexture();
  const Size& content = getContentSize();
  if (texture == nullptr || textureRect_.size.width <= 0 || textureRect_.size.height <= 0) return;
  // Guards the two divisions below.
  if (originalSize_.width <= 0 || originalSize_.height <= 0) return;

  // The kept region sits centred in the original picture, shifted by the trim offset; a flip
  // mirrors the whole picture, so the offset mirrors with it. Stretching scales all of it.
  const float scaleX = content.width / originalSize_.width;
  const float scaleY = content.height / originalSize_.height;
  const Size region = textureRect_.size;
  // For a 100-wide picture with a 40-wide region and offset 10, x is 30 + 10 = 40, or 30 - 10 = 20
  // when flipped. Stretched to a content width of 200, scaleX is 2, so the unflipped quad starts
  // at 80 and is 80 wide.
  float x = (originalSize_.width - region.width) / 2 + (flippedX_ ? -offset_.x : offset_.x);
  float y = (originalSize_.height - region.height) / 2 + (flippedY_ ? -offset_.y : offset_.y);

  QuadCmd quad;
  quad.texture = texture->getBackendTexture(context.backend());
  quad.texturePath = texture->getPath();
  quad.textureWidth = texture->getWidth();
  quad.textureHeight = texture->getHeight();
  quad.source = textureRect_;
  quad.size = Size(region.width * scaleX, region.height * scaleY);
  // The shift to the region's corner is applied in node space, before toWorld.
  quad.toWorld = Affine{1, 0, 0, 1, x * scaleX, y * scaleY}.concat(toWorld);
  // These mirror the pixels inside the quad; its position was already mirrored through the offset
  // above.
  quad.flippedX = flippedX_;
  quad.flippedY = flippedY_;
  quad.color = Color4B(getEffectiveColor(), getEffectiveOpacity());
  quad.tag = getTag();
  quad.name = getName();
  context.backend().drawQuad(quad);
}

}  // namespace engine
