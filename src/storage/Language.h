#pragma once
// The languages that have string tables, in the order the options dialog cycles through them: the code the
// profile stores, the engine's language, and the byte that named it in the previous generation's settings.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/Application.h"

struct Language {
  const char* code;  // also names its table, "strings_<code>.plist"
  engine::LanguageType engineType;
  std::optional<int8_t> oldRecordByte;  // none: no byte of the old record chose it

  // The profile's language number (langType) is the engine's language value.
  int32_t langType() const { return static_cast<int32_t>(engineType); }

  static std::span<const Language> all();
  // The first of the table, which a code without a table falls back to.
  static const Language& english();
  // Null when there is no such language in the table.
  static const Language* byCode(std::string_view code);
  static const Language* byEngineType(engine::LanguageType type);
  static const Language* byOldRecordByte(int8_t byte);
};
