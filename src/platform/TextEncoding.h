#pragma once
// The two spellings of a text at the bridge: the core keeps standard UTF-8, the Java VM reads and hands out
// modified UTF-8 (NewStringUTF, GetStringUTFChars). Both conversions replace malformed bytes with U+FFFD, so a
// text that went in through a native comes back out through an outgoing call unchanged.
#include <cstddef>
#include <string>

// The text in modified UTF-8, as NewStringUTF reads it: characters outside the basic plane become surrogate
// pairs of three bytes each, the zero character the two bytes C0 80, and malformed bytes U+FFFD. Text already
// in modified UTF-8 stays as it is.
std::string toModifiedUtf8(const std::string& text);
// The reverse, for what the natives receive: surrogate pairs become four-byte sequences, C0 80 the zero
// character, and a surrogate half without its partner or malformed bytes U+FFFD.
std::string fromModifiedUtf8(const std::string& text);
// The longest start of a UTF-8 text that has at most maxBytes bytes and does not end inside a character.
std::string cutAtCharacterBoundary(const std::string& text, size_t maxBytes);
