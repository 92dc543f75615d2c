// The field writers and readers: the one text form of every stored document. Each field line ends in a comma,
// and the closing field keeps the object valid JSON.
#include <charconv>
#include <cstdlib>

#include "engine/Json.h"
#include "storage/Scores.h"

namespace {

// Appends the number in decimal, the same in every locale. The longest 64-bit value,
// -9223372036854775808, takes 20 characters, so the 24-byte buffer always suffices and the error
// code needs no check.
template <class Int>
void appendNumber(std::string& doc, Int value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the end of the text is known only from result.ptr.
  doc.append(buffer, result.ptr);
}

void appendKey(std::string& doc, std::string_view key) {
  doc += '"';
  doc += key;
  doc += "\":";
}

// Bytes of 0x80 and above pass through unchanged, which keeps UTF-8 text whole. The test for
// control characters uses the unsigned byte: where char is signed, such a byte would be negative
// and count as below 0x20.
void appendEscaped(std::string& doc, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        doc += "\\\"";
        break;
      case '\\':
        doc += "\\\\";
        break;
      case '\n':
        doc += "\\n";
        break;
      case '\r':
        doc += "\\r";
        break;
      case '\t':
        doc += "\\t";
        break;
      case '\b':
        doc += "\\b";
        break;
      case '\f':
        doc += "\\f";
        break;
      default:
        if (byte < 0x20) {
          doc += "\\u00";
          doc += kHex[byte >> 4];
          doc += kHex[byte & 0x0f];
        } else {
          doc += c;
        }
    }
  }
}

}  // namespace

void Scores::addJsonBegin(std::string& doc) { doc += "{\n"; }

void Scores::addJsonEnd(std::string& doc) { doc += "\"JSON_END\":\"JSON_END\"\n}"; }

// Booleans are stored as the numbers 1 and 0, because getBoolFromJson reads them back through
// getInt.
void Scores::addBoolToJson(std::string& doc, std::string_view key, bool value) {
  appendKey(doc, key);
  doc += value ? "1,\n" : "0,\n";
}

void Scores::addIntToJson(std::string& doc, std::string_view key, int32_t value) {
  appendKey(doc, key);
  appendNumber(doc, value);
  doc += ",\n";
}

// The quotes are part of the format: getInt64FromJson accepts only a text, and a bare number would
// read back as the default.
void Scores::addInt64ToJson(std::string& doc, std::string_view key, int64_t value) {
  appendKey(doc, key);
  doc += '"';
  appendNumber(doc, value);
  doc += "\",\n";
}

void Scores::addStringToJson(std::string& doc, std::string_view key, std::string_view value) {
  appendKey(doc, key);
  doc += '"';
  appendEscaped(doc, value);
  doc += "\",\n";
}

// The values 120 and 45 give [120,45] after the key; an empty list gives [].
void Scores::addIntsToJson(std::string& doc, std::string_view key, const std::vector<int32_t>& values) {
  appendKey(doc, key);
  doc += '[';
  for (size_t i = 0; i < values.size(); ++i) {
    if (i != 0) doc += ',';
    appendNumber(doc, values[i]);
  }
  doc += "],\n";
}

// Any number other than 0 reads as true.
void Scores::getBoolFromJson(const engine::JsonItem& json, std::string_view key, bool def, bool& out) {
  out = json.getInt(key, def ? 1 : 0) != 0;
}

void Scores::getIntFromJson(const engine::JsonItem& json, std::string_view key, int32_t def, int32_t& out) {
  out = json.getInt(key, def);
}

void Scores::getInt64FromJson(const engine::JsonItem& json, std::string_view key, int64_t def, int64_t& out) {
  const engine::JsonItem item = json.get(key);
  if (!item.isString()) {
    out = def;
    return;
  }
  // strtoll stops at the first non-digit and gives 0 when there is none, which is what an odd text should read as.
  const std::string text = item.asString();
  // Digits before an odd character still count, so "12abc" gives 12. A number beyond the 64-bit
  // range gives the nearest limit.
  out = std::strtoll(text.c_str(), nullptr, 10);
}

// Reads through a 64-bit local, since time_t may be another type and could then not be bound to
// the int64_t reference.
void Scores::getTimeTFromJson(const engine::JsonItem& json, std::string_view key, time_t def, time_t& out) {
  int64_t value = 0;
  getInt64FromJson(json, key, static_cast<int64_t>(def), value);
  out = static_cast<time_t>(value);
}

void Scores::getStringFromJson(const engine::JsonItem& json, std::string_view key, const std::string& def,
                               std::string& out) {
  out = json.getString(key, def);
}

// The default must not be the same vector as out: out is emptied before the default is copied.
void Scores::getIntsFromJson(const engine::JsonItem& json, std::string_view key, const std::vector<int32_t>& def,
                             std::vector<int32_t>& out) {
  out.clear();
  const engine::JsonItem array = json.get(key);
  if (array.isArray()) {
    for (const engine::JsonItem element : array.elements()) out.push_back(element.asInt());
  }
  if (out.empty()) out = def;
}
