/*
 * Loads sprite frames from plist atlases and keeps them by name, together with painted
 * placeholders for names no atlas supplied. Loading resolves the plist, finds its sheet, checks
 * each frame entry and only then replaces what the cache held for that atlas. The cache owns one
 * reference to each frame it stores and hands out plain pointers, so a caller that keeps a frame
 * must retain it. Reference counts also decide which frames removeUnusedFrames drops.
 */
#include "engine/SpriteFrame.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Value.h"

namespace engine {

namespace {

// Made by the first getInstance() and again after destroyInstance(), then empty. No lock guards
// it, so calls must not race.
SpriteFrameCache* gInstance = nullptr;

// Frames the cache makes are not autoreleased, so "unused" means unused at once, not after a frame.
template <class T>
RefPtr<T> adopt(T* fresh) {
  // The RefPtr takes its reference before the creation reference is released; the other way round
  // the object would be destroyed. The count ends at 1.
  RefPtr<T> held(fresh);
  fresh->release();
  return held;
}

void notice(const std::string& atlas, const std::string& frame, const char* what) {
  std::fprintf(stderr, "SpriteFrameCache: %s frame \"%s\" of %s\n", what, frame.c_str(), atlas.c_str());
}

// The result points into the map and is valid only while that map lives.
const Value* find(const ValueMap& map, const char* key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

std::string directoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // Keeps the slash, so a file name can be appended directly: "ui/a.plist" gives "ui/", while
  // "a.plist" gives an empty string.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string defaultSheetName(const std::string& atlasPath) {
  std::string name = atlasPath.substr(directoryOf(atlasPath).size());
  const std::string suffix = ".plist";
  // "ui/main.plist" becomes "main.png". A name without the suffix, or consisting only of it, is
  // kept whole before ".png" is added.
  if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
    name.resize(name.size() - suffix.size());
  }
  return name + ".png";
}

// Beside the atlas first, so an atlas and its sheet move together; then the search paths.
Texture* loadSheet(const std::string& atlasPath, const std::string& sheetName) {
  Files* files = Files::getInstance();
  TextureCache* textures = Director::getInstance()->getTextureCache();
  if (sheetName.empty()) return nullptr;
  // front() relies on the empty check above. An absolute sheet path skips the lookup beside the
  // atlas.
  if (sheetName.front() != '/') {
    const std::string beside = directoryOf(atlasPath) + sheetName;
    if (files->fileExists(beside)) return textures->addImage(beside);
  }
  return textures->addImage(sheetName);
}

// Neutral on the felt and on the dark panels alike, so white and dark captions both stay readable on it.
constexpr uint8_t kPlaceholderFill[4] = {150, 150, 150, 255};
constexpr uint8_t kPlaceholderRim[4] = {90, 90, 90, 255};
constexpr int kPlaceholderRimWidth = 2;

// A rounded rectangle over the whole image: corners of a radius of an eighth of the shorter side (at most 12
// pixels) left transparent, a darker rim inside the outline.
void paintPlaceholder(Image& image) {
  const auto w = static_cast<float>(image.width);
  const auto h = static_cast<float>(image.height);
  // A 64x40 image gets radius 5; a 200x150 one would get 18.75 and is held to 12.
  const float radius = std::min(12.0f, std::min(w, h) / 8);
  // Whether a pixel's centre lies inside the rounded outline shrunk by inset on every side.
  auto inside = [&](float x, float y, float inset) {
    if (x < inset || x > w - inset || y < inset || y > h - inset) return false;
    const float r = std::max(0.0f, radius - inset);
    // dx and dy measure how far the point lies beyond the corner circle's centre, and are 0 along
    // straight edges. In a 64x64 image the radius is 8: the pixel centre (0.5, 0.5) gives 7.5
    // twice, and 112.5 > 64 leaves it outside.
    const float dx = std::max({inset + r - x, x - (w - inset - r), 0.0f});
    const float dy = std::max({inset + r - y, y - (h - inset - r), 0.0f});
    return dx * dx + dy * dy <= r * r;
  };
  const auto rim = static_cast<float>(kPlaceholderRimWidth);
  for (int row = 0; row < image.height; ++row) {
    for (int column = 0; column < image.width; ++column) {
      const float x = static_cast<float>(column) + 0.5f;
      const float y = static_cast<float>(row) + 0.5f;
      // Skipped pixels keep what the buffer arrived with, so transparent corners depend on it
      // being zeroed beforehand.
      if (!inside(x, y, 0)) continue;
      const uint8_t* colour = inside(x, y, rim) ? kPlaceholderFill : kPlaceholderRim;
      // Byte index of the pixel, four bytes each without row padding: row 2, column 3 of a 10-wide
      // image is at 92.
      const size_t at = (static_cast<size_t>(row) * static_cast<size_t>(image.width) + static_cast<size_t>(column)) * 4;
      std::copy(colour, colour + 4, image.rgba.begin() + static_cast<std::ptrdiff_t>(at));
    }
  }
}

// Whole pixels for a placeholder's side: rounded up, 1 to the largest picture side.
int placeholderSide(float length) {
  constexpr float kLargest = 8192;
  if (!(length > 1)) return 1;  // also NaN
  // Limiting before the cast keeps infinity and huge values within int: 40.2 gives 41 and 9000
  // gives 8192.
  return static_cast<int>(std::ceil(std::min(length, kLargest)));
}

}  // namespace

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& pixels) {
  // An untrimmed frame: no offset, and the original size equals the region.
  return create(texture, pixels, Vec2(), pixels.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& pixels, Vec2 offset, Size originalSize,
                                 const std::string& name) {
  if (texture == nullptr) return nullptr;
  auto* frame = new SpriteFrame(texture, pixels, offset, originalSize, name);
  // The caller gets an autoreleased frame and must retain it to keep it.
  frame->autorelease();
  return frame;
}

SpriteFrame::SpriteFrame(Texture* texture, const Rect& pixels, Vec2 offset, Size originalSize, std::string name)
    : texture_(texture), rect_(pixels), offset_(offset), originalSize_(originalSize), name_(std::move(name)) {}

SpriteFrameCache* SpriteFrameCache::getInstance() {
  if (gInstance == nullptr) gInstance = new SpriteFrameCache();
  return gInstance;
}

void SpriteFrameCache::destroyInstance() {
  // Frames retained elsewhere survive this; plain pointers from getFrame may dangle.
  delete gInstance;
  gInstance = nullptr;
}

std::string SpriteFrameCache::atlasKey(const std::string& plist) const {
  Files* files = Files::getInstance();
  // A query, so an atlas that has since gone writes no missing-file notice.
  if (files->fileExists(plist)) return files->fullPathFor(plist);
  // When the file is gone, the name used at load time still leads to the path its frames were
  // stored under; an unknown name is used as it stands.
  auto it = atlasNames_.find(plist);
  return it == atlasNames_.end() ? plist : it->second;
}

bool SpriteFrameCache::addFramesFromAtlas(const std::string& plist) {
  if (plist.empty()) return false;
  Files* files = Files::getInstance();
  const std::string path = files->fullPathFor(plist);
  if (path.empty()) return false;
  const ValueMap root = files->readPlistMap(path);
  const Value* framesValue = find(root, "frames");
  if (framesValue == nullptr || framesValue->getType() != Value::Type::Map) return false;
  // A reference into root, which therefore has to outlive the loop below.
  const ValueMap& frames = framesValue->asValueMap();
  if (frames.empty()) return false;

  std::string sheetName;
  if (const Value* metadata = find(root, "metadata"); metadata != nullptr && metadata->getType() == Value::Type::Map) {
    if (const Value* file = find(metadata->asValueMap(), "textureFileName")) sheetName = file->asString();
  }
  if (sheetName.empty()) sheetName = defaultSheetName(path);
  Texture* sheet = loadSheet(path, sheetName);
  if (sheet == nullptr) return false;
  const Rect sheetBounds(0, 0, static_cast<float>(sheet->getWidth()), static_cast<float>(sheet->getHeight()));

  // Collect first and commit only when the atlas proved usable, so a bad reload keeps the old frames.
  std::vector<std::pair<std::string, RefPtr<SpriteFrame>>> loaded;
  for (const auto& [name, value] : frames) {
    if (value.getType() != Value::Type::Map) {
      notice(path, name, "skipped malformed");
      continue;
    }
    const ValueMap& fields = value.asValueMap();
    // SpriteFrame has no rotation field and Sprite::draw takes the region as upright, so a rotated
    // entry can't be shown correctly.
    if (const Value* rotated = find(fields, "rotated"); rotated != nullptr && rotated->asBool()) {
      notice(path, name, "skipped rotated");
      continue;
    }
    const Value* frameText = find(fields, "frame");
    const Rect rect = frameText != nullptr ? rectFromString(frameText->asString()) : Rect();
    // An entry without frame text fails here through its empty rect. On a 256-wide sheet a region
    // at x = 200 with width 64 ends at 264 and is skipped too; the other entries still load.
    if (rect.size.width <= 0 || rect.size.height <= 0 || rect.getMinX() < 0 || rect.getMinY() < 0 ||
        rect.getMaxX() > sheetBounds.getMaxX() || rect.getMaxY() > sheetBounds.getMaxY()) {
      notice(path, name, "skipped malformed");
      continue;
    }
    Vec2 offset;
    if (const Value* text = find(fields, "offset")) offset = pointFromString(text->asString());
    Size original = rect.size;
    if (const Value* text = find(fields, "sourceSize")) {
      const Size source = sizeFromString(text->asString());
      // An unusable source size leaves the region's own size, since Sprite::draw draws nothing for
      // an original size of zero.
      if (source.width > 0 && source.height > 0) original = source;
    }
    loaded.emplace_back(name, adopt(new SpriteFrame(sheet, rect, offset, original, name)));
  }
  if (loaded.empty()) return false;

  // Must precede the insertion, or it would erase the new frames. It also clears names the
  // reloaded atlas no longer has.
  removeFramesFromAtlas(path);
  // A name already taken by another atlas passes to this one, so removing the other atlas later
  // leaves the frame in place.
  for (auto& [name, frame] : loaded) frames_[name] = Entry{std::move(frame), path};
  atlasNames_[plist] = path;
  return true;
}

SpriteFrame* SpriteFrameCache::getFrame(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second.frame.get();
}

SpriteFrame* SpriteFrameCache::getPlaceholderFrame(const std::string& name, Size size) {
  // Looked up by name alone: after a first request at 40x40, asking for the same name at 100x20
  // still returns the 40x40 frame. Loaded atlas frames aren't consulted, so try getFrame first.
  if (auto it = placeholders_.find(name); it != placeholders_.end()) return it->second.get();
  const int width = placeholderSide(size.width);
  const int height = placeholderSide(size.height);
  // One texture per size, shared by every stand-in of that size.
  const std::string key = "placeholder:" + std::to_string(width) + "x" + std::to_string(height);
  Texture* texture = Director::getInstance()->getTextureCache()->addPaintedImage(key, width, height, paintPlaceholder);
  if (texture == nullptr) return nullptr;
  std::fprintf(stderr, "SpriteFrameCache: no frame \"%s\" in the loaded atlases, drawn as a %dx%d placeholder\n",
               name.c_str(), width, height);
  const Rect whole(0, 0, static_cast<float>(width), static_cast<float>(height));
  RefPtr<SpriteFrame> frame = adopt(new SpriteFrame(texture, whole, Vec2(), whole.size, name));
  // Fetched before the move below hands the reference to the map.
  SpriteFrame* held = frame.get();
  placeholders_.emplace(name, std::move(frame));
  return held;
}

void SpriteFrameCache::removeFramesFromAtlas(const std::string& plist) {
  const std::string key = atlasKey(plist);
  for (auto it = frames_.begin(); it != frames_.end();) {
    if (it->second.atlas == key) {
      // erase returns the next entry, so the loop advances only in the other branch. Sprites
      // holding an erased frame keep it alive.
      it = frames_.erase(it);
    } else {
      ++it;
    }
  }
}

void SpriteFrameCache::removeUnusedFrames() {
  for (auto it = frames_.begin(); it != frames_.end();) {
    // A count of 1 is the cache's own reference. Placeholders aren't scanned and stay until
    // removeAllFrames.
    if (it->second.frame->getReferenceCount() == 1) {
      it = frames_.erase(it);
    } else {
      ++it;
    }
  }
}

void SpriteFrameCache::removeAllFrames() {
  frames_.clear();
  // From here on atlasKey can't map the load name of a vanished file, which no longer matters as
  // its frames are gone too.
  atlasNames_.clear();
  placeholders_.clear();
}

}  // namespace engine
