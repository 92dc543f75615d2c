#pragma once
// A text node measured from the real font file, so its size and line breaks are the same with
// every backend; the content size follows every layout change at once.
#include <cstdint>
#include <string>

#include "engine/Font.h"
#include "engine/Node.h"

namespace engine {

struct FontConfig {
  std::string fontFilePath;
  float fontSize = 0;
};

class Label : public Node {
 public:
  // Null when the font (found through Files) is missing or unreadable, or size <= 0.
  static Label* createFromFontFile(const std::string& text, const std::string& fontFile, float size,
                                   const Size& dimensions = {}, TextHAlign hAlign = TextHAlign::Left,
                                   TextVAlign vAlign = TextVAlign::Top);
  // Uses the file registered for the name, else the default entry; null without a usable one.
  static Label* createFromSystemFont(const std::string& text, const std::string& fontName, float size,
                                     const Size& dimensions = {}, TextHAlign hAlign = TextHAlign::Left,
                                     TextVAlign vAlign = TextVAlign::Top);
  // Host set-up: which font file stands for a system font name; "" is the default entry.
  static void registerSystemFont(const std::string& name, const std::string& fontFile);
  // What every host registers: "Arial" and the default entry to "fonts/LiberationSans-Regular.ttf",
  // "Arial Bold" to "fonts/LiberationSans-Bold.ttf" (same metrics), found through Files when used.
  static void registerDefaultSystemFonts();
  // Forgets every registration (Director::shutdown).
  static void resetSystemFonts();

  virtual bool initWithFont(const std::string& text, Font* font, float size, const Size& dimensions, TextHAlign hAlign,
                            TextVAlign vAlign);

  // Layout properties: each setter lays the text out again at once.
  const std::string& getString() const { return text_; }
  void setString(const std::string& text);
  const Size& getDimensions() const { return dimensions_; }
  void setDimensions(const Size& dimensions);
  void setDimensions(float width, float height) { setDimensions(Size(width, height)); }
  float getMaxLineWidth() const { return maxLineWidth_; }
  void setMaxLineWidth(float width);
  TextHAlign getHorizontalAlignment() const { return hAlign_; }
  void setHorizontalAlignment(TextHAlign align);
  TextVAlign getVerticalAlignment() const { return vAlign_; }
  void setVerticalAlignment(TextVAlign align);
  void setAlignment(TextHAlign hAlign, TextVAlign vAlign);
  float getLetterSpacing() const { return letterSpacing_; }
  void setLetterSpacing(float spacing);
  float getFontSize() const { return fontSize_; }
  // Ignored when size <= 0.
  void setFontSize(float size);

  // Colours and effects never change size or breaks.
  const Color4B& getTextColor() const { return textColor_; }
  void setTextColor(const Color4B& color) {
    if (color != textColor_) noteDrawChange();
    textColor_ = color;
  }
  // size <= 0 removes the outline.
  void setOutline(const Color4B& color, int size);
  // -1 without outline.
  int getOutlineSize() const { return outlineSize_; }
  // Opaque black without outline.
  Color4B getOutlineColor() const;
  // Offset and blur in design units.
  void setShadow(const Color4B& color, const Size& offset, int blur);
  void removeShadow();
  bool hasShadow() const { return hasShadow_; }
  // The last colour given, kept while the shadow is off.
  const Color4B& getShadowColor() const { return shadowColor_; }
  void setBold(bool bold);
  bool isBold() const { return bold_; }
  void setUnderline(bool underline);
  bool isUnderline() const { return underline_; }

  bool isSystemFont() const { return systemFont_; }
  const std::string& getSystemFontName() const { return systemFontName_; }
  // For a system-font label the path stays empty until rememberFontFile.
  const FontConfig& getFontConfig() const { return fontConfig_; }
  // Stores the path without changing measuring or drawing.
  void rememberFontFile(const std::string& path) { fontConfig_.fontFilePath = path; }
  // The face that measures and draws the text.
  Font* getFont() const { return font_.get(); }

  const TextLayout& getLayout() const { return layout_; }
  // Changes only when text, font, size, layout or effects do.
  uint64_t getRevision() const { return revision_; }

  // Ignored: the text decides the size.
  void setContentSize(const Size& size) override;
  void draw(RenderContext& context, const Affine& toWorld) override;
  void addDumpFields(cJSON* object) const override;

 protected:
  Label();
  ~Label() override;

 private:
  void relayout();
  void touchEffects() {
    ++revision_;
    noteDrawChange();
  }

  std::string text_;
  RefPtr<Font> font_;
  float fontSize_ = 0;
  Size dimensions_;
  float maxLineWidth_ = 0;
  TextHAlign hAlign_ = TextHAlign::Left;
  TextVAlign vAlign_ = TextVAlign::Top;
  float letterSpacing_ = 0;
  Color4B textColor_{255, 255, 255, 255};
  int outlineSize_ = -1;
  Color4B outlineColor_{0, 0, 0, 255};
  bool hasShadow_ = false;
  Color4B shadowColor_{0, 0, 0, 255};
  Size shadowOffset_;
  int shadowBlur_ = 0;
  bool bold_ = false;
  bool underline_ = false;
  bool systemFont_ = false;
  std::string systemFontName_;
  FontConfig fontConfig_;
  TextLayout layout_;
  uint64_t revision_ = 1;
};

}  // namespace engine
