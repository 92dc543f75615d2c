// Arbitrary request lines through the engine protocol. Whatever arrives, the answer is one line holding one
// JSON object: an error text, a bid of 0 to 13, or a card of the request's own hand that follows suit when
// the hand can. A card from nowhere would mean the request check let an impossible position reach the rules.
// An expected score comes with the expert's search and with nothing else.
#include <cjson/cJSON.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ServeProtocol.h"
#include "game/rules/ExpertPlayer.h"

namespace {

// A card name as the protocol reads it: either case, T for ten.
std::string normalCard(const char* name) {
  std::string out;
  for (const char* c = name; *c != '\0'; ++c) out += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  if (out.size() == 2 && out[0] == 'T') out = "10" + out.substr(1);
  return out;
}

void checkCard(const std::string_view line, const std::string& card) {
  cJSON* request = cJSON_ParseWithLengthOpts(line.data(), line.size(), nullptr, false);
  if (request == nullptr) abort();
  bool inHand = false, holdsLed = false;
  char led = 0;
  const cJSON* trick = cJSON_GetObjectItemCaseSensitive(request, "trick");
  const cJSON* down = cJSON_GetObjectItemCaseSensitive(trick, "cards");
  if (cJSON_GetArraySize(down) > 0) led = normalCard(cJSON_GetArrayItem(down, 0)->valuestring).back();
  const cJSON* hand = cJSON_GetObjectItemCaseSensitive(request, "hand");
  for (const cJSON* c = hand != nullptr ? hand->child : nullptr; c != nullptr; c = c->next) {
    const std::string name = normalCard(c->valuestring);
    inHand = inHand || name == card;
    holdsLed = holdsLed || name.back() == led;
  }
  cJSON_Delete(request);
  if (!inHand || (holdsLed && card.back() != led)) abort();
}

}  // namespace

// The expert searches a few deals only: what is checked is the answer's shape, not its strength, and the
// exact solver still takes the last tricks as it does at the default budget.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  expert::setBudget(expert::Budget{2, 3, expert::Budget{}.exactCards});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  // The server hands over lines without their newline.
  if (line.find('\n') != std::string_view::npos) return 0;
  const std::string answer = ServeProtocol::answer(line);
  if (answer.empty()) return 0;
  if (answer.find('\n') != std::string::npos) abort();
  cJSON* doc = cJSON_Parse(answer.c_str());
  if (!cJSON_IsObject(doc)) abort();
  const cJSON* error = cJSON_GetObjectItemCaseSensitive(doc, "error");
  const cJSON* bid = cJSON_GetObjectItemCaseSensitive(doc, "bid");
  const cJSON* card = cJSON_GetObjectItemCaseSensitive(doc, "card");
  if (cJSON_IsString(error)) {
    if (bid != nullptr || card != nullptr) abort();
  } else if (cJSON_IsNumber(bid)) {
    if (bid->valueint < 0 || bid->valueint > 13 || card != nullptr) abort();
  } else if (cJSON_IsString(card)) {
    checkCard(line, card->valuestring);
  } else {
    abort();
  }
  const cJSON* reason = cJSON_GetObjectItemCaseSensitive(doc, "reason");
  if (!cJSON_IsString(reason) && error == nullptr) abort();
  const std::string key = cJSON_IsString(reason) ? reason->valuestring : "";
  const cJSON* score = cJSON_GetObjectItemCaseSensitive(doc, "expected_score");
  const bool searched = key == "expert-bid" || key == "expert-card";
  if (searched != (score != nullptr)) abort();
  if (score != nullptr && (!cJSON_IsNumber(score) || !std::isfinite(score->valuedouble))) abort();
  cJSON_Delete(doc);
  return 0;
}
