#pragma once
// Read-only JSON documents: look-ups that answer a default instead of failing.
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

struct cJSON;

namespace engine {

// A view into a JsonDoc, valid while the document lives. A null item (absent member, index out of
// range) answers every look-up with its default. A JSON null value is an item, not a null item.
class JsonItem {
 public:
  // Steps from one element (or member) to the next, so a whole pass costs one step per element.
  class Iterator {
   public:
    using value_type = JsonItem;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::forward_iterator_tag;

    Iterator() = default;
    explicit Iterator(const cJSON* item) : item_(item) {}
    JsonItem operator*() const { return JsonItem(item_); }
    Iterator& operator++();
    Iterator operator++(int);
    bool operator==(const Iterator&) const = default;

   private:
    const cJSON* item_ = nullptr;
  };

  // The elements of an array or the members of an object, in document order.
  class Range {
   public:
    explicit Range(const cJSON* first) : first_(first) {}
    Iterator begin() const { return first_; }
    Iterator end() const { return Iterator(); }

   private:
    Iterator first_;
  };

  JsonItem() = default;
  explicit JsonItem(const cJSON* item) : item_(item) {}

  bool isNull() const { return item_ == nullptr; }
  bool isObject() const;
  bool isArray() const;
  bool isString() const;
  bool isNumber() const;

  // The first member with that name in document order, ASCII letter case ignored.
  JsonItem get(std::string_view name) const;
  // Absent: def. A number: cut toward zero and saturated to int. Present but not a number: 0.
  int getInt(std::string_view name, int def) const;
  // Absent: def. A number: its value. Present but not a number: 0.
  double getFloat(std::string_view name, double def) const;
  // A string member's text, else def.
  std::string getString(std::string_view name, const std::string& def) const;

  // Elements of an array or members of an object; 0 and null items for anything else. at() walks from the
  // first element, so reading a whole list goes through elements() instead.
  int size() const;
  JsonItem at(int index) const;
  // Empty for anything but an array or an object.
  Range elements() const;
  // The member name of an object member, else "".
  std::string name() const;

  // The item's own value: 0, 0.0 and "" when it is of another kind.
  int asInt() const;
  double asDouble() const;
  std::string asString() const;

 private:
  const cJSON* item_ = nullptr;
};

// A parsed document; owns the tree its items point into.
class JsonDoc {
 public:
  // Null when the text holds no complete JSON value; text after the first value is ignored.
  static std::unique_ptr<JsonDoc> parse(std::string_view text);
  ~JsonDoc();
  JsonDoc(const JsonDoc&) = delete;
  JsonDoc& operator=(const JsonDoc&) = delete;

  JsonItem root() const { return JsonItem(root_); }

 private:
  explicit JsonDoc(cJSON* root) : root_(root) {}
  cJSON* root_ = nullptr;
};

}  // namespace engine
