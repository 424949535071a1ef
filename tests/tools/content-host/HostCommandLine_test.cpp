/*
 * Checks the host's command line at two levels: parsing argument lists directly, and running the
 * built program as a child process. The parsing tests compare the resulting settings and look for
 * the telling part of each error message. The process tests learn the port from the child once it
 * is up, send it requests, then stop it and check its exit code. Their files live in temporary
 * folders.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "content-host/HostCommandLine.h"
#include "support/FileContents.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace vitrina::contenthost {
namespace {

TEST(HostCommandLineTest, ReadsOptionsAndNamesWhatIsWrong) {
  const HostCommandLine line = HostCommandLine::Parse({"--api-key", "key_abcde", "--api-secret", "s", "--generate",
                                                       "--seed", "9", "--videos-per-category", "3", "--port", "8080",
                                                       "--fault", "/Rubric/List.json=drop", "--quiet"});
  EXPECT_EQ(line.settings.apiKey, "key_abcde");
  EXPECT_TRUE(line.generate);
  EXPECT_EQ(line.seed, 9u);
  EXPECT_EQ(line.videosPerCategory, 3);
  EXPECT_EQ(line.port, 8080);
  // The fault stays as the text that was given; Parse() does not turn it into a fault object.
  EXPECT_EQ(line.faults, std::vector<std::string>{"/Rubric/List.json=drop"});
  EXPECT_FALSE(line.settings.echoLog);
  EXPECT_EQ(line.settings.pictureFolder, "");
  EXPECT_EQ(line.settings.mediaFolder, "") << "no test media unless asked for";
  EXPECT_EQ(HostCommandLine::Parse({"--api-key", "k", "--api-secret", "s", "--generate", "--media", "media dir"})
                .settings.mediaFolder,
            "media dir");
  // A folder catalogue serves its own picture files.
  EXPECT_EQ(HostCommandLine::Parse({"--api-key", "k", "--api-secret", "s", "--catalogue", "dir"}).settings.pictureFolder,
            "dir");

  // The message is searched for inside the error text, so a case needs just the part that tells
  // its mistake from the others.
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Apart from the mistake it is about, a case is a complete command line, so no other complaint
  // can come first. Giving both a folder and --generate, or neither, draws the same message. The
  // port 70000 is a whole number but lies past 65535, the highest port there is.
  const Case cases[] = {
      {{"--api-secret", "s", "--generate"}, "--api-key is required"},
      {{"--api-key", "k", "--generate"}, "--api-secret or --api-secret-file is required"},
      {{"--api-key", "k", "--api-secret", "s", "--api-secret-file", "f", "--generate"}, "either --api-secret or"},
      {{"--api-key", "k", "--api-secret-file", "/nonexistent/secret", "--generate"}, "cannot read /nonexistent/secret"},
      {{"--api-key", "k", "--api-secret", "s"}, "either --catalogue DIR or --generate"},
      {{"--api-key", "k", "--api-secret", "s", "--generate", "--catalogue", "dir"}, "either --catalogue DIR or --generate"},
      {{"--api-key", "k", "--api-secret", "s", "--generate", "--port", "70000"}, "--port needs a whole number"},
      {{"--api-key", "k", "--api-secret", "s", "--generate", "--seed"}, "--seed needs a value"},
      {{"--api-key", "k", "--api-secret", "s", "--generate", "--media"}, "--media needs a value"},
      {{"--api-key", "k", "--api-secret", "s", "--generate", "--colour"}, "unknown option --colour"},
      {{"--api-key", "k", "--api-secret", "s", "--catalogue", "dir", "--tiny-reply-mb", "60"}, "--tiny-reply-mb goes with"},
  };
  for (const Case& c : cases) {
    try {
      HostCommandLine::Parse(c.args);
      // Parse() must throw std::invalid_argument; returning normally ends here as a failure.
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

// The secret comes from a file, so it never shows on the command line.
TEST(HostCommandLineTest, TheSecretCanComeFromAFile) {
  testing::TempDir dir;
  struct Case {
    const char* contents;
    const char* secret;
  };
  // One line ending at the end of the file is dropped, whether "\n" or "\r\n", since editors add
  // one. Line breaks further in belong to the secret: "two\nlines\r\n" gives "two\nlines". The
  // same file is overwritten for each case.
  for (const Case& c : {Case{"S3cr&t#x\n", "S3cr&t#x"}, Case{"S3cr&t#x", "S3cr&t#x"}, Case{"two\nlines\r\n", "two\nlines"}}) {
    testing::WriteFile(dir / "secret", c.contents);
    EXPECT_EQ(HostCommandLine::Parse({"--api-key", "k", "--api-secret-file", (dir / "secret").string(), "--generate"})
                  .settings.apiSecret,
              c.secret);
  }
  // Nothing is left once the line ending is dropped, and an empty secret is refused just like a
  // missing one.
  testing::WriteFile(dir / "secret", "\n");
  EXPECT_THROW(HostCommandLine::Parse({"--api-key", "k", "--api-secret-file", (dir / "secret").string(), "--generate"}),
               std::invalid_argument);
}

TEST(HostProcessTest, RunsAsAChildProcessUntilItIsTerminated) {
  // VITRINA_BINARY_DIR comes from the build, and the program must have been built there before
  // this test runs.
  const std::string program = std::string(VITRINA_BINARY_DIR) + "/tools/content-host/vitrina-content-host";
  testing::HostProcess process(program, {"--api-key", "key_abcde", "--api-secret", "s3cr3t", "--generate", "--videos-per-category",
                                "2", "--fault", "/Content/List.json@59281=status:500", "--quiet"});
  // No --port is given, so the port has to come from the running child. It is 0 when the host did
  // not come up, and the first line of output then helps to see why.
  const int port = process.port();
  ASSERT_NE(port, 0) << "first line: " << process.firstLine();

  httplib::Client http("127.0.0.1", port);
  const auto rubrics = http.Get("/Rubric/List.json?api_key=key_abcde&api_secret_key=s3cr3t&p=all&cmp=2779&lng=ES&cty=ES");
  ASSERT_TRUE(rubrics);
  EXPECT_EQ(rubrics->status, 200);
  // The fault from the command line is in force from the first request, and it hits this category
  // while the category list above still answers 200.
  const auto faulty = http.Get(
      "/Content/List.json?api_key=key_abcde&api_secret_key=s3cr3t&p=all&preview_inf=true&vod_version_inf=true"
      "&cmp=2779&rub=59281&lng=ES&cty=ES");
  ASSERT_TRUE(faulty);
  EXPECT_EQ(faulty->status, 500);
  EXPECT_EQ(http.Get("/media/video.mp4")->status, 404) << "no test media without --media";
  // The client lets go of its connection before the host is told to end. The exit code 0 then
  // marks a normal end, unlike the 1 of a failed start further down.
  http.stop();

  EXPECT_EQ(process.Stop(), 0);
}

// --media DIR serves the media set already in DIR (its "complete" stamp saves running ffmpeg)
// under /media/ with byte ranges and as the catalogue's stream addresses; a DIR that cannot be
// made stops the host with a line naming where it failed.
TEST(HostProcessTest, WithMediaItServesThatFolder) {
  const std::string program = std::string(VITRINA_BINARY_DIR) + "/tools/content-host/vitrina-content-host";
  testing::TempDir dir;
  const std::filesystem::path media = dir / "media";
  std::filesystem::create_directories(media);
  std::string mp4;
  // The alphabet repeated over 3000 bytes makes a shifted range visible: byte 100 is "w", since
  // 100 % 26 is 22. The content need not be a real video, because the host hands out the bytes as
  // they are.
  for (int i = 0; i < 3000; ++i) mp4 += static_cast<char>('a' + i % 26);
  testing::WriteFile(media / "complete", "ok\n");
  testing::WriteFile(media / "video.mp4", mp4);
  testing::WriteFile(media / "vod.m3u8", "#EXTM3U\n#EXT-X-ENDLIST\n");
  {
    testing::HostProcess process(program, {"--api-key", "k", "--api-secret", "s", "--generate", "--videos-per-category",
                                           "1", "--media", media.string(), "--quiet"});
    ASSERT_NE(process.port(), 0) << "first line: " << process.firstLine();
    httplib::Client http("127.0.0.1", process.port());
    // Both ends of a byte range are included, so 100-199 is 100 bytes, the same as substr(100,
    // 100).
    const auto range = http.Get("/media/video.mp4", {{"Range", "bytes=100-199"}});
    ASSERT_TRUE(range);
    EXPECT_EQ(range->status, 206);
    EXPECT_EQ(range->body, mp4.substr(100, 100));
    // The folder holds no sd.mp4 or index.m3u8. These stream addresses are answered from its
    // video.mp4 and vod.m3u8.
    const auto stream = http.Get("/streams/100042/sd.mp4");
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->body, mp4);
    EXPECT_EQ(http.Get("/streams/100042/hls/index.m3u8")->body, "#EXTM3U\n#EXT-X-ENDLIST\n");
    http.stop();
    EXPECT_EQ(process.Stop(), 0);
  }

  testing::WriteFile(dir / "file", "not a folder");
  // A folder cannot be made beneath a plain file whatever the user's rights are, so this fails
  // even when the tests run as root.
  const std::string unmakeable = (dir / "file" / "media").string();
  // The extra argument sends the child's error output to a file, which is read after Stop(), when
  // the process has ended and its text is complete.
  testing::HostProcess failed(program, {"--api-key", "k", "--api-secret", "s", "--generate", "--media", unmakeable},
                              (dir / "stderr.txt").string());
  EXPECT_EQ(failed.port(), 0);
  EXPECT_EQ(failed.Stop(), 1);
  EXPECT_NE(testing::ReadFile(dir / "stderr.txt").find((dir / "file").string()), std::string::npos)
      << testing::ReadFile(dir / "stderr.txt");
}

}  // namespace
}  // namespace vitrina::contenthost
