#pragma once
// A picture or sprite frame drawn stretched over the node's content rectangle.
#include <string>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"

namespace engine {

class Sprite : public Node {
 public:
  // Null without such a file (resolved through Files) or when it is no PNG.
  static Sprite* create(const std::string& file);
  // Null when the frame is not cached.
  static Sprite* createFromFrameName(const std::string& name);
  // Null for a null frame.
  static Sprite* createFromFrame(SpriteFrame* frame);

  virtual bool initWithFile(const std::string& file);
  virtual bool initWithFrame(SpriteFrame* frame, const std::string& sourceName);

  // Shows another frame: region, trimming and content size become the frame's.
  void setFrame(SpriteFrame* frame);
  SpriteFrame* getFrame() const { return frame_.get(); }
  Texture* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
  const std::string& getSourceName() const { return sourceName_; }

  // In sheet pixels, origin top-left.
  const Rect& getTextureRect() const { return textureRect_; }
  // Clamped to the texture; the content size becomes the region's size and trimming is dropped.
  void setTextureRect(const Rect& pixels);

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

  void draw(RenderContext& context, const Affine& toWorld) override;

 protected:
  Sprite();
  ~Sprite() override;

 private:
  RefPtr<SpriteFrame> frame_;
  std::string sourceName_;
  Rect textureRect_;
  Vec2 offset_;        // trimming: the region's centre relative to the picture's centre, y up
  Size originalSize_;  // the untrimmed picture the content size stands for
  bool flippedX_ = false;
  bool flippedY_ = false;
};

}  // namespace engine
