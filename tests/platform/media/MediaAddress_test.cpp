/*
 * Builds a MediaAddress for a temporary media folder and checks its verdict on network and file
 * addresses. Check turns an address into the text to play, with the protocols allowed for it, or
 * into a refusal that gives the reason. Network addresses come back unchanged, while file
 * addresses are decoded and resolved to a path that must lie inside the folder. The fixture
 * creates real files and a link because links can be followed only on a real file system.
 */
#include "platform/media/MediaAddress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace vitrina::media {
namespace {

// A media folder holding "clip.mp4", "a b.mp4" and "sub/clip.ts", a link to a file outside it,
// and that file beside it.
class MediaAddressTest : public ::testing::Test {
 protected:
  MediaAddressTest() {
    std::filesystem::create_directories(dir / "media/sub");
    // The folders must exist by now, since opening a stream creates no directories. One byte is
    // enough: the addresses are judged by where the file lies, not by what it holds.
    for (const char* name : {"media/clip.mp4", "media/a b.mp4", "media/sub/clip.ts", "outside.mp4"}) {
      std::ofstream(dir / name) << "x";
    }
    // The link's own path is inside the folder but its target is not, so a check of the path's
    // text alone would accept it.
    std::filesystem::create_symlink(dir / "outside.mp4", dir / "media/link.mp4");
    // Resolved because the temporary folder may itself be reached through a link, and the expected
    // paths are compared exactly. It needs the folder to exist, so it comes after the folder is
    // created.
    root = std::filesystem::canonical(dir / "media").string();
  }

  testing::TempDir dir;
  std::string root;
};

TEST_F(MediaAddressTest, OnlyHttpHttpsAndFilesInsideTheMediaFolderAreAccepted) {
  const MediaAddress addresses(root);
  struct Case {
    std::string address;
    std::string playable;   // empty: refused
    std::string refusal;    // a fragment of the reason
  };
  // Accepted file rows show the decoding: "a%20b.mp4" becomes "a b.mp4", and "/sub/../sub/"
  // becomes "/sub/". The same steps turn "%2e%2e" into a way out of the folder, which is refused.
  // The "-other" row shares the root as a text prefix without being inside it. The row with a zero
  // byte passes its length, 26, because a plain literal would end at that byte.
  const std::vector<Case> cases = {
      {"http://127.0.0.1:8080/media/vod.m3u8", "http://127.0.0.1:8080/media/vod.m3u8", ""},
      {"HTTPS://cdn.example/v/1.mp4?token=abc", "HTTPS://cdn.example/v/1.mp4?token=abc", ""},
      {"https://user@cdn.example/v.mp4", "https://user@cdn.example/v.mp4", ""},
      {"file://" + root + "/clip.mp4", root + "/clip.mp4", ""},
      {"file://" + root + "/a%20b.mp4", root + "/a b.mp4", ""},
      {"file://localhost" + root + "/sub/../sub/clip.ts", root + "/sub/clip.ts", ""},
      {"file://" + root + "/missing.mp4", root + "/missing.mp4", ""},  // mpv reports it missing
      // Other schemes, mpv's own among them.
      {"ftp://127.0.0.1/video.mp4", "", "the scheme ftp"},
      {"rtmp://127.0.0.1/live", "", "the scheme rtmp"},
      {"av://file:" + root + "/clip.mp4", "", "the scheme av"},
      {"lavf://file:" + root + "/clip.mp4", "", "the scheme lavf"},
      {"memory://data", "", "the scheme memory"},
      {"edl://" + root + "/clip.mp4", "", "the scheme edl"},
      {"fd://0", "", "the scheme fd"},
      {"ytdl://video", "", "the scheme ytdl"},
      // No scheme: a path, an option-like text, a scheme-less host.
      {root + "/clip.mp4", "", "not an http, https or file address"},
      {"--input-ipc-server=/tmp/socket", "", "not an http, https or file address"},
      {"--", "", "not an http, https or file address"},
      {"cdn.example/v.mp4", "", "not an http, https or file address"},
      {"", "", "not an http, https or file address"},
      // Broken network addresses.
      {"http://", "", "no host"},
      {"https:///v.mp4", "", "no host"},
      {"http://:8080/v.mp4", "", "no host"},
      {"http://cdn.example/a b.mp4", "", "a space or a control character"},
      {"http://cdn.example/a\nb.mp4", "", "a space or a control character"},
      {std::string("http://cdn.example/a\0b.mp4", 26), "", "a space or a control character"},
      // Files outside the folder, however they get there.
      {"file:///etc/hostname", "", "not inside the media folder"},
      {"file://" + root + "/../outside.mp4", "", "not inside the media folder"},
      {"file://" + root + "/%2e%2e/outside.mp4", "", "not inside the media folder"},
      {"file://" + root + "/link.mp4", "", "not inside the media folder"},
      {"file://" + root, "", "not inside the media folder"},
      {"file://" + root + "-other/clip.mp4", "", "not inside the media folder"},
      {"file://otherhost" + root + "/clip.mp4", "", "absolute path on this machine"},
      {"file:clip.mp4", "", "not an http, https or file address"},
      {"file://" + root + "/clip%00.mp4", "", "broken escape"},
      {"file://" + root + "/clip%2.mp4", "", "broken escape"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const MediaAddress::Verdict verdict = addresses.Check(c.address);
    EXPECT_EQ(verdict.playable, c.playable);
    // An empty fragment is found in any text, so accepted rows pass here whatever the refusal
    // says; the next check is what requires theirs to be empty.
    EXPECT_NE(verdict.refusal.find(c.refusal), std::string::npos) << verdict.refusal;
    EXPECT_EQ(verdict.refusal.empty(), !c.playable.empty());
    if (!c.playable.empty()) {
      // The test is case-sensitive, which suits the rows: the file addresses are in lower case,
      // and "HTTPS" belongs with the network ones.
      EXPECT_EQ(verdict.protocols, c.address.starts_with("file") ? MediaAddress::kFileProtocols
                                                                  : MediaAddress::kNetworkProtocols);
    }
  }
}

TEST_F(MediaAddressTest, WithoutAUsableMediaFolderNoFileAddressIsAccepted) {
  // No folder, a relative one, and an absolute one that does not exist: each turns file addresses
  // off.
  for (const std::string& setting : {std::string(), std::string("media"), root + "/missing"}) {
    SCOPED_TRACE(setting);
    const MediaAddress addresses(setting);
    EXPECT_FALSE(addresses.acceptsFiles());
    // This file exists in the fixture's folder, so the refusal comes from the setting and not from
    // the file. Network addresses do not depend on the folder and stay accepted.
    EXPECT_EQ(addresses.Check("file://" + root + "/clip.mp4").playable, "");
    EXPECT_EQ(addresses.Check("http://127.0.0.1/clip.mp4").playable, "http://127.0.0.1/clip.mp4");
  }
}

TEST(MediaAddressPrintable, ALoggedAddressHasItsSecretsMaskedAndNoControlCharacters) {
  // The value of token becomes ***, the harmless n=1 stays readable, and the line break becomes a
  // question mark, so an address cannot split a log line in two.
  EXPECT_EQ(MediaAddress::Printable("http://h/v.mp4?token=abc&n=1\nX"), "http://h/v.mp4?token=***&n=1?X");
}

}  // namespace
}  // namespace vitrina::media
