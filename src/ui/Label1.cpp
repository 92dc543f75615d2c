/*
 * Reads a label's font size and outline, answering 0, -1 and opaque black for a null label, and
 * ignores a font path meant for null.
 */
#include "ui/Label1.h"

#include "engine/Label.h"

float Label1::getFontSize(const engine::Label* label) { return label ? label->getFontSize() : 0; }

int Label1::getOutlineSize(const engine::Label* label) { return label ? label->getOutlineSize() : -1; }

engine::Color4B Label1::getOutlineColor(const engine::Label* label) {
  return label ? label->getOutlineColor() : engine::Color4B(0, 0, 0, 255);
}

void Label1::memberFontFilePath(engine::Label* label, const std::string& path) {
  if (label != nullptr) label->rememberFontFile(path);
}
