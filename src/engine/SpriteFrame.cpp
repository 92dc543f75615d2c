#include "engine/SpriteFrame.h"

#include <cstdio>
#include <utility>

#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Value.h"

namespace engine {

namespace {

SpriteFrameCache* gInstance = nullptr;

// Frames the cache makes are not autoreleased, so "unused" means unused at once, not after a frame.
template <class T>
RefPtr<T> adopt(T* fresh) {
  RefPtr<T> held(fresh);
  fresh->release();
  return held;
}

void notice(const std::string& atlas, const std::string& frame, const char* what) {
  std::fprintf(stderr, "SpriteFrameCache: %s frame \"%s\" of %s\n", what, frame.c_str(), atlas.c_str());
}

const Value* find(const ValueMap& map, const char* key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

std::string directoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string defaultSheetName(const std::string& atlasPath) {
  std::string name = atlasPath.substr(directoryOf(atlasPath).size());
  const std::string suffix = ".plist";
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
  if (sheetName.front() != '/') {
    const std::string beside = directoryOf(atlasPath) + sheetName;
    if (files->fileExists(beside)) return textures->addImage(beside);
  }
  return textures->addImage(sheetName);
}

}  // namespace

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& pixels) {
  return create(texture, pixels, Vec2(), pixels.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& pixels, Vec2 offset, Size originalSize,
                                 const std::string& name) {
  if (texture == nullptr) return nullptr;
  auto* frame = new SpriteFrame(texture, pixels, offset, originalSize, name);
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
  delete gInstance;
  gInstance = nullptr;
}

std::string SpriteFrameCache::atlasKey(const std::string& plist) const {
  Files* files = Files::getInstance();
  // A query, so an atlas that has since gone writes no missing-file notice.
  if (files->fileExists(plist)) return files->fullPathFor(plist);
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
    if (const Value* rotated = find(fields, "rotated"); rotated != nullptr && rotated->asBool()) {
      notice(path, name, "skipped rotated");
      continue;
    }
    const Value* frameText = find(fields, "frame");
    const Rect rect = frameText != nullptr ? rectFromString(frameText->asString()) : Rect();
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
      if (source.width > 0 && source.height > 0) original = source;
    }
    loaded.emplace_back(name, adopt(new SpriteFrame(sheet, rect, offset, original, name)));
  }
  if (loaded.empty()) return false;

  removeFramesFromAtlas(path);
  for (auto& [name, frame] : loaded) frames_[name] = Entry{std::move(frame), path};
  atlasNames_[plist] = path;
  return true;
}

SpriteFrame* SpriteFrameCache::getFrame(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second.frame.get();
}

void SpriteFrameCache::removeFramesFromAtlas(const std::string& plist) {
  const std::string key = atlasKey(plist);
  for (auto it = frames_.begin(); it != frames_.end();) {
    if (it->second.atlas == key) {
      it = frames_.erase(it);
    } else {
      ++it;
    }
  }
}

void SpriteFrameCache::removeUnusedFrames() {
  for (auto it = frames_.begin(); it != frames_.end();) {
    if (it->second.frame->getReferenceCount() == 1) {
      it = frames_.erase(it);
    } else {
      ++it;
    }
  }
}

void SpriteFrameCache::removeAllFrames() {
  frames_.clear();
  atlasNames_.clear();
}

}  // namespace engine
