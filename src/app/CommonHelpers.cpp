#include "app/CommonHelpers.h"

#include "engine/Label.h"
#include "engine/TimeSource.h"
#include "storage/Profile.h"

int64_t getCurrentTimeMilliseconds64() { return engine::timeSource().wallMillis(); }

bool replace(std::string& text, const std::string& pattern, const std::string& replacement) {
  if (pattern.empty()) return false;
  const size_t at = text.find(pattern);
  if (at == std::string::npos) return false;
  text.replace(at, pattern.size(), replacement);
  return true;
}

engine::Label* createLabelWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                  const engine::Size& dimensions, engine::TextHAlign hAlign,
                                  engine::TextVAlign vAlign) {
  if (!Profile::useSystemFont()) {
    if (engine::Label* label = engine::Label::createFromFontFile(text, fontFile, fontSize, dimensions, hAlign, vAlign))
      return label;
    // A font file missing or damaged among the assets: the text still shows, in the system font, rather than
    // leaving a screen without its captions and the buttons that carry them.
  }
  engine::Label* label = engine::Label::createFromSystemFont(text, "Arial", fontSize, dimensions, hAlign, vAlign);
  // Remembered so that switching back to a font-file language can rebuild the label from this file.
  if (label != nullptr) label->rememberFontFile(fontFile);
  return label;
}
