/*
 * Keeps a text node's layout, size and draw state in step. Both create functions load a Font first
 * and hand it to initWithFont, which stores the layout inputs and calls relayout(). Setters for
 * layout inputs store the value and run relayout() again; effect setters go straight to
 * touchEffects(), which raises revision_ and notes a draw change. draw() measures nothing: it
 * packs the stored layout and effects into a GlyphRun for the backend. The system font table is
 * shared by all labels and is read only while one is being created.
 */
#include "engine/Label.h"

#include <cjson/cJSON.h>

#include <map>
#include <vector>

#include "engine/Files.h"
#include "engine/backend/RenderBackend.h"

namespace engine {

namespace {

std::map<std::string, std::string>& systemFonts() {
  // Built on first use, so a registration made during static initialisation elsewhere still finds
  // a live map.
  static std::map<std::string, std::string> fonts;
  return fonts;
}

Font* loadFontFile(const std::string& file) {
  if (file.empty()) return nullptr;
  const std::string path = Files::getInstance()->fullPathFor(file);
  return path.empty() ? nullptr : Font::load(path);
}

// Scales one colour channel by another, where 255 means unchanged: 200 with 128 gives 25600 / 255
// = 100. The product is computed as int, so 255 * 255 does not overflow.
uint8_t modulate(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }

}  // namespace

// Creation --------------------------------------------------------------------

Label* Label::createFromFontFile(const std::string& text, const std::string& fontFile, float size,
                                 const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign) {
  if (size <= 0) return nullptr;
  Font* font = loadFontFile(fontFile);
  if (font == nullptr) return nullptr;
  auto* label = new Label();
  label->fontConfig_ = FontConfig{fontFile, size};
  return autoreleasedOrNull(label, label->initWithFont(text, font, size, dimensions, hAlign, vAlign));
}

Label* Label::createFromSystemFont(const std::string& text, const std::string& fontName, float size,
                                   const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign) {
  if (size <= 0) return nullptr;
  const auto& fonts = systemFonts();
  Font* font = nullptr;
  if (auto it = fonts.find(fontName); it != fonts.end()) font = loadFontFile(it->second);
  // Reached when the name is unregistered and also when its registered file could not be loaded,
  // so one missing font file still falls back to the default entry.
  if (font == nullptr) {
    if (auto it = fonts.find(""); it != fonts.end()) font = loadFontFile(it->second);
  }
  if (font == nullptr) return nullptr;
  auto* label = new Label();
  label->systemFont_ = true;
  // Keeps the name that was asked for, even when the default entry supplied the font.
  label->systemFontName_ = fontName;
  label->fontConfig_ = FontConfig{"", size};
  return autoreleasedOrNull(label, label->initWithFont(text, font, size, dimensions, hAlign, vAlign));
}

// Registering a name again replaces its file for later labels; existing labels keep the Font they
// already hold.
void Label::registerSystemFont(const std::string& name, const std::string& fontFile) { systemFonts()[name] = fontFile; }

void Label::registerDefaultSystemFonts() {
  registerSystemFont("", "fonts/LiberationSans-Regular.ttf");
  registerSystemFont("Arial", "fonts/LiberationSans-Regular.ttf");
  registerSystemFont("Arial Bold", "fonts/LiberationSans-Bold.ttf");
}

void Label::resetSystemFonts() { systemFonts().clear(); }

Label::Label() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Label::~Label() = default;

bool Label::initWithFont(const std::string& text, Font* font, float size, const Size& dimensions, TextHAlign hAlign,
                         TextVAlign vAlign) {
  if (font == nullptr || size <= 0 || !Node::init()) return false;
  // The font and all layout inputs must be stored before relayout(), which dereferences font_ and
  // reads each of them.
  font_.reset(font);
  text_ = text;
  fontSize_ = size;
  dimensions_ = dimensions;
  hAlign_ = hAlign;
  vAlign_ = vAlign;
  relayout();
  return true;
}

// Layout ----------------------------------------------------------------------

void Label::relayout() {
  TextLayoutRequest request;
  request.text = text_;
  request.fontSize = fontSize_;
  request.dimensions = dimensions_;
  request.maxLineWidth = maxLineWidth_;
  request.letterSpacing = letterSpacing_;
  request.horizontalAlignment = hAlign_;
  request.verticalAlignment = vAlign_;
  layout_ = font_->layout(request);
  // The qualified call is needed: Label's own setContentSize ignores its argument, so calling that
  // would leave the node at its old size.
  Node::setContentSize(layout_.contentSize);
  touchEffects();
}

void Label::setString(const std::string& text) {
  // An unchanged value returns early, which saves a layout and leaves revision_ alone. The other
  // setters follow the same rule.
  if (text == text_) return;
  text_ = text;
  relayout();
}

void Label::setDimensions(const Size& dimensions) {
  if (dimensions == dimensions_) return;
  dimensions_ = dimensions;
  relayout();
}

void Label::setMaxLineWidth(float width) {
  if (width == maxLineWidth_) return;
  maxLineWidth_ = width;
  relayout();
}

void Label::setHorizontalAlignment(TextHAlign align) { setAlignment(align, vAlign_); }

void Label::setVerticalAlignment(TextVAlign align) { setAlignment(hAlign_, align); }

// Takes both axes so that changing the two together costs one layout; the single-axis setters pass
// the current value for the other.
void Label::setAlignment(TextHAlign hAlign, TextVAlign vAlign) {
  if (hAlign == hAlign_ && vAlign == vAlign_) return;
  hAlign_ = hAlign;
  vAlign_ = vAlign;
  relayout();
}

void Label::setLetterSpacing(float spacing) {
  if (spacing == letterSpacing_) return;
  letterSpacing_ = spacing;
  relayout();
}

void Label::setFontSize(float size) {
  if (size <= 0 || size == fontSize_) return;
  fontSize_ = size;
  // The size is held twice, for layout and for getFontConfig(), and both copies must change
  // together.
  fontConfig_.fontSize = size;
  relayout();
}

// Effects ---------------------------------------------------------------------

void Label::setOutline(const Color4B& color, int size) {
  // Every size <= 0 is stored as -1 with opaque black, so removing an outline that is not there
  // compares equal below and changes nothing, whatever colour or size came with the call.
  const int newSize = size > 0 ? size : -1;
  const Color4B newColor = size > 0 ? color : Color4B(0, 0, 0, 255);
  if (newSize == outlineSize_ && newColor == outlineColor_) return;
  outlineSize_ = newSize;
  outlineColor_ = newColor;
  touchEffects();
}

Color4B Label::getOutlineColor() const { return outlineSize_ > 0 ? outlineColor_ : Color4B(0, 0, 0, 255); }

void Label::setShadow(const Color4B& color, const Size& offset, int blur) {
  // hasShadow_ is part of the test because removeShadow() keeps the old values: setting the same
  // shadow again after a removal must still switch it on.
  if (hasShadow_ && color == shadowColor_ && offset == shadowOffset_ && blur == shadowBlur_) return;
  hasShadow_ = true;
  shadowColor_ = color;
  shadowOffset_ = offset;
  shadowBlur_ = blur;
  touchEffects();
}

void Label::removeShadow() {
  if (!hasShadow_) return;
  hasShadow_ = false;
  touchEffects();
}

void Label::setBold(bool bold) {
  if (bold == bold_) return;
  bold_ = bold;
  touchEffects();
}

void Label::setUnderline(bool underline) {
  if (underline == underline_) return;
  underline_ = underline;
  touchEffects();
}

// Node ------------------------------------------------------------------------

void Label::setContentSize(const Size&) {}

void Label::draw(RenderContext& context, const Affine& toWorld) {
  const Color3B node = getEffectiveColor();
  GlyphRun run;
  run.font = font_.get();
  run.fontSize = fontSize_;
  // The run borrows the glyph and line arrays of layout_, so these pointers hold only until the
  // next relayout().
  run.glyphs = layout_.glyphs.data();
  run.glyphCount = layout_.glyphs.size();
  run.lines = layout_.lines.data();
  run.lineCount = layout_.lines.size();
  run.text = text_;
  run.size = getContentSize();
  run.toWorld = toWorld;
  // Node colour and opacity are multiplied into the text colour only; the outline and shadow
  // colours below are passed as stored.
  run.color = Color4B(modulate(textColor_.r, node.r), modulate(textColor_.g, node.g), modulate(textColor_.b, node.b),
                      modulate(textColor_.a, getEffectiveOpacity()));
  run.outlineSize = outlineSize_;
  run.outlineColor = getOutlineColor();
  run.hasShadow = hasShadow_;
  run.shadowColor = shadowColor_;
  run.shadowOffset = shadowOffset_;
  run.shadowBlur = shadowBlur_;
  run.bold = bold_;
  run.underline = underline_;
  // The key and revision identify this label and the state of its layout and effects. Changes of
  // text colour, node colour, opacity or transform do not raise revision_, so those must be read
  // from each run.
  run.labelKey = this;
  run.revision = revision_;
  run.tag = getTag();
  run.name = getName();
  context.backend().drawGlyphs(run);
}

void Label::addDumpFields(cJSON* object) const { cJSON_AddStringToObject(object, "text", text_.c_str()); }

}  // namespace engine
