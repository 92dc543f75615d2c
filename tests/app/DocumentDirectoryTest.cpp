#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/core/AppFixture.h"

namespace {

class DocumentDirectory : public apptest::EngineFixture {};

TEST_F(DocumentDirectory, FullPathIsTheWritableDirectoryAndStaysCached) {
  EXPECT_EQ(GameApp::getDocFullPath("scores.bin"), dataDir_ + "scores.bin");
  EXPECT_EQ(docFullPathCache, dataDir_);
  // Fetched once for the process: a later change of the engine's writable path does not move the documents.
  engine::Files::getInstance()->setWritablePath("/tmp/elsewhere/");
  EXPECT_EQ(GameApp::getDocFullPath("profile.json"), dataDir_ + "profile.json");
}

TEST_F(DocumentDirectory, EmptyWritablePathIsFetchedAgainLater) {
  engine::Files::getInstance()->setWritablePath("");
  EXPECT_EQ(GameApp::getDocFullPath("a"), "a");
  engine::Files::getInstance()->setWritablePath(dataDir_);
  EXPECT_EQ(GameApp::getDocFullPath("a"), dataDir_ + "a");
}

TEST_F(DocumentDirectory, WriteBynaryWritesEveryByteIncludingZeros) {
  const std::string bytes("ab\0cd\xff\n", 7);
  ASSERT_TRUE(GameApp::writeBynary("blob.bin", bytes.data(), static_cast<unsigned>(bytes.size())));
  EXPECT_EQ(apptest::readFile(dataDir_ + "blob.bin"), bytes);
}

TEST_F(DocumentDirectory, WriteBynaryReplacesTheWholeFile) {
  apptest::writeFile(dataDir_ + "doc.bin", "a much longer old content");
  // Shorter each time, down to a single byte and to nothing: no old byte outlives a write.
  for (const std::string& content : {std::string("new"), std::string("x"), std::string()}) {
    SCOPED_TRACE("content \"" + content + "\"");
    ASSERT_TRUE(GameApp::writeBynary("doc.bin", content.empty() ? nullptr : content.data(),
                                     static_cast<unsigned>(content.size())));
    EXPECT_EQ(apptest::readFile(dataDir_ + "doc.bin"), content);
  }
}

// A full disk shows only at close, when the buffered bytes are flushed.
TEST_F(DocumentDirectory, WriteBynaryIsFalseWhenTheDiskIsFull) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "this system has no /dev/full";
  std::filesystem::create_symlink("/dev/full", dataDir_ + "full.bin");
  EXPECT_FALSE(GameApp::writeBynary("full.bin", "x", 1));
}

TEST_F(DocumentDirectory, WriteBynaryIsFalseWhenTheFileCannotBeOpened) {
  EXPECT_FALSE(GameApp::writeBynary("no/such/dir/file.bin", "x", 1));
  docFullPathCache = "/nonexistent-dir-for-test/";
  EXPECT_FALSE(GameApp::writeBynary("file.bin", "x", 1));
}

}  // namespace
