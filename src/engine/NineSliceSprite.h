#pragma once
// A picture cut into nine cells by cap insets: corners keep their size, edges stretch along one
// axis, the centre along both.
#include <string>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"

namespace engine {

class NineSliceSprite : public Node {
 public:
  // Null without such a file, frame or frame name, as Sprite.
  static NineSliceSprite* create(const std::string& file);
  static NineSliceSprite* createFromFrameName(const std::string& name);
  static NineSliceSprite* createFromFrame(SpriteFrame* frame);

  virtual bool initWithFile(const std::string& file);
  virtual bool initWithFrame(SpriteFrame* frame, const std::string& sourceName);

  // The stretchable centre (x, y, w, h) in picture pixels, y from the top; kept as the four borders,
  // each clamped to the picture. An all-zero rectangle removes the insets.
  void setCapInsets(const Rect& centre);
  Rect getCapInsets() const;
  float getInsetLeft() const { return left_; }
  float getInsetRight() const { return right_; }
  float getInsetTop() const { return top_; }
  float getInsetBottom() const { return bottom_; }
  void setInsetLeft(float inset);
  void setInsetRight(float inset);
  void setInsetTop(float inset);
  void setInsetBottom(float inset);

  // In sheet pixels, origin top-left. Setting it changes region and original size, keeps the
  // borders (clamped to the new size) and the content size.
  const Rect& getTextureRect() const { return textureRect_; }
  void setTextureRect(const Rect& pixels);
  // The sliced picture's size: the texture rectangle's.
  Size getOriginalSize() const { return textureRect_.size; }

  SpriteFrame* getFrame() const { return frame_.get(); }
  Texture* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
  const std::string& getSourceName() const { return sourceName_; }

  // Mirror the whole sliced picture.
  bool isFlippedX() const { return flippedX_; }
  void setFlippedX(bool flipped) {
    if (flipped != flippedX_) noteDrawChange();
    flippedX_ = flipped;
  }
  bool isFlippedY() const { return flippedY_; }
  void setFlippedY(bool flipped) {
    if (flipped != flippedY_) noteDrawChange();
    flippedY_ = flipped;
  }

  // Emits up to nine quads, skipping empty cells.
  void draw(RenderContext& context, const Affine& toWorld) override;

 protected:
  NineSliceSprite();
  ~NineSliceSprite() override;

 private:
  void clampInsets();

  RefPtr<SpriteFrame> frame_;
  std::string sourceName_;
  Rect textureRect_;
  float left_ = 0;
  float right_ = 0;
  float top_ = 0;
  float bottom_ = 0;
  bool flippedX_ = false;
  bool flippedY_ = false;
};

}  // namespace engine
