#pragma once
// Three helpers several subsystems share: the millisecond clock, first-match text replacement and the label
// factory that honours the language's font choice.
#include <cstdint>
#include <string>

#include "engine/EngineFwd.h"
#include "engine/Font.h"
#include "engine/Types.h"

// Milliseconds since the epoch from the wall clock (the engine's time source, so tests control it).
int64_t getCurrentTimeMilliseconds64();

// Replaces the first occurrence of pattern in text; whether there was one. An empty pattern matches nothing.
bool replace(std::string& text, const std::string& pattern, const std::string& replacement);

// A label from the font file, or an "Arial" system-font label that remembers the font file when the language
// needs the device font or the font file cannot be used; null when neither font can.
engine::Label* createLabelWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                  const engine::Size& dimensions = {},
                                  engine::TextHAlign hAlign = engine::TextHAlign::Left,
                                  engine::TextVAlign vAlign = engine::TextVAlign::Top);
