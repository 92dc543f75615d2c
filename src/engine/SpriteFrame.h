#pragma once
// A region of a texture, possibly trimmed, and the cache of named frames loaded from atlases.
#include <map>
#include <string>
#include <vector>

#include "engine/RefCounted.h"
#include "engine/Texture.h"
#include "engine/Types.h"

namespace engine {

// `rect` is in sheet pixels, origin top-left. A trimmed frame stands for a picture of
// `originalSize` whose kept region is drawn shifted by `offset` (y up) from its centre.
class SpriteFrame : public RefCounted {
 public:
  // Autoreleased; null without a texture. The original size is the rectangle's.
  static SpriteFrame* create(Texture* texture, const Rect& pixels);
  static SpriteFrame* create(Texture* texture, const Rect& pixels, Vec2 offset, Size originalSize,
                             const std::string& name = "");

  Texture* getTexture() const { return texture_.get(); }
  const Rect& getRect() const { return rect_; }
  Vec2 getOffset() const { return offset_; }
  Size getOriginalSize() const { return originalSize_; }
  const std::string& getName() const { return name_; }

 protected:
  friend class SpriteFrameCache;
  SpriteFrame(Texture* texture, const Rect& pixels, Vec2 offset, Size originalSize, std::string name);

 private:
  RefPtr<Texture> texture_;
  Rect rect_;
  Vec2 offset_;
  Size originalSize_;
  std::string name_;
};

// Named frames from XML property-list atlases. Sprites hold their own references, so removing
// frames never breaks a live node.
class SpriteFrameCache {
 public:
  static SpriteFrameCache* getInstance();
  static void destroyInstance();

  // False for a missing or malformed atlas, one without usable frames, or a sheet that fails to
  // load; nothing changes then. Loading an atlas again reloads it; a cached name is replaced.
  bool addFramesFromAtlas(const std::string& plist);
  SpriteFrame* getFrame(const std::string& name) const;  // null when absent
  // A stand-in for a frame no atlas supplied: a plain grey rounded rectangle of that size (rounded up to whole
  // pixels, 1 to 8192 a side), so a screen built from it keeps its layout and touch areas. One per name, noticed
  // once on the error stream; getFrame never answers with it, and loading an atlas leaves it alone.
  SpriteFrame* getPlaceholderFrame(const std::string& name, Size size);
  void removeFramesFromAtlas(const std::string& plist);
  // Drops the frames nothing but the cache holds.
  void removeUnusedFrames();
  void removeAllFrames();
  size_t getFrameCount() const { return frames_.size(); }

 private:
  struct Entry {
    RefPtr<SpriteFrame> frame;
    std::string atlas;  // full path of the atlas that supplied it
  };

  SpriteFrameCache() = default;
  std::string atlasKey(const std::string& plist) const;

  std::map<std::string, Entry> frames_;
  std::map<std::string, std::string> atlasNames_;  // name as asked -> full path, for removal after a move
  std::map<std::string, RefPtr<SpriteFrame>> placeholders_;
};

}  // namespace engine
