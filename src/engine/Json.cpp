/*
 * Parses JSON text with cJSON and reads it through small views. JsonDoc::parse builds the tree and
 * the document deletes it, while a JsonItem or Iterator holds just a pointer into it, so neither
 * may be used after the document is gone. Look-ups check the kind of node, then walk its
 * child/next list; a miss gives a null item that accepts further look-ups, so calls can be chained
 * without a check between them.
 */
#include "engine/Json.h"

#include <cjson/cJSON.h>

#include <climits>
#include <cmath>

namespace engine {

namespace {

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameNameIgnoringCase(const char* member, std::string_view name) {
  if (member == nullptr) return false;
  size_t i = 0;
  for (; i < name.size(); ++i) {
    if (member[i] == '\0' || asciiLower(member[i]) != asciiLower(name[i])) return false;
  }
  // Both names must end together: "ab" matches the start of member "abc", but 'c' is still left
  // here, so it is rejected.
  return member[i] == '\0';
}

// valuedouble rather than valueint: cJSON fills valueint for true as well, and computing the
// saturation ourselves keeps it independent of how cJSON rounds.
int numberToInt(const cJSON* number) {
  const double value = number->valuedouble;
  // NaN fails both comparisons below and would reach the cast, which is undefined for it. The
  // range checks protect the cast too: 3e9 gives INT_MAX, while -2.7 passes them and becomes -2.
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);  // conversion truncates toward zero
}

}  // namespace

// The cJSON tests answer false for a null pointer, so a true result also means item_ can be
// dereferenced.
bool JsonItem::isObject() const { return cJSON_IsObject(item_); }
bool JsonItem::isArray() const { return cJSON_IsArray(item_); }
bool JsonItem::isString() const { return cJSON_IsString(item_) && item_->valuestring != nullptr; }
bool JsonItem::isNumber() const { return cJSON_IsNumber(item_); }

JsonItem JsonItem::get(std::string_view name) const {
  if (!isObject()) return JsonItem();
  for (const cJSON* child = item_->child; child != nullptr; child = child->next) {
    if (sameNameIgnoringCase(child->string, name)) return JsonItem(child);
  }
  return JsonItem();
}

int JsonItem::getInt(std::string_view name, int def) const {
  const JsonItem member = get(name);
  if (member.isNull()) return def;
  return member.asInt();
}

double JsonItem::getFloat(std::string_view name, double def) const {
  const JsonItem member = get(name);
  if (member.isNull()) return def;
  return member.asDouble();
}

std::string JsonItem::getString(std::string_view name, const std::string& def) const {
  const JsonItem member = get(name);
  if (!member.isString()) return def;
  return member.item_->valuestring;
}

int JsonItem::size() const {
  if (!isArray() && !isObject()) return 0;
  return cJSON_GetArraySize(item_);
}

JsonItem JsonItem::at(int index) const {
  if (index < 0 || (!isArray() && !isObject())) return JsonItem();
  const cJSON* child = item_->child;
  // An index past the end runs child to null, which becomes the null item without a separate size
  // check.
  for (int i = 0; child != nullptr && i < index; ++i) child = child->next;
  return JsonItem(child);
}

JsonItem::Range JsonItem::elements() const {
  if (!isArray() && !isObject()) return Range(nullptr);
  return Range(item_->child);
}

JsonItem::Iterator& JsonItem::Iterator::operator++() {
  if (item_ != nullptr) item_ = item_->next;
  return *this;
}

JsonItem::Iterator JsonItem::Iterator::operator++(int) {
  Iterator before = *this;
  ++*this;
  return before;
}

std::string JsonItem::name() const {
  if (item_ == nullptr || item_->string == nullptr) return {};
  return item_->string;
}

int JsonItem::asInt() const { return isNumber() ? numberToInt(item_) : 0; }

double JsonItem::asDouble() const { return isNumber() ? item_->valuedouble : 0.0; }

std::string JsonItem::asString() const { return isString() ? std::string(item_->valuestring) : std::string(); }

std::unique_ptr<JsonDoc> JsonDoc::parse(std::string_view text) {
  if (text.empty()) return nullptr;
  // The length is passed because a string_view need not end in a zero byte.
  cJSON* root = cJSON_ParseWithLengthOpts(text.data(), text.size(), nullptr, 0);
  if (root == nullptr) return nullptr;
  return std::unique_ptr<JsonDoc>(new JsonDoc(root));
}

JsonDoc::~JsonDoc() { cJSON_Delete(root_); }

}  // namespace engine
