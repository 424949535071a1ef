/*
 * Checks a batch rename driven by a text list, inside a temporary folder. In each line of
 * famousTA, split at semicolons, field 0 is the entry and fields 4 to 9 name pictures; a picture
 * found becomes the entry, an underscore and its field position. Names without a file are
 * collected for missing.txt, written at the end. Short lines and unusable entry names are logged
 * and skipped, while a taken target name stops the run.
 */
#include "images/ImageRenamer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/os/DataFolder.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

namespace vitrina {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class ImageRenamerTest : public ::testing::Test {
 protected:
  // The data folder lies one level below the temporary directory, so a test can put files outside
  // it and see whether they are touched.
  ImageRenamerTest() { renamer.path = (dir / "data").string() + "/"; fs::create_directories(dir / "data"); }
  void Picture(const std::string& name, const std::string& bytes = "jpeg") { testing::WriteFile(dir / "data" / name, bytes); }
  // symlink_status does not follow links, so even a link with no target counts as existing.
  bool Exists(const std::string& name) const { return fs::exists(fs::symlink_status(dir / "data" / name)); }
  std::string Missing() const { return testing::ReadFile(dir / "data" / "missing.txt"); }

  testing::TempDir dir;
  ImageRenamer renamer;
  engine::LogCapture log;
};

TEST_F(ImageRenamerTest, PresentPicturesMoveToTheEntrysNumberedNamesAndTheOthersAreListedAsMissing) {
  Picture("p2.jpg");
  Picture("q6.jpg");
  Picture("missing.txt", "an earlier list\n");
  // p2 is field 5 and becomes A_5, q6 is field 9 and becomes B_9. The second line has spaces
  // around it and a carriage return, which must be trimmed or neither B nor q6 would match.
  renamer.famousTA = "A;x;y;z;p1;p2;p3;p4;p5;p6\n  B;x;y;z;q1;q2;q3;q4;q5;q6 \r\n";
  EXPECT_TRUE(renamer.RenameFiles());
  EXPECT_TRUE(Exists("A_5.jpg"));
  EXPECT_FALSE(Exists("p2.jpg"));
  EXPECT_TRUE(Exists("B_9.jpg"));
  EXPECT_EQ(Missing(), "p1\np3\np4\np5\np6\nq1\nq2\nq3\nq4\nq5\n");
  EXPECT_TRUE(log.lines().empty());
}

// Names that would reach outside the folder name no file: nothing outside moves, and they are
// listed as missing. An entry so named skips its line.
TEST_F(ImageRenamerTest, NamesThatLeaveTheFolderNameNoFile) {
  testing::WriteFile(dir / "outside.jpg", "secret");
  fs::create_directories(dir / "data" / "sub");
  Picture("sub/in.jpg");
  Picture("ok.jpg");
  // The s suffix keeps the text after the embedded null character; a plain literal turned into a
  // string would end there.
  renamer.famousTA = "A;x;y;z;../outside;sub/in;sub\\in;..;a\0b;ok\n"s + "../B;x;y;z;ok;ok;ok;ok;ok;ok";
  EXPECT_TRUE(renamer.RenameFiles());
  EXPECT_TRUE(fs::exists(dir / "outside.jpg"));
  EXPECT_TRUE(Exists("sub/in.jpg"));
  EXPECT_TRUE(Exists("A_9.jpg"));
  EXPECT_EQ(Missing(), "../outside\nsub/in\nsub\\in\n..\na\0b\n"s);
  EXPECT_TRUE(log.Contains("line 2", engine::LogLevel::Error));
  EXPECT_FALSE(fs::exists(dir / "B_4.jpg"));
}

TEST_F(ImageRenamerTest, AMoveOntoAnExistingFileMovesNothingAndEndsTheRunWithoutTheList) {
  Picture("p1.jpg", "new");
  Picture("A_4.jpg", "kept");
  Picture("r1.jpg");
  Picture("missing.txt", "an earlier list\n");
  renamer.famousTA = "A;x;y;z;p1;p2;p3;p4;p5;p6\nC;x;y;z;r1;r2;r3;r4;r5;r6";
  // p1 would become A_4, which exists. Both files keep their bytes, and the earlier missing.txt
  // stays because the list is written only by a run that completes.
  EXPECT_FALSE(renamer.RenameFiles());
  EXPECT_EQ(testing::ReadFile(dir / "data" / "A_4.jpg"), "kept");
  EXPECT_EQ(testing::ReadFile(dir / "data" / "p1.jpg"), "new");
  EXPECT_TRUE(Exists("r1.jpg"));  // the run ended before the next line
  EXPECT_EQ(Missing(), "an earlier list\n");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("p1.jpg"), std::string::npos);
  EXPECT_NE(log.lines()[0].text.find("A_4.jpg"), std::string::npos);
}

TEST_F(ImageRenamerTest, AShortLineIsOneWarningNamingItAndTheOthersStillRun) {
  Picture("p1.jpg");
  // The first line has six fields and is skipped whole, which leaves p1 in place for the second
  // line to rename to B_4.
  renamer.famousTA = "A;x;y;z;p1;p2\nB;x;y;z;p1;p2;p3;p4;p5;p6\n";
  EXPECT_TRUE(renamer.RenameFiles());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("line 1"), std::string::npos);
  EXPECT_TRUE(Exists("B_4.jpg"));
  EXPECT_EQ(Missing(), "p2\np3\np4\np5\np6\n");
}

// The app runs a renamer at start only when the data folder holds the list; it then moves the
// files in its start step and writes missing.txt beside the list.
TEST_F(ImageRenamerTest, TheScreenRunsTheListOfTheDataFolderAtStartOnlyWhenThereIsOne) {
  engine::Runtime runtime;
  runtime.SetService(std::make_shared<os::DataFolder>(dir / "data"));
  Picture("p1.jpg");
  runtime.screen().Load([](engine::Screen& s) { EXPECT_EQ(ImageRenamer::AddIfListed(s), nullptr); });
  EXPECT_TRUE(Exists("p1.jpg"));
  EXPECT_FALSE(Exists("missing.txt"));

  Picture(ImageRenamer::kListFile, "A;x;y;z;p1;p2;p3;p4;p5;p6");
  runtime.screen().Load([](engine::Screen& s) { EXPECT_NE(ImageRenamer::AddIfListed(s), nullptr); });
  // No frame is stepped here: the files have been moved by the time Load returns.
  EXPECT_TRUE(Exists("A_4.jpg"));
  EXPECT_EQ(Missing(), "p2\np3\np4\np5\np6\n");
}

}  // namespace
}  // namespace vitrina
