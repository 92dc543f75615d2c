// The JSON side of the engine protocol: a request line into a DecisionRequest, the rules' choice or the
// first fault found into an answer line, and the read-answer loop.
#include "ServeProtocol.h"

#include <cjson/cJSON.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>

#include "ServeLineReader.h"
#include "game/rules/DecisionRequest.h"
#include "game/rules/Transcript.h"

namespace {

using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// A fault in the request, thrown from deep inside the field readers and caught once per line, so every
// reader stays one straight line of checks.
struct FieldFault {
  RequestError error;
};

[[noreturn]] void fail(const std::string& field, const std::string& message) { throw FieldFault{{field, message}}; }

std::string indexed(const std::string& name, int i) { return name + "[" + std::to_string(i) + "]"; }

// The cards' names as the transcript prints them ("10H", "QS"), by order id: one spelling for both.
const std::array<std::string, kDeckSize>& cardNames() {
  static const std::array<std::string, kDeckSize> kNames = [] {
    std::array<std::string, kDeckSize> n;
    for (int id = 0; id < kDeckSize; ++id)
      Transcript::appendCard(n[id], CardState{nullptr, CardSuits(suitOfOrderId(id)), CardValues(valueOfOrderId(id))});
    return n;
  }();
  return kNames;
}

// A suit's letter: the last letter of its cards' names.
char suitLetter(int suit) { return cardNames()[cardOrderId(suit, kLowestValue)].back(); }

// A double holds every integer up to 2^53 exactly, so the range check is also the conversion's.
int64_t readInteger(const cJSON* item, const std::string& field, double limit) {
  if (!cJSON_IsNumber(item) || !std::isfinite(item->valuedouble) ||
      item->valuedouble != std::floor(item->valuedouble) || std::fabs(item->valuedouble) > limit)
    fail(field, "not an integer");
  return static_cast<int64_t>(item->valuedouble);
}

int readInt(const cJSON* item, const std::string& field) { return static_cast<int>(readInteger(item, field, 1e9)); }

// Card names are taken in either case, with T for ten as some programs write it.
int readCard(const cJSON* item, const std::string& field) {
  if (!cJSON_IsString(item) || item->valuestring == nullptr) fail(field, "not a card name such as \"10H\" or \"QS\"");
  std::string name;
  for (const char* c = item->valuestring; *c != '\0' && name.size() < 4; ++c)
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  if (name.size() == 2 && name[0] == 'T') name = "10" + name.substr(1);
  const auto& names = cardNames();
  for (int id = 0; id < kDeckSize; ++id)
    if (names[id] == name) return id;
  fail(field, "not a card name such as \"10H\" or \"QS\"");
}

const cJSON* readArray(const cJSON* item, const std::string& field, int maxSize) {
  if (!cJSON_IsArray(item)) fail(field, "not an array");
  if (cJSON_GetArraySize(item) > maxSize) fail(field, "more than " + std::to_string(maxSize) + " entries");
  return item;
}

std::vector<int> readCards(const cJSON* item, const std::string& field) {
  // More names than a deck has cards can only repeat one; the limit keeps a huge array from being walked twice.
  readArray(item, field, kDeckSize);
  std::vector<int> cards;
  int i = 0;
  for (const cJSON* c = item->child; c != nullptr; c = c->next, ++i) cards.push_back(readCard(c, indexed(field, i)));
  return cards;
}

// A set of suits as letters ("SHD", "" for none); null for unknown.
std::optional<unsigned> readSuits(const cJSON* item, const std::string& field) {
  if (cJSON_IsNull(item)) return std::nullopt;
  if (!cJSON_IsString(item) || item->valuestring == nullptr)
    fail(field, "not a string of suit letters such as \"SHD\"");
  unsigned bits = 0;
  for (const char* c = item->valuestring; *c != '\0'; ++c) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    int suit = SUIT_SPADES;
    while (suit <= SUIT_HEARTS && suitLetter(suit) != letter) ++suit;
    if (suit > SUIT_HEARTS) fail(field, "not a string of suit letters such as \"SHD\"");
    if ((bits & (1u << suit)) != 0) fail(field, std::string("suit ") + letter + " twice");
    bits |= 1u << suit;
  }
  return bits;
}

