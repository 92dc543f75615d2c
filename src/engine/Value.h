#pragma once
// A loosely typed value as read from property lists: scalars, text, lists and dictionaries.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineFwd.h"

namespace engine {

// Readers are lenient: a number reads as its decimal text, a text as its leading number (else 0),
// a container of the wrong kind as an empty one.
class Value {
 public:
  enum class Type { None, Bool, Int, Double, String, Vector, Map };

  Value() = default;
  explicit Value(bool v);
  explicit Value(int v);
  explicit Value(long v);
  explicit Value(long long v);
  explicit Value(double v);
  explicit Value(float v);
  explicit Value(const char* v);
  explicit Value(std::string v);
  explicit Value(ValueVector v);
  explicit Value(ValueMap v);
  Value(const Value& other);
  Value(Value&& other) noexcept;  // leaves other None
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value();

  Type getType() const { return type_; }
  bool isNull() const { return type_ == Type::None; }

  std::string asString() const;
  // Saturated to int; doubles and texts cut toward zero.
  int asInt() const;
  int64_t asInt64() const;
  double asDouble() const;
  float asFloat() const { return static_cast<float>(asDouble()); }
  // A number is true when not zero; a text when "true" or "yes" (any case) or a non-zero number.
  bool asBool() const;
  const ValueVector& asValueVector() const;
  const ValueMap& asValueMap() const;

  // Same type and same contents.
  bool operator==(const Value& other) const;

 private:
  Type type_ = Type::None;
  bool bool_ = false;
  int64_t int_ = 0;
  double double_ = 0;
  std::string string_;
  // Behind pointers because the containers hold Values themselves.
  std::unique_ptr<ValueVector> vector_;
  std::unique_ptr<ValueMap> map_;
};

}  // namespace engine
