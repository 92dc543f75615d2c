#pragma once
// Reads and keeps the label state that relabelling needs: font size, outline and the font file a
// system-font label stands in for. Works on any engine label; a null label reads as the defaults.
#include <string>

#include "engine/EngineFwd.h"
#include "engine/Types.h"

class Label1 {
 public:
  // The system-font size for a system-font label, else the font file's size.
  static float getFontSize(const engine::Label* label);
  // -1 without an outline.
  static int getOutlineSize(const engine::Label* label);
  // Opaque black without an outline.
  static engine::Color4B getOutlineColor(const engine::Label* label);
  // Remembers the font file without changing how the label measures or draws.
  static void memberFontFilePath(engine::Label* label, const std::string& path);
};
