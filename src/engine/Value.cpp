/*
 * Holds one dynamically typed value and converts it on request to text, numbers, a flag or a
 * container. The type tag decides which field counts, and each accessor switches on it and falls
 * back to an empty or zero result when no conversion fits. Strings turn into numbers through a
 * scanner that isolates the leading number, which is then parsed as an integer or a double.
 * Conversions to integers saturate at the limits of the target instead of wrapping. Containers are
 * owned through pointers, so copies are deep and moves hand the pointer over.
 */
#include "engine/Value.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

namespace engine {

namespace {

// Shared fallbacks for the container accessors, which return references and so need an object that
// outlives the call.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

int64_t saturateToInt64(double value) {
  // NaN must be caught first: it fails both comparisons below and would reach the cast, which is
  // undefined for values that do not fit.
  if (std::isnan(value)) return 0;
  // 2^63 is exactly representable; anything at or above it does not fit.
  if (value >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);  // truncates toward zero
}

int saturateToInt(int64_t value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The leading decimal number of a text: optional spaces, sign, digits, fraction, exponent.
// isInteger tells whether it had neither fraction nor exponent. False when there is none.
struct LeadingNumber {
  std::string_view text;  // without leading spaces and '+'
  bool isInteger = true;
};

// Scans by hand so that trailing text is tolerated: " +12.5e3px" yields "12.5e3" with isInteger
// false. On success out.text points into s, so s must outlive it; on failure out is left
// untouched.
bool findLeadingNumber(const std::string& s, LeadingNumber& out) {
  size_t i = 0;
  while (i < s.size() && isSpace(s[i])) ++i;
  if (i < s.size() && s[i] == '+') ++i;  // from_chars takes '-' only
  const size_t start = i;
  if (i < s.size() && s[i] == '-') ++i;
  const size_t intStart = i;
  while (i < s.size() && isDigit(s[i])) ++i;
  bool digits = i > intStart;
  bool isInteger = true;
  if (i < s.size() && s[i] == '.') {
    size_t j = i + 1;
    while (j < s.size() && isDigit(s[j])) ++j;
    // A point needs a digit on at least one side: "12." and ".5" are accepted, a lone "." is not.
    if (j > i + 1 || digits) {
      digits = digits || j > i + 1;
      isInteger = false;
      i = j;
    }
  }
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const size_t expStart = j;
    while (j < s.size() && isDigit(s[j])) ++j;
    // An exponent without digits is left unread, so "3em" is the integer 3.
    if (j > expStart) {
      isInteger = false;
      i = j;
    }
  }
  out.text = std::string_view(s).substr(start, i - start);
  out.isInteger = isInteger;
  return true;
}

double leadingDouble(const std::string& s) {
  LeadingNumber number;
  if (!findLeadingNumber(s, number)) return 0;
  double value = 0;
  const auto result = std::from_chars(number.text.data(), number.text.data() + number.text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large or too small a magnitude: a negative exponent means the value underflowed.
    const size_t exponent = number.text.find_first_of("eE");
    if (exponent != std::string_view::npos && number.text[exponent + 1] == '-') return 0;
    // "1e999" ends up as infinity, which the integer conversions then saturate to their maximum.
    const double infinity = std::numeric_limits<double>::infinity();
    return number.text.front() == '-' ? -infinity : infinity;
  }
  return result.ec == std::errc() ? value : 0;
}

int64_t leadingInt64(const std::string& s) {
  LeadingNumber number;
  if (!findLeadingNumber(s, number)) return 0;
  // Only fractions and exponents go through double. Plain digits are parsed directly because a
  // double cannot hold every 64-bit integer: 9007199254740993 would come back as 9007199254740992.
  if (!number.isInteger) return saturateToInt64(leadingDouble(s));
  int64_t value = 0;
  const auto result = std::from_chars(number.text.data(), number.text.data() + number.text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Overflow saturates by sign, matching saturateToInt64.
    return number.text.front() == '-' ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  }
  return result.ec == std::errc() ? value : 0;
}

std::string doubleText(double value) {
  // Shortest text that reads back as the same double.
  char buffer[64];
  // The shortest form of a double takes at most 24 characters, so the buffer cannot run out. A
  // whole value has no fraction: 1.0 gives "1".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Only s is folded, and only for ASCII letters, so word must be given in lower case.
bool equalsIgnoringCase(const std::string& s, const char* word) {
  size_t i = 0;
  for (; word[i] != '\0'; ++i) {
    if (i >= s.size()) return false;
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  // Rejects a longer text that merely starts with the word, such as "trueish".
  return i == s.size();
}

}  // namespace

Value::Value(bool v) : type_(Type::Bool), bool_(v) {}
Value::Value(int v) : type_(Type::Int), int_(v) {}
Value::Value(long v) : type_(Type::Int), int_(v) {}
Value::Value(long long v) : type_(Type::Int), int_(static_cast<int64_t>(v)) {}
Value::Value(double v) : type_(Type::Double), double_(v) {}
// Widening keeps the float's exact value, so 0.1f reads back as text as "0.10000000149011612", not
// "0.1".
Value::Value(float v) : type_(Type::Double), double_(v) {}
// A null pointer becomes an empty string, since building a std::string from null is undefined.
Value::Value(const char* v) : type_(Type::String), string_(v != nullptr ? v : "") {}
Value::Value(std::string v) : type_(Type::String), string_(std::move(v)) {}
Value::Value(ValueVector v) : type_(Type::Vector), vector_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::Map), map_(std::make_unique<ValueMap>(std::move(v))) {}

// Clones the containers, and through their elements' own copy constructors everything nested in
// them, so the two values share nothing afterwards.
Value::Value(const Value& other)
    : type_(other.type_),
      bool_(other.bool_),
      int_(other.int_),
      double_(other.double_),
      string_(other.string_),
      vector_(other.vector_ ? std::make_unique<ValueVector>(*other.vector_) : nullptr),
      map_(other.map_ ? std::make_unique<ValueMap>(*other.map_) : nullptr) {}

Value::Value(Value&& other) noexcept
    : type_(other.type_),
      bool_(other.bool_),
      int_(other.int_),
      double_(other.double_),
      string_(std::move(other.string_)),
      vector_(std::move(other.vector_)),
      map_(std::move(other.map_)) {
  // The source's container pointers are now null. Resetting the tag makes it read as an empty
  // value instead of a container without contents.
  other.type_ = Type::None;
}

Value& Value::operator=(const Value& other) {
  if (this != &other) {
    Value copy(other);  // copy first: other may live inside this value's containers
    *this = std::move(copy);
  }
  return *this;
}

Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    type_ = other.type_;
    bool_ = other.bool_;
    int_ = other.int_;
    double_ = other.double_;
    string_ = std::move(other.string_);
    // Take other's containers before dropping ours: other may be one of our own elements.
    auto vector = std::move(other.vector_);
    auto map = std::move(other.map_);
    vector_ = std::move(vector);
    map_ = std::move(map);
    other.type_ = Type::None;
  }
  return *this;
}

