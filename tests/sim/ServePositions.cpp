// Writing test requests, and reading a self-play transcript back into seat views.
#include "ServePositions.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace {

// The index is the seat number, and the order is the order of play: the seat after p is (p + 1) %
// 4.
const char* const kSeatNames[4] = {"left", "top", "right", "bottom"};

// Gives -1 for an unknown name, which reasonsOf uses to skip an entry.
int seatNumber(const std::string& name) {
  for (int p = 0; p < 4; ++p)
    if (name == kSeatNames[p]) return p;
  return -1;
}

// Nothing is escaped, so card names must not contain quotes or backslashes. An empty list becomes
// [].
void appendCards(std::string& out, const std::vector<std::string>& cards) {
  out += '[';
  for (size_t i = 0; i < cards.size(); ++i) out += (i > 0 ? ",\"" : "\"") + cards[i] + "\"";
  out += ']';
}

void appendTrick(std::string& out, const ServeTrick& t) {
  out += "{\"leader\":" + std::to_string(t.leader) + ",\"cards\":";
  appendCards(out, t.cards);
  out += '}';
}

// Serves the arrays of four seats and of two sides. Only bids ask for null: {-1, -1, -1, 2}
// becomes [null,null,null,2], while a score of -1 stays a number. A bid of -2 is written as it is.
template <size_t N>
void appendNumbers(std::string& out, const std::array<int, N>& values, bool minusOneIsNull) {
  out += '[';
  for (size_t p = 0; p < N; ++p) {
    if (p > 0) out += ',';
    out += minusOneIsNull && values[p] == -1 ? "null" : std::to_string(values[p]);
  }
  out += ']';
}

// The suit is the last character, which also holds for 10C. The name must not be empty.
char suitOf(const std::string& card) { return card.back(); }

