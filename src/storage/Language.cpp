// The table of languages and its look-ups.
#include "storage/Language.h"

namespace {

// English must stay first, since english() returns entry 0. The look-ups hand out pointers into
// this constant table, so they stay valid for the whole run.
constexpr Language kLanguages[] = {
    {"en", engine::LanguageType::English, std::nullopt},
    {"fr", engine::LanguageType::French, 1},
    {"es", engine::LanguageType::Spanish, 2},
    {"de", engine::LanguageType::German, 3},
};

// Scans in table order and returns the first match, or null.
template <class Matches>
const Language* find(Matches matches) {
  for (const Language& language : kLanguages) {
    if (matches(language)) return &language;
  }
  return nullptr;
}

}  // namespace

std::span<const Language> Language::all() { return kLanguages; }

const Language& Language::english() { return kLanguages[0]; }

// The whole code must match, case included: "fr" finds French, "FR" gives null.
const Language* Language::byCode(std::string_view code) {
  return find([code](const Language& language) { return code == language.code; });
}

const Language* Language::byEngineType(engine::LanguageType type) {
  return find([type](const Language& language) { return language.engineType == type; });
}

// An empty oldRecordByte equals no byte, so 2 finds Spanish, but 0 gives null, not English.
const Language* Language::byOldRecordByte(int8_t byte) {
  return find([byte](const Language& language) { return language.oldRecordByte == byte; });
}