Value::~Value() = default;

std::string Value::asString() const {
  switch (type_) {
    case Type::Bool:
      return bool_ ? "true" : "false";
    case Type::Int:
      return std::to_string(int_);
    case Type::Double:
      return doubleText(double_);
    case Type::String:
      return string_;
    default:
      return {};
  }
}

// Narrows in two steps, each saturating: the string "3000000000" fits 64 bits and then becomes
// 2147483647.
int Value::asInt() const { return saturateToInt(asInt64()); }

int64_t Value::asInt64() const {
  switch (type_) {
    case Type::Bool:
      return bool_ ? 1 : 0;
    case Type::Int:
      return int_;
    case Type::Double:
      return saturateToInt64(double_);
    case Type::String:
      return leadingInt64(string_);
    default:
      return 0;
  }
}

double Value::asDouble() const {
  switch (type_) {
    case Type::Bool:
      return bool_ ? 1 : 0;
    case Type::Int:
      // Integers beyond 2^53 in magnitude may be rounded here.
      return static_cast<double>(int_);
    case Type::Double:
      return double_;
    case Type::String:
      return leadingDouble(string_);
    default:
      return 0;
  }
}

bool Value::asBool() const {
  switch (type_) {
    case Type::Bool:
      return bool_;
    case Type::Int:
      return int_ != 0;
    case Type::Double:
      return double_ != 0;
    case Type::String:
      // A string that is neither word counts by its leading number: "2x" is true, while "0.0",
      // "on" and an empty string are false.
      return equalsIgnoringCase(string_, "true") || equalsIgnoringCase(string_, "yes") || leadingDouble(string_) != 0;
    default:
      return false;
  }
}

// A value of another type gives the shared empty vector, so callers can iterate without checking
// the type. The reference to a real vector lasts only as long as this value keeps it.
const ValueVector& Value::asValueVector() const { return (type_ == Type::Vector && vector_) ? *vector_ : kEmptyVector; }

const ValueMap& Value::asValueMap() const { return (type_ == Type::Map && map_) ? *map_ : kEmptyMap; }

bool Value::operator==(const Value& other) const {
  // No conversion takes place: the integer 1 differs from the double 1.0 and from the string "1".
  if (type_ != other.type_) return false;
  switch (type_) {
    case Type::None:
      return true;
    case Type::Bool:
      return bool_ == other.bool_;
    case Type::Int:
      return int_ == other.int_;
    case Type::Double:
      return double_ == other.double_;
    case Type::String:
      return string_ == other.string_;
    case Type::Vector:
      // Compares element by element through this same operator, so nested containers are compared
      // by content, not by pointer.
      return asValueVector() == other.asValueVector();
    case Type::Map:
      return asValueMap() == other.asValueMap();
  }
  return false;
}

}  // namespace engine