std::array<int, kSeats> readBySeat(const cJSON* item, const std::string& field, bool nullAllowed) {
  readArray(item, field, kSeats);
  if (cJSON_GetArraySize(item) != kSeats) fail(field, "not one entry for each of the 4 seats");
  std::array<int, kSeats> values{};
  int p = 0;
  for (const cJSON* v = item->child; v != nullptr; v = v->next, ++p)
    values[p] = nullAllowed && cJSON_IsNull(v) ? -1 : readInt(v, indexed(field, p));
  return values;
}

// The two sides' values: seats 0 and 2 first, then seats 1 and 3.
std::array<int, 2> readBySide(const cJSON* item, const std::string& field) {
  readArray(item, field, 2);
  if (cJSON_GetArraySize(item) != 2) fail(field, "not one entry for each of the 2 sides");
  return {readInt(item->child, indexed(field, 0)), readInt(item->child->next, indexed(field, 1))};
}

TrickPlay readTrick(const cJSON* item, const std::string& field) {
  if (!cJSON_IsObject(item)) fail(field, "not an object with a leader and cards");
  TrickPlay trick;
  bool hasLeader = false, hasCards = false;
  for (const cJSON* f = item->child; f != nullptr; f = f->next) {
    const std::string key = f->string != nullptr ? f->string : "";
    if ((key == "leader" && hasLeader) || (key == "cards" && hasCards)) fail(field + "." + key, "given twice");
    if (key == "leader") {
      trick.leader = readInt(f, field + ".leader");
      hasLeader = true;
    } else if (key == "cards") {
      trick.cards = readCards(f, field + ".cards");
      hasCards = true;
    } else {
      fail(field + "." + key, "unknown field");
    }
  }
  if (!hasLeader) fail(field + ".leader", "missing");
  if (!hasCards) fail(field + ".cards", "missing");
  return trick;
}

// The request's fields; every one is read once and an unknown one is a fault, so a misspelt field cannot
// silently leave its default in place.
DecisionRequest readRequest(const cJSON* root) {
  DecisionRequest r;
  bool hasSeat = false, hasDecision = false, hasHand = false, hasOpener = false, hasBids = false, hasDifficulty = false;
  std::set<std::string> seen;
  for (const cJSON* f = root->child; f != nullptr; f = f->next) {
    const std::string key = f->string != nullptr ? f->string : "";
    // Readers disagree on which of two equal keys counts; here neither does.
    if (!seen.insert(key).second) fail(key, "given twice");
    if (key == "id") {
      if (!cJSON_IsNumber(f) && !cJSON_IsString(f)) fail("id", "not a number or a string");
    } else if (key == "seat") {
      r.seat = readInt(f, key);
      // Named at once: without a real seat nothing else in the request can be judged.
      if (auto e = DecisionRequest::checkSeat(key, r.seat)) throw FieldFault{*e};
      hasSeat = true;
    } else if (key == "decision") {
      const std::string kind = cJSON_IsString(f) && f->valuestring != nullptr ? f->valuestring : "";
      if (kind != "bid" && kind != "card") fail(key, "not \"bid\" or \"card\"");
      r.decision = kind == "bid" ? DecisionKind::Bid : DecisionKind::Card;
      hasDecision = true;
    } else if (key == "difficulty") {
      r.difficulty = readInt(f, key);
      hasDifficulty = true;
    } else if (key == "opener") {
      r.opener = readInt(f, key);
      hasOpener = true;
    } else if (key == "round") {
      if (!cJSON_IsNull(f)) r.round = readInt(f, key);
    } else if (key == "scores") {
      r.scores = readBySide(f, key);
    } else if (key == "bags") {
      if (!cJSON_IsNull(f)) r.bags = readBySide(f, key);
    } else if (key == "seed") {
      r.seed = readInteger(f, key, 0x1p53);
    } else if (key == "hand") {
      r.hand = readCards(f, key);
      hasHand = true;
    } else if (key == "suits") {
      readArray(f, key, kSeats);
      if (cJSON_GetArraySize(f) != kSeats) fail(key, "not one entry for each of the 4 seats");
      int p = 0;
      for (const cJSON* s = f->child; s != nullptr; s = s->next, ++p) r.suits[p] = readSuits(s, indexed(key, p));
    } else if (key == "played") {
      readArray(f, key, kHandSize);
      int t = 0;
      for (const cJSON* trick = f->child; trick != nullptr; trick = trick->next, ++t)
        r.played.push_back(readTrick(trick, indexed(key, t)));
    } else if (key == "trick") {
      if (!cJSON_IsNull(f)) r.trick = readTrick(f, key);
    } else if (key == "bids") {
      r.bids = readBySeat(f, key, true);
      hasBids = true;
    } else if (key == "taken") {
      if (!cJSON_IsNull(f)) r.taken = readBySeat(f, key, false);
    } else if (key == "spades_broken") {
      if (!cJSON_IsBool(f)) fail(key, "not true or false");
      r.spadesBroken = cJSON_IsTrue(f) != 0;
    } else {
      fail(key, "unknown field");
    }
  }
  if (!hasSeat) fail("seat", "missing");
  if (!hasDecision) fail("decision", "missing");
  if (!hasDifficulty) fail("difficulty", "missing");
  if (!hasOpener) fail("opener", "missing");
  if (!hasHand) fail("hand", "missing");
  if (!hasBids) fail("bids", "missing");
  return r;
}

