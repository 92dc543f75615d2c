#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/MultiplayerGame.h"
#include "support/ParamName.h"

namespace {

// Entries written "id:place:score"; the order after the operations is read back the same way.
NetworkLeaderList listOf(const std::vector<std::string>& entries) {
  NetworkLeaderList list;
  for (const std::string& entry : entries) {
    const size_t a = entry.find(':');
    const size_t b = entry.find(':', a + 1);
    list.push_back(
        {entry.substr(0, a), "", "", std::stoi(entry.substr(a + 1, b - a - 1)), std::stoi(entry.substr(b + 1))});
  }
  return list;
}

std::vector<std::string> written(const NetworkLeaderList& list) {
  std::vector<std::string> out;
  for (const NetworkLeader& l : list)
    out.push_back(l.id + ":" + std::to_string(l.place) + ":" + std::to_string(l.score));
  return out;
}

struct OrderCase {
  const char* name;
  std::vector<std::string> document;
  std::vector<std::string> ordered;
};

const OrderCase kOrders[] = {
    {"AlreadyConsistent", {"a:1:30", "b:2:20", "c:3:10"}, {"c:3:10", "b:2:20", "a:1:30"}},
    {"PlacesHandedOutByScore", {"a:1:10", "b:2:30", "c:7:20"}, {"a:7:10", "c:2:20", "b:1:30"}},
    // Between equal scores the service's better place stays above, whatever the document order.
    {"TiesKeepTheServicesOrder", {"a:1:20", "b:2:20", "c:3:10"}, {"c:3:10", "b:2:20", "a:1:20"}},
    {"TiesInReverseDocumentOrder", {"b:2:20", "a:1:20", "c:3:10"}, {"c:3:10", "b:2:20", "a:1:20"}},
    // A missing place (-1) sorts below every given one, so it is handed to the highest scores.
    {"MissingPlacesGoToTheHighestScores", {"a:-1:50", "b:4:40", "c:-1:30"}, {"c:4:30", "b:-1:40", "a:-1:50"}},
    {"Empty", {}, {}},
};

class PlacesFollowScores : public testing::TestWithParam<OrderCase> {};

TEST_P(PlacesFollowScores, MatchesTable) {
  NetworkLeaderList list = listOf(GetParam().document);
  list.placesFollowScores();
  EXPECT_EQ(written(list), GetParam().ordered);
}

INSTANTIATE_TEST_SUITE_P(Online, PlacesFollowScores, testing::ValuesIn(kOrders), testsupport::ParamName());

struct GapCase {
  const char* name;
  int count;
  int placeAtCut;  // the place of the entry at count - 11, in score order
  int gap;
  int left;
};

const GapCase kGaps[] = {
    {"ElevenNeverCut", 11, 5, -1, 11},
    {"TwelveCutAtOne", 12, 30, 1, 9},
    {"TwelveMeetingAtElevenKept", 12, 11, -1, 12},
    {"FifteenCutAtFour", 15, 20, 4, 12},
    {"FifteenMeetingAtElevenKept", 15, 11, -1, 15},
};

class CutGapRow : public testing::TestWithParam<GapCase> {};

TEST_P(CutGapRow, MatchesTable) {
  const GapCase& c = GetParam();
  NetworkLeaderList list;
  for (int i = 0; i < c.count; ++i) list.push_back({std::to_string(i), "", "", 100 + i, i});
  const auto cut = static_cast<size_t>(c.count - NetworkLeaderList::kRowsAfterGap);
  if (c.count > NetworkLeaderList::kRowsAfterGap) list[cut].place = c.placeAtCut;
  EXPECT_EQ(list.cutGapRow(), c.gap);
  ASSERT_EQ(list.size(), static_cast<size_t>(c.left));
  if (c.gap >= 0) {
    // The three from the cut on are gone; the entry before the cut and the rest stay in order.
    EXPECT_EQ(list[cut - 1].id, std::to_string(cut - 1));
    EXPECT_EQ(list[cut].id, std::to_string(cut + 3));
  }
}

INSTANTIATE_TEST_SUITE_P(Online, CutGapRow, testing::ValuesIn(kGaps), testsupport::ParamName());

}  // namespace
