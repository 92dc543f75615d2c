#include "platform/TextEncoding.h"

#include <cstdint>

namespace {

constexpr uint32_t kReplacement = 0xFFFD;
constexpr uint32_t kFirstHighSurrogate = 0xD800;
constexpr uint32_t kFirstLowSurrogate = 0xDC00;
constexpr uint32_t kLastSurrogate = 0xDFFF;
constexpr uint32_t kFirstSupplementary = 0x10000;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
bool isHighSurrogate(uint32_t code) { return code >= kFirstHighSurrogate && code < kFirstLowSurrogate; }
bool isLowSurrogate(uint32_t code) { return code >= kFirstLowSurrogate && code <= kLastSurrogate; }

// One character: its code point (a surrogate half stands for itself) and its length in bytes, 0 when the bytes
// at that place are malformed or an overlong form.
struct Character {
  uint32_t code = 0;
  size_t length = 0;
};

// Reads what either spelling holds: four-byte sequences, surrogate halves of three bytes and the two-byte zero.
Character characterAt(const std::string& text, size_t at) {
  const auto byte = [&text](size_t index) { return static_cast<unsigned char>(text[index]); };
  const auto payload = [&byte](size_t index) { return static_cast<uint32_t>(byte(index) & 0x3F); };
  const unsigned char lead = byte(at);
  const size_t left = text.size() - at;
  const auto continues = [&](size_t count) {
    if (left <= count) return false;
    for (size_t k = 1; k <= count; ++k) {
      if (!isContinuation(byte(at + k))) return false;
    }
    return true;
  };
  if (lead < 0x80) return {lead, 1};
  if (lead == 0xC0) return left >= 2 && byte(at + 1) == 0x80 ? Character{0, 2} : Character{};
  if (lead >= 0xC2 && lead <= 0xDF) {
    if (!continues(1)) return {};
    return {(static_cast<uint32_t>(lead & 0x1F) << 6) | payload(at + 1), 2};
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (!continues(2) || (lead == 0xE0 && byte(at + 1) < 0xA0)) return {};
    return {(static_cast<uint32_t>(lead & 0x0F) << 12) | (payload(at + 1) << 6) | payload(at + 2), 3};
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (!continues(3) || (lead == 0xF0 && byte(at + 1) < 0x90) || (lead == 0xF4 && byte(at + 1) > 0x8F)) return {};
    return {
        (static_cast<uint32_t>(lead & 0x07) << 18) | (payload(at + 1) << 12) | (payload(at + 2) << 6) | payload(at + 3),
        4};
  }
  return {};
}

// A character of the basic plane or a surrogate half, as the three bytes both spellings give it.
void appendThreeBytes(std::string& out, uint32_t unit) {
  out += static_cast<char>(0xE0 | (unit >> 12));
  out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (unit & 0x3F));
}

// A character outside the basic plane, as standard UTF-8 spells it.
void appendFourBytes(std::string& out, uint32_t code) {
  out += static_cast<char>(0xF0 | (code >> 18));
  out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
  out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (code & 0x3F));
}

}  // namespace

std::string toModifiedUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const Character character = characterAt(text, at);
    if (character.length == 0) {
      appendThreeBytes(out, kReplacement);
      ++at;
      continue;
    }
    if (character.code == 0) {
      out += "\xC0\x80";
    } else if (character.code >= kFirstSupplementary) {
      const uint32_t offset = character.code - kFirstSupplementary;
      appendThreeBytes(out, kFirstHighSurrogate + (offset >> 10));
      appendThreeBytes(out, kFirstLowSurrogate + (offset & 0x3FF));
    } else {
      out.append(text, at, character.length);
    }
    at += character.length;
  }
  return out;
}

std::string fromModifiedUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const Character character = characterAt(text, at);
    if (character.length == 0) {
      // Only the lead byte goes; the bytes after it are read on their own.
      appendThreeBytes(out, kReplacement);
      ++at;
      continue;
    }
    if (isHighSurrogate(character.code) && at + character.length < text.size()) {
      const Character next = characterAt(text, at + character.length);
      if (next.length != 0 && isLowSurrogate(next.code)) {
        appendFourBytes(out, kFirstSupplementary + ((character.code - kFirstHighSurrogate) << 10) +
                                 (next.code - kFirstLowSurrogate));
        at += character.length + next.length;
        continue;
      }
    }
    if (isHighSurrogate(character.code) || isLowSurrogate(character.code)) {
      // A Java string may hold half a pair; standard UTF-8 has no spelling for it.
      appendThreeBytes(out, kReplacement);
    } else if (character.code == 0) {
      out += '\0';
    } else {
      out.append(text, at, character.length);
    }
    at += character.length;
  }
  return out;
}

std::string cutAtCharacterBoundary(const std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t length = maxBytes;
  // Back to the lead byte of the character the limit falls into; that character goes whole.
  while (length > 0 && isContinuation(static_cast<unsigned char>(text[length]))) --length;
  return text.substr(0, length);
}
