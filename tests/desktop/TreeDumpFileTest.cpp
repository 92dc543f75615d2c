// The tree dump file: what it holds, when it is rewritten, and that a reader never sees half a document.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DumpReading.h"
#include "TempFolder.h"
#include "desktop/TreeDumpFile.h"
#include "engine/Label.h"
#include "storage/AtomicFile.h"
#include "support/desktop/StageFixture.h"

namespace {

// Puts one label in a real scene, lets TreeDumpFile write the tree and reads the file back through
// the same parser the program tests use. The tests follow the frame number stored in the file and
// the write count, which together tell a fresh write from a file left alone. The fixture has
// already run one frame when a test starts, so the first dump says frame 1.
constexpr int kLabelTag = 42;

class TreeDumpFileTest : public desktoptest::StageFixture {
 protected:
  // The base class goes first because it prepares the scene the label is added to. A failed ASSERT
  // here keeps the test body from running with a null label.
  void SetUp() override {
    StageFixture::SetUp();
    ASSERT_FALSE(folder_.path().empty());
    label_ = engine::Label::createFromFontFile("Hello", "fonts/FreeSansBold.otf", 40);
    ASSERT_NE(label_, nullptr);
    label_->setPosition(200, 100);
    scene_->addChild(label_, 0, kLabelTag);
  }
  desktoptest::TreeDump read() const { return desktoptest::parseTreeDump(desktoptest::readText(path_)); }

  // Declared before path_, which is built from it; the folder and the dump are removed when the
  // test object goes.
  const desktoptest::TempFolder folder_{"desktop-dump"};
  const std::string path_ = folder_ / "tree.json";
  engine::Label* label_ = nullptr;
};

TEST_F(TreeDumpFileTest, HoldsTheSizesAndEveryNodeWithTagBoxAndText) {
  desktop::TreeDumpFile dump(path_);
  ASSERT_TRUE(dump.afterFrame());
  const desktoptest::TreeDump read = this->read();
  ASSERT_NE(read.doc, nullptr) << "not JSON: " << desktoptest::readText(path_);
  EXPECT_EQ(read.frame, 1);
  EXPECT_EQ(read.frameSize, engine::Size(1920, 1080));
  // 1024 x 768 fixed height on a 16:9 frame is 1365.33 units wide.
  EXPECT_NEAR(read.designSize.width, 1920.0f * kDesignHeight / 1080.0f, 1e-3f);
  EXPECT_EQ(read.designSize.height, kDesignHeight);
  ASSERT_EQ(read.nodes.size(), 2u);
  EXPECT_EQ(read.nodes[0].className, "engine::Scene");
  const desktoptest::DumpedNode* label = desktoptest::findTag(read, kLabelTag);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Hello");
  // The label hangs directly in the scene, so its box in the parent can be compared with the world
  // box in the dump.
  const engine::Rect box = label_->getBoundingBox();
  EXPECT_NEAR(label->worldBox.getMinX(), box.getMinX(), 1e-3f);
  EXPECT_NEAR(label->worldBox.getMinY(), box.getMinY(), 1e-3f);
  EXPECT_NEAR(label->worldBox.size.width, box.size.width, 1e-3f);
  EXPECT_GT(label->worldBox.size.width, 0.0f);
}

// The frame number alone does not count as a change: after frame 2 the file still says 1. The new
// text is written at frame 3, the new frame size without another frame, and writeNow() at frame 4
// although the tree is the same.
TEST_F(TreeDumpFileTest, RewrittenOnlyWhenTheTreeOrTheSizesChange) {
  desktop::TreeDumpFile dump(path_);
  ASSERT_TRUE(dump.afterFrame());
  host_.runFrame();
  ASSERT_TRUE(dump.afterFrame());
  EXPECT_EQ(dump.getWriteCount(), 1u);
  EXPECT_EQ(read().frame, 1) << "an unchanged tree keeps the file as it was";

  label_->setString("Goodbye");
  host_.runFrame();
  ASSERT_TRUE(dump.afterFrame());
  EXPECT_EQ(dump.getWriteCount(), 2u);
  EXPECT_EQ(read().frame, 3);
  EXPECT_EQ(desktoptest::findTag(read(), kLabelTag)->text, "Goodbye");

  director()->getView()->setFrameSize(1080, 1920);
  ASSERT_TRUE(dump.afterFrame());
  EXPECT_EQ(dump.getWriteCount(), 3u) << "a new frame size alone changes the document";
  EXPECT_EQ(read().frameSize, engine::Size(1080, 1920));

  host_.runFrame();
  ASSERT_TRUE(dump.writeNow());
  EXPECT_EQ(dump.getWriteCount(), 4u) << "the run's end writes whatever the file holds";
  EXPECT_EQ(read().frame, 4);
  EXPECT_FALSE(std::filesystem::exists(AtomicFile::temporaryPathFor(path_)));
}

// The subfolder does not exist, so the write fails. The second call sees an unchanged tree and
// must still try again, since a failed write may not be remembered as done.
TEST_F(TreeDumpFileTest, AFileThatCannotBeWrittenIsReportedEachTime) {
  desktop::TreeDumpFile dump(folder_ / "missing/tree.json");
  EXPECT_FALSE(dump.afterFrame());
  EXPECT_FALSE(dump.afterFrame()) << "not taken as written";
  EXPECT_FALSE(dump.writeNow());
  EXPECT_EQ(dump.getWriteCount(), 0u);
}

}  // namespace