// Names each suit present once, in the order SCDH: 2D, KS, 9D gives "SD". No cards give an empty
// string.
std::string suitsOf(const std::vector<std::string>& cards) {
  std::string out;
  for (char suit : std::string("SCDH"))
    if (std::any_of(cards.begin(), cards.end(), [&](const std::string& c) { return suitOf(c) == suit; })) out += suit;
  return out;
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// "key=value" fields of a transcript line.
std::map<std::string, std::string> fields(const std::vector<std::string>& w) {
  std::map<std::string, std::string> out;
  for (const std::string& x : w)
    if (const size_t eq = x.find('='); eq != std::string::npos) out[x.substr(0, eq)] = x.substr(eq + 1);
  return out;
}

// The reason keys of a why= field ("why=left:forced,top:cheapest-winner"), by seat.
std::array<std::string, 4> reasonsOf(const std::map<std::string, std::string>& f) {
  std::array<std::string, 4> out;
  const auto it = f.find("why");
  if (it == f.end()) return out;
  std::istringstream in(it->second);
  for (std::string item; std::getline(in, item, ',');)
    if (const size_t colon = item.find(':'); colon != std::string::npos) {
      const int seat = seatNumber(item.substr(0, colon));
      if (seat >= 0) out[seat] = item.substr(colon + 1);
    }
  return out;
}

// Follows the transcript line by line and appends one ServeDecision for each bid and card, showing
// only what was known before it. The calls must come in transcript order: startRound empties the
// hands, hand fills them, bids needs the opener and the hands, and trick needs the bids. Optional
// fields are sent or left out by the remainder of the id, so the requests cover many combinations.
class RoundReader {
 public:
  RoundReader(std::vector<ServeDecision>& out, int difficulty) : out_(out), difficulty_(difficulty) {}

  void startGame(long long seed) {
    seed_ = seed;
    scores_ = {0, 0};
  }

  // A result line: the side's total after the round, which the next round starts from.
  void result(bool we, int after) { scores_[we ? 1 : 0] = after; }

  void startRound(int round, int opener) {
    round_ = round;
    opener_ = opener;
    hands_ = {};
    played_.clear();
    taken_ = {0, 0, 0, 0};
    spadesBroken_ = false;
  }

  void hand(int seat, std::vector<std::string> cards) { hands_[seat] = std::move(cards); }

  // The bids line: the seats bid one after another from the opener.
  void bids(const std::array<int, 4>& bids, const std::array<std::string, 4>& reasons) {
    bids_ = bids;
    // Fills up as the seats bid: with opener 3, seat 3 sees four times -1 and seat 0 sees only
    // bids[3].
    std::array<int, 4> known{-1, -1, -1, -1};
    for (int k = 0; k < 4; ++k) {
      const int seat = (opener_ + k) % 4;
      ServePosition p = base(seat, "bid");
      p.bids = known;
      if (p.id % 2 == 0)
        for (int q = 0; q < 4; ++q) p.suits[q] = suitsOf(hands_[q]);
      out_.push_back({p, std::to_string(bids[seat]), reasons[seat]});
      known[seat] = bids[seat];
    }
  }

  // A trick line: each card in turn as the seat saw the table before playing it.
  void trick(int leader, const std::array<std::string, 4>& bySeat, int winner,
             const std::array<std::string, 4>& reasons) {
    ServeTrick current{leader, {}};
    for (int k = 0; k < 4; ++k) {
      const int seat = (leader + k) % 4;
      ServePosition p = base(seat, "card");
      p.bids = bids_;
      p.played = played_;
      // A leader has no cards before it; where the id is a multiple of 3 the trick is left out,
      // otherwise it is sent with an empty card list.
      if (k > 0 || p.id % 3 != 0) p.trick = current;
      for (int q = 0; q < 4; ++q) {
        // hands_ loses this trick's cards only after the loop, so cards already on the table are
        // taken out here for the seats that played them.
        std::vector<std::string> left = hands_[q];
        for (size_t j = 0; j < current.cards.size(); ++j)
          if ((leader + static_cast<int>(j)) % 4 == q) std::erase(left, current.cards[j]);
        // The deciding seat's own suits follow from its hand, so they are sent only now and then.
        if (q != seat || p.id % 5 == 0) p.suits[q] = suitsOf(left);
      }
      if (p.id % 2 == 1) p.taken = taken_;
      if (p.id % 4 == 1) p.spadesBroken = spadesBroken_;
      // Must come before the two updates below, or the position would already show the card it
      // asks for.
      out_.push_back({p, bySeat[seat], reasons[seat]});
      current.cards.push_back(bySeat[seat]);
      spadesBroken_ = spadesBroken_ || suitOf(bySeat[seat]) == 'S';
    }
    // Waiting until the trick is complete works because each seat plays once in it, so base still
    // finds the card in the hand.
    for (int q = 0; q < 4; ++q) std::erase(hands_[q], bySeat[q]);
    played_.push_back(current);
    taken_[winner] += 1;
  }

 private:
  ServePosition base(int seat, const char* decision) {
    ServePosition p;
    // The id is the index the decision gets in the output, so base must be called anew after each
    // push_back.
    p.id = static_cast<int>(out_.size());
    p.seat = seat;
    p.decision = decision;
    p.difficulty = difficulty_;
    p.opener = opener_;
    p.hand = hands_[seat];
    // Every other hand is sent backwards, so an answer that depends on the order of the cards
    // shows up.
    if (p.id % 2 == 1) std::reverse(p.hand.begin(), p.hand.end());
    // The expert mixes all three into its generator; the fixed rules read none of them.
    const bool expert = difficulty_ == 3;
    if (expert || p.id % 3 == 0) p.round = round_;
    if (expert || p.id % 7 == 0) p.scores = scores_;
    if (expert || p.id % 5 == 0) p.seed = seed_;
    // Bags are sent only with scores. The added 10 is for negative totals, as % keeps the sign:
    // -13 % 10 is -3, plus 10 is 7.
    if (p.scores && p.id % 2 == 0)
      p.bags = std::array<int, 2>{(scores_[0] % 10 + 10) % 10, (scores_[1] % 10 + 10) % 10};
    return p;
  }

  // The caller's vector, which must outlive the reader.
  std::vector<ServeDecision>& out_;
  int difficulty_;
  long long seed_ = 0;
  std::array<int, 2> scores_{};
  int round_ = 0;
  int opener_ = 0;
  std::array<std::vector<std::string>, 4> hands_;
  std::array<int, 4> bids_{};
  std::array<int, 4> taken_{};
  std::vector<ServeTrick> played_;
  bool spadesBroken_ = false;
};

}  // namespace

