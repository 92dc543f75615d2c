// Arbitrary bytes as a sprite atlas through the engine's loader, the way the layer base loads "common", "game"
// and "splash", with the real sheets beside it. An atlas that loads gives only frames its "frames" dictionary
// names, each a rectangle of positive size inside its sheet with a positive original size, each making a sprite
// of that size; loading it again gives the same frames, and removing it leaves none. One that does not load
// leaves the cache as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "engine/Files.h"
#include "engine/RefCounted.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Value.h"

namespace {

constexpr const char* kAtlas = "atlas.plist";
constexpr const char* kSheets[] = {"common.png", "game.png", "splash.png"};

[[noreturn]] void fail(const char* what, const std::string& frame) {
  std::fprintf(stderr, "fuzz_atlas: %s (frame \"%s\")\n", what, frame.c_str());
  std::abort();
}

const engine::ValueMap& framesOf(const engine::ValueMap& root) {
  static const engine::ValueMap kNone;
  const auto it = root.find("frames");
  if (it == root.end() || it->second.getType() != engine::Value::Type::Map) return kNone;
  return it->second.asValueMap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzUseResourceDirectory();
  const std::string root = engine::Files::getInstance()->getResourceRoot();
  for (const char* sheet : kSheets) {
    std::filesystem::copy_file(std::string(SPADES_ASSETS_DIR) + "/sprites/" + sheet, root + sheet);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The sprites made below go with it, as with the pool of a frame a host runs.
  const engine::AutoreleasePool pool;
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  cache->removeAllFrames();
  fuzzWriteResourceFile(kAtlas, data, size);
  const engine::ValueMap frames =
      framesOf(engine::Files::plistMapFromText(std::string_view(reinterpret_cast<const char*>(data), size)));

  if (!cache->addFramesFromAtlas(kAtlas)) {
    if (cache->getFrameCount() != 0) fail("an atlas that did not load left frames", "");
    return 0;
  }
  const size_t loaded = cache->getFrameCount();
  if (loaded == 0 || loaded > frames.size()) fail("frames the atlas does not name", "");
  size_t found = 0;
  for (const auto& [name, value] : frames) {
    engine::SpriteFrame* frame = cache->getFrame(name);
    if (frame == nullptr) continue;
    ++found;
    const engine::Texture* sheet = frame->getTexture();
    if (sheet == nullptr) fail("a frame without its sheet", name);
    const engine::Rect& rect = frame->getRect();
    if (!(rect.size.width > 0) || !(rect.size.height > 0)) fail("a frame of no size", name);
    if (!(rect.getMinX() >= 0) || !(rect.getMinY() >= 0) || !(rect.getMaxX() <= sheet->getWidth()) ||
        !(rect.getMaxY() <= sheet->getHeight()))
      fail("a frame outside its sheet", name);
    const engine::Size original = frame->getOriginalSize();
    if (!(original.width > 0) || !(original.height > 0)) fail("a frame whose picture has no size", name);
    engine::Sprite* sprite = engine::Sprite::createFromFrameName(name);
    if (sprite == nullptr) fail("a frame that makes no sprite", name);
    if (!(sprite->getContentSize() == original)) fail("a sprite not of its frame's size", name);
  }
  if (found != loaded) fail("frames under names the atlas does not have", "");

  if (!cache->addFramesFromAtlas(kAtlas) || cache->getFrameCount() != loaded) fail("a second load differs", "");
  cache->removeFramesFromAtlas(kAtlas);
  if (cache->getFrameCount() != 0) fail("frames outlived their atlas", "");
  return 0;
}
