// An online game has no deal commitment: the other device may deal, and this one could not reveal its seed.
#include <gtest/gtest.h>

#include "table/OnlineFixture.h"

namespace {

using OnlineCommitment = tabletest::OnlineFixture;

TEST_F(OnlineCommitment, TheServersTableShowsNoneAndItsLastSheetWouldRevealNothing) {
  Game* table = launchOnline("");
  ASSERT_NE(table, nullptr);
  frames(5);
  ASSERT_EQ(g().step, 1);
  EXPECT_EQ(table->getChildByTag(Game::kTagCommitment), nullptr);
  // What the sheet asks before it reveals anything.
  EXPECT_EQ(Game::dealCommitment(), "");
}

}  // namespace