// Writes the position without checking it, so tests can send impossible ones. Unset optional
// fields are left out, and no newline is added.
std::string ServePosition::json() const {
  std::string out = "{\"id\":" + std::to_string(id) + ",\"seat\":" + std::to_string(seat) + ",\"decision\":\"" +
                    decision + "\",\"difficulty\":" + std::to_string(difficulty) +
                    ",\"opener\":" + std::to_string(opener) + ",\"hand\":";
  appendCards(out, hand);
  // Sent as soon as one seat's suits are known, with null for the others.
  if (std::any_of(suits.begin(), suits.end(), [](const auto& s) { return s.has_value(); })) {
    out += ",\"suits\":[";
    for (int q = 0; q < 4; ++q) out += (q > 0 ? "," : "") + (suits[q] ? "\"" + *suits[q] + "\"" : std::string("null"));
    out += ']';
  }
  if (!played.empty()) {
    out += ",\"played\":[";
    for (size_t t = 0; t < played.size(); ++t) {
      if (t > 0) out += ',';
      appendTrick(out, played[t]);
    }
    out += ']';
  }
  if (trick) {
    out += ",\"trick\":";
    appendTrick(out, *trick);
  }
  out += ",\"bids\":";
  appendNumbers(out, bids, true);
  if (taken) {
    out += ",\"taken\":";
    appendNumbers(out, *taken, false);
  }
  // False is a claim of its own and is written; only an unset value is left out.
  if (spadesBroken) out += std::string(",\"spades_broken\":") + (*spadesBroken ? "true" : "false");
  if (round) out += ",\"round\":" + std::to_string(*round);
  if (scores) {
    out += ",\"scores\":";
    appendNumbers(out, *scores, false);
  }
  if (bags) {
    out += ",\"bags\":";
    appendNumbers(out, *bags, false);
  }
  if (seed) out += ",\"seed\":" + std::to_string(*seed);
  return out + "}";
}

// Lines of other kinds are skipped, but a missing key or a bad number in a known line throws from
// at, stoi or stoll.
std::vector<ServeDecision> decisionsOfTranscript(const std::string& transcript, int difficulty) {
  std::vector<ServeDecision> out;
  RoundReader round(out, difficulty);
  std::istringstream in(transcript);
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> w = words(line);
    if (w.empty()) continue;
    const auto f = fields(w);
    if (w[0] == "game") {
      round.startGame(std::stoll(f.at("seed")));
    } else if (w[0] == "result" && w.size() >= 2) {
      round.result(w[1] == "we", std::stoi(f.at("after")));
    } else if (w[0] == "round" && w.size() >= 2) {
      round.startRound(std::stoi(w[1]), seatNumber(f.at("opener")));
    } else if (w[0] == "hand" && w.size() >= 2) {
      round.hand(seatNumber(w[1]), std::vector<std::string>(w.begin() + 2, w.end()));
    } else if (w[0] == "bids") {
      std::array<int, 4> bids{};
      for (int p = 0; p < 4; ++p) bids[p] = std::stoi(f.at(kSeatNames[p]));
      round.bids(bids, reasonsOf(f));
    } else if (w[0] == "trick") {
      // Cards are stored by seat, not in order of play; RoundReader::trick works out the order
      // from the leader.
      std::array<std::string, 4> bySeat;
      for (int p = 0; p < 4; ++p) bySeat[p] = f.at(kSeatNames[p]);
      round.trick(seatNumber(f.at("leader")), bySeat, seatNumber(f.at("winner")), reasonsOf(f));
    }
  }
  return out;
}