std::string print(const cJSON* object) {
  std::unique_ptr<char, decltype(&cJSON_free)> text(cJSON_PrintUnformatted(object), &cJSON_free);
  return text ? std::string(text.get()) : std::string("{\"error\":\"answer: out of memory\"}");
}

// An answer object with the request's id first, when it had one.
Json answerObject(const cJSON* id) {
  Json out(cJSON_CreateObject(), &cJSON_Delete);
  if (id != nullptr) cJSON_AddItemToObject(out.get(), "id", cJSON_Duplicate(id, false));
  return out;
}

std::string errorAnswer(const cJSON* id, const std::string& message) {
  Json out = answerObject(id);
  cJSON_AddStringToObject(out.get(), "error", message.c_str());
  return print(out.get());
}

bool isBlank(std::string_view line) {
  for (char c : line)
    if (c != ' ' && c != '\t' && c != '\r') return false;
  return true;
}

}  // namespace

std::string ServeProtocol::answer(std::string_view line) {
  if (isBlank(line)) return {};
  const char* end = nullptr;
  Json root(cJSON_ParseWithLengthOpts(line.data(), line.size(), &end, false), &cJSON_Delete);
  if (!root) {
    const char* at = cJSON_GetErrorPtr();
    const long offset = at != nullptr && at >= line.data() && at <= line.data() + line.size() ? at - line.data() : 0;
    return errorAnswer(nullptr, "request: not JSON (at byte " + std::to_string(offset) + ")");
  }
  if (end != nullptr && !isBlank(line.substr(static_cast<size_t>(end - line.data()))))
    return errorAnswer(nullptr,
                       "request: more after the JSON value (at byte " + std::to_string(end - line.data()) + ")");
  if (!cJSON_IsObject(root.get())) return errorAnswer(nullptr, "request: not a JSON object");

  const cJSON* idItem = cJSON_GetObjectItemCaseSensitive(root.get(), "id");
  const cJSON* id = cJSON_IsNumber(idItem) || cJSON_IsString(idItem) ? idItem : nullptr;
  DecisionRequest request;
  try {
    request = readRequest(root.get());
  } catch (const FieldFault& f) {
    return errorAnswer(id, f.error.text());
  }
  DecisionAnswer decision;
  if (auto e = request.decide(decision)) return errorAnswer(id, e->text());

  Json out = answerObject(id);
  if (request.decision == DecisionKind::Bid)
    cJSON_AddNumberToObject(out.get(), "bid", decision.bid);
  else
    cJSON_AddStringToObject(out.get(), "card", cardNames()[decision.card].c_str());
  cJSON_AddStringToObject(out.get(), "reason", reasonKey(decision.reason));
  cJSON_AddStringToObject(out.get(), "sentence", reasonSentence(decision.reason));
  // In hundredths: the mean of a few dozen sampled rounds says no more.
  if (decision.expectedScore)
    cJSON_AddNumberToObject(out.get(), "expected_score", std::round(*decision.expectedScore * 100) / 100);
  return print(out.get());
}

std::string ServeProtocol::lineTooLong() {
  return errorAnswer(nullptr, "request: longer than " + std::to_string(kMaxLineBytes) + " bytes");
}

int ServeProtocol::run(int inputFd, std::FILE* out) {
  ServeLineReader reader(inputFd, kMaxLineBytes);
  std::string line;
  for (;;) {
    const ServeLineReader::Status status = reader.next(line);
    if (status == ServeLineReader::Status::End) return 0;
    const std::string reply = status == ServeLineReader::Status::TooLong ? lineTooLong() : answer(line);
    if (reply.empty()) continue;
    std::fwrite(reply.data(), 1, reply.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
  }
}
