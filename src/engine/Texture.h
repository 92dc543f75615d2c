#pragma once
// A picture known by its path and PNG header size; pixels are decoded only for a drawing backend.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/RefCounted.h"
#include "engine/backend/RenderBackend.h"

namespace engine {

// Fills an image already sized to the texture (rows top-down, RGBA, cleared to transparent).
using TexturePainter = std::function<void(Image&)>;

// Size and location of a PNG file, or a picture painted in memory. One picture pixel is one design unit.
class Texture : public RefCounted {
 public:
  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  const std::string& getPath() const { return path_; }

  // The backend's texture for this picture, decoding the pixels on first use. A backend that
  // wants no pixels gets an invalid id and nothing is decoded. Null id on a decode failure.
  TextureId getBackendTexture(RenderBackend& backend);
  // True once the pixels were decoded or painted (tests and diagnostics).
  bool hasDecodedPixels() const { return decoded_; }
  bool isPainted() const { return static_cast<bool>(painter_); }

 protected:
  friend class TextureCache;
  Texture(std::string path, int width, int height, TexturePainter painter = {});
  ~Texture() override;

 private:
  std::string path_;
  TexturePainter painter_;
  int width_ = 0;
  int height_ = 0;
  bool decoded_ = false;
  bool decodeFailed_ = false;
  RenderBackend* backend_ = nullptr;
  TextureId backendId_ = kNoTexture;
};

// PNG helpers, usable without a texture (tests, tools).
// Reads only the signature and header chunks; false for a missing or non-PNG file.
bool readPngSize(const std::string& fullPath, int& width, int& height);
// Decodes any PNG colour type to 8-bit RGBA with straight alpha; false on any failure.
bool decodePngRgba(const std::string& fullPath, Image& out);

// Textures by full path. The cache holds one reference to each; nodes hold their own.
class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Resolves name through Files; the cached texture, or null for a missing file or a non-PNG.
  Texture* addImage(const std::string& name);
  // A picture painted in memory on first draw, cached under key (which names no file); the cached one when the
  // key is known. Null for an empty key, no painter or a size outside 1 to 8192.
  Texture* addPaintedImage(const std::string& key, int width, int height, TexturePainter painter);
  // The cached texture for an already resolved path, or null.
  Texture* getTextureForPath(const std::string& fullPath) const;
  void removeTexture(Texture* texture);
  // Drops the textures nothing but the cache holds.
  void removeUnusedTextures();
  void removeAllTextures();
  size_t getTextureCount() const { return textures_.size(); }

 private:
  std::map<std::string, Texture*> textures_;
};

}  // namespace engine
