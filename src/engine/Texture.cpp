#include "engine/Texture.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <utility>

#include "engine/Director.h"
#include "engine/Files.h"

namespace engine {

namespace {

// libpng reports errors by longjmp; these readers keep only trivially destructible locals
// between setjmp and the reads so the jump skips no destructor.
struct PngFile {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;

  ~PngFile() {
    if (png != nullptr) png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    if (file != nullptr) fclose(file);
  }
};

void quietWarning(png_structp, png_const_charp) {}

// Damaged files are outside input: fail quietly, the caller answers null.
[[noreturn]] void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Opens the file, checks the signature and prepares libpng; false when it is no PNG.
bool openPng(const std::string& fullPath, PngFile& p) {
  p.file = fopen(fullPath.c_str(), "rb");
  if (p.file == nullptr) return false;
  png_byte signature[8];
  if (fread(signature, 1, sizeof signature, p.file) != sizeof signature) return false;
  if (png_sig_cmp(signature, 0, sizeof signature) != 0) return false;
  p.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
  if (p.png == nullptr) return false;
  p.info = png_create_info_struct(p.png);
  if (p.info == nullptr) return false;
  return true;
}

bool readHeader(PngFile& p, png_uint_32& width, png_uint_32& height) {
  if (setjmp(png_jmpbuf(p.png))) return false;
  png_init_io(p.png, p.file);
  png_set_sig_bytes(p.png, 8);
  png_read_info(p.png, p.info);
  width = png_get_image_width(p.png, p.info);
  height = png_get_image_height(p.png, p.info);
  return width > 0 && height > 0;
}

// Normalises every colour type and depth to 8-bit RGBA, then reads all rows into rgba.
bool readRgba(PngFile& p, png_uint_32 width, png_uint_32 height, uint8_t* rgba, png_bytep* rows) {
  if (setjmp(png_jmpbuf(p.png))) return false;
  png_set_expand(p.png);  // palette to RGB, low-bit grey to 8 bits, tRNS to alpha
  png_set_strip_16(p.png);
  png_set_gray_to_rgb(p.png);
  png_set_add_alpha(p.png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(p.png);
  png_read_update_info(p.png, p.info);
  if (png_get_rowbytes(p.png, p.info) != static_cast<size_t>(width) * 4) return false;
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = rgba + static_cast<size_t>(y) * width * 4;
  png_read_image(p.png, rows);
  png_read_end(p.png, nullptr);
  return true;
}

// Pictures larger than this are treated as damaged rather than allocated.
constexpr png_uint_32 kMaxSide = 8192;

}  // namespace

bool readPngSize(const std::string& fullPath, int& width, int& height) {
  PngFile p;
  if (!openPng(fullPath, p)) return false;
  png_uint_32 w = 0, h = 0;
  if (!readHeader(p, w, h) || w > kMaxSide || h > kMaxSide) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool decodePngRgba(const std::string& fullPath, Image& out) {
  PngFile p;
  if (!openPng(fullPath, p)) return false;
  png_uint_32 w = 0, h = 0;
  if (!readHeader(p, w, h) || w > kMaxSide || h > kMaxSide) return false;
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  std::vector<png_bytep> rows(h);
  if (!readRgba(p, w, h, pixels.data(), rows.data())) return false;
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  out.rgba = std::move(pixels);
  return true;
}

Texture::Texture(std::string path, int width, int height, TexturePainter painter)
    : path_(std::move(path)), painter_(std::move(painter)), width_(width), height_(height) {}

Texture::~Texture() {
  // Only a backend still installed is known to be alive; one already dropped took its textures along.
  if (backend_ == nullptr || backendId_ == kNoTexture) return;
  Director* director = Director::getInstanceIfExists();
  if (director != nullptr && director->getRenderBackend() == backend_) backend_->destroyTexture(backendId_);
}

TextureId Texture::getBackendTexture(RenderBackend& backend) {
  if (!backend.wantsPixels()) return kNoTexture;
  if (backend_ == &backend && backendId_ != kNoTexture) return backendId_;
  if (decodeFailed_) return kNoTexture;
  Image image;
  if (painter_) {
    image.width = width_;
    image.height = height_;
    image.rgba.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    painter_(image);
  } else if (!decodePngRgba(path_, image)) {
    decodeFailed_ = true;
    return kNoTexture;
  }
  decoded_ = true;
  // A texture of an earlier backend is abandoned with it; the pixels are not kept once uploaded.
  backend_ = &backend;
  backendId_ = backend.createTexture(image);
  return backendId_;
}

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() { removeAllTextures(); }

Texture* TextureCache::addImage(const std::string& name) {
  if (name.empty()) return nullptr;
  const std::string fullPath = Files::getInstance()->fullPathFor(name);
  if (fullPath.empty()) return nullptr;
  if (Texture* cached = getTextureForPath(fullPath)) return cached;
  int width = 0, height = 0;
  if (!readPngSize(fullPath, width, height)) return nullptr;
  auto* texture = new Texture(fullPath, width, height);
  textures_[fullPath] = texture;  // the cache keeps the reference the texture was born with
  return texture;
}

Texture* TextureCache::addPaintedImage(const std::string& key, int width, int height, TexturePainter painter) {
  if (key.empty() || !painter || width < 1 || height < 1 || width > static_cast<int>(kMaxSide) ||
      height > static_cast<int>(kMaxSide)) {
    return nullptr;
  }
  if (Texture* cached = getTextureForPath(key)) return cached;
  auto* texture = new Texture(key, width, height, std::move(painter));
  textures_[key] = texture;
  return texture;
}

Texture* TextureCache::getTextureForPath(const std::string& fullPath) const {
  auto it = textures_.find(fullPath);
  return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture* texture) {
  if (texture == nullptr) return;
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->second == texture) {
      textures_.erase(it);
      texture->release();
      return;
    }
  }
}

void TextureCache::removeUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second->getReferenceCount() == 1) {
      it->second->release();
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::removeAllTextures() {
  // Swap first: a texture's destructor may reach back into the director.
  std::map<std::string, Texture*> textures;
  textures.swap(textures_);
  for (auto& entry : textures) entry.second->release();
}

}  // namespace engine
