/*
 * Fetches pictures from a running ContentHost and decodes them, to check the covers it draws, the
 * files it serves from a catalogue folder and the faults that spoil a picture. Tests call the
 * fixture's Start() themselves, because one of them needs its own settings first. Good pictures
 * are judged by their decoded size and pixels, and spoiled ones by the error that the app's own
 * header check gives.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content-host/CatalogueGenerator.h"
#include "content-host/ContentHost.h"
#include "platform/media/PictureError.h"
#include "platform/media/PictureHeader.h"
#include "support/TempDir.h"

namespace vitrina::contenthost {
namespace {

// Pixels are three bytes each, row after row from the top with no padding. Width and height stay 0
// when decoding fails.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  // The pixel at (x, y), as one number.
  int At(int x, int y) const {
    // The point must lie inside the picture. At a width of 800, (5, 5) starts at byte (5 * 800 +
    // 5) * 3 = 12015.
    const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    // Red is in the high byte and blue in the low one, so white is 0xFFFFFF and masking with 0xFF
    // gives the blue part.
    return p[0] << 16 | p[1] << 8 | p[2];
  }
};

Decoded Decode(const std::string& bytes) {
  Decoded decoded;
  int components = 0;
  // The final 3 asks for RGB whatever the file holds, which is what the three-byte steps in At()
  // depend on.
  unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &decoded.width, &decoded.height,
                                                &components, 3);
  // Bytes that are no picture come back as a 0 x 0 result, so the size checks fail with a clear
  // message.
  if (pixels == nullptr) return decoded;
  // The pixels are copied because stb_image owns its buffer, which is freed on the next line.
  decoded.rgb.assign(pixels, pixels + static_cast<std::size_t>(decoded.width) * decoded.height * 3);
  stbi_image_free(pixels);
  return decoded;
}

class PictureHostTest : public ::testing::Test {
 protected:
  // Overwrites the keys in whatever settings are passed, and must be called before host or http is
  // used. The picture requests below send no keys.
  void Start(HostSettings settings = {}) {
    settings.apiKey = "key";
    settings.apiSecret = "secret";
    host = std::make_unique<ContentHost>(settings);
    host->Start();
    http = std::make_unique<httplib::Client>("127.0.0.1", host->port());
    http->set_read_timeout(5, 0);
  }

  // Declared before the client so that it is destroyed after it.
  std::unique_ptr<ContentHost> host;
  std::unique_ptr<httplib::Client> http;
};

TEST_F(PictureHostTest, CoversAreJpegsOfTheSizeTheirPathNamesDifferentForEachVideoAndMadeOnce) {
  Start();
  struct Case {
    std::string path;
    int width;
    int height;
  };
  // The last path names no size and gets 800 x 452.
  const std::vector<Case> cases = {
      {"/covers/grey/800x452/1480123.jpg", 800, 452},
      {"/covers/grey/400x226/1480123.jpg", 400, 226},
      {"/covers/color/1280x720/1480555.jpg", 1280, 720},
      {"/covers/color/640x360/1480555.jpg", 640, 360},
      {"/covers/other/1480777.jpg", 800, 452},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto reply = http->Get(c.path);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->get_header_value("Content-Type"), "image/jpeg");
    const Decoded picture = Decode(reply->body);
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
  }
  // Two videos differ in colour; the number drawn makes the middle differ from the corner.
  const Decoded first = Decode(http->Get("/covers/grey/800x452/1480123.jpg")->body);
  const Decoded second = Decode(http->Get("/covers/grey/800x452/1480124.jpg")->body);
  EXPECT_NE(first.At(5, 5), second.At(5, 5));
  int bright = 0;
  // Counts the pixels of the middle row with a blue value above 200. On an 800 wide cover more
  // than 80 are needed, which a few stray bright pixels would not reach.
  for (int x = 0; x < first.width; ++x) bright += (first.At(x, first.height / 2) & 0xFF) > 200 ? 1 : 0;
  EXPECT_GT(bright, first.width / 10) << "no digits drawn across the middle";
  // The same path gives the same bytes, from the host's cache.
  EXPECT_EQ(http->Get("/covers/a/1480123.jpg")->body, http->Get("/covers/a/1480123.jpg")->body);
  // A reply from the cache is still counted as a request.
  EXPECT_EQ(host->RequestCount("/covers/a/1480123.jpg"), 2);

  // Every cover address the generator writes, as the content list hands it out.
  const Catalogue generated = CatalogueGenerator::Generate(7, 3);
  // The host was started without this catalogue, so the covers must be made from the path alone.
  for (const auto& [id, item] : generated.items()) {
    for (const std::string& cover : item.covers) {
      const auto reply = http->Get(cover);
      ASSERT_TRUE(reply);
      EXPECT_EQ(reply->status, 200) << cover;
      const Decoded picture = Decode(reply->body);
      EXPECT_EQ(std::pair(picture.width, picture.height), *PictureRoutes::CoverSize(cover)) << cover;
    }
  }

  for (const char* missing : {"/covers/grey/9000x9000/1.jpg", "/elsewhere/1480123.jpg"}) {
    const auto reply = http->Get(missing);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 404) << missing;
  }
}

TEST_F(PictureHostTest, AFolderCatalogueServesItsPictureFilesByRelativePathAndNothingOutsideIt) {
  testing::TempDir temp;
  const std::filesystem::path folder = temp / "catalogue";
  std::filesystem::create_directories(folder / "thumbs");
  // Red and green on top, blue and white below, so (1, 1) is white. PNG is lossless, so the test
  // can expect the exact colour. The 6 passed to the writer is the length of a row: 2 pixels of 3
  // bytes.
  const unsigned char rgb[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  ASSERT_NE(stbi_write_png((folder / "thumbs" / "tiny.png").c_str(), 2, 2, 3, rgb, 6), 0);
  { std::ofstream(temp / "outside.jpg") << "secret"; }
  HostSettings settings;
  settings.pictureFolder = folder.string();
  Start(settings);

  const auto reply = http->Get("/thumbs/tiny.png");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(Decode(reply->body).At(1, 1), 0xFFFFFF);
  // Covers are still made for paths the folder does not hold.
  EXPECT_EQ(http->Get("/covers/1480123.jpg")->status, 200);
  // The first two lead to a file that does exist beside the folder, so they cannot fail merely for
  // want of a file. The third stays inside the folder and names nothing.
  for (const char* refused : {"/../outside.jpg", "/thumbs/../../outside.jpg", "/thumbs/absent.png"}) {
    const auto answer = http->Get(refused);
    ASSERT_TRUE(answer);
    EXPECT_NE(answer->status, 200) << refused;
    EXPECT_EQ(answer->body.find("secret"), std::string::npos) << refused;
  }
}

TEST_F(PictureHostTest, PictureFaultsApplyByExactPathOrPrefixAndSpoilTheBodyAsAsked) {
  Start();
  // Covers any path under /covers/ that has no closer match, and is used up after two replies. The
  // exact paths set next take precedence over it.
  host->SetFault("/covers/*=status:503,times:2");
  host->SetFault("/covers/grey/800x452/1.jpg=body:notpicture");
  host->SetFault("/covers/grey/800x452/2.jpg=body:hugepicture");
  host->SetFault("/covers/grey/800x452/3.jpg=body:truncated");
  host->SetFault("/covers/color/*=delay:1");  // a longer prefix wins over "/covers/*"

  struct Case {
    std::string path;
    int status;
    std::string refusal;  // what the app's picture header check says; empty: a good picture
  };
  const std::vector<Case> cases = {
      {"/covers/grey/800x452/1.jpg", 200, "not a picture"},
      {"/covers/grey/800x452/2.jpg", 200, "30000 x 30000"},
      {"/covers/grey/800x452/3.jpg", 200, "truncated"},
      {"/covers/color/800x452/4.jpg", 200, ""},
      {"/covers/grey/800x452/5.jpg", 503, ""},
      {"/covers/grey/800x452/6.jpg", 503, ""},
      {"/covers/grey/800x452/7.jpg", 200, ""},  // the prefix fault's two times are used up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto reply = http->Get(c.path);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, c.status);
    // A 503 carries no picture to examine.
    if (c.status != 200) continue;
    if (c.refusal.empty()) {
      EXPECT_EQ(media::PictureHeader::Read(reply->body).width, 800);
    } else {
      try {
        // The reply came with status 200, so the fault shows only in the bytes. Read() must throw
        // a PictureError whose text contains the expected words.
        media::PictureHeader::Read(reply->body);
        ADD_FAILURE() << "accepted";
      } catch (const media::PictureError& error) {
        EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos) << error.what();
      }
    }
  }
  // This fault has no times limit, so it still applies after the loop. It also changes the content
  // type, so the reply is labelled as a web page and not as a JPEG.
  EXPECT_NE(http->Get("/covers/grey/800x452/1.jpg")->get_header_value("Content-Type").find("text/html"),
            std::string::npos);
}

}  // namespace
}  // namespace vitrina::contenthost
