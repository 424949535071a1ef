#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "content-host/ContentHost.h"
#include "images/ImageManager.h"
#include "images/ImageURL.h"
#include "images/SpriteLoader.h"
#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Picture.h"

namespace vitrina {
namespace {

using namespace std::chrono_literals;

int Brightness(const std::array<std::uint8_t, 4>& pixel) { return pixel[0] + pixel[1] + pixel[2]; }

// A cover from the content host, through the sprite loader and the worker pool, drawn by the
// headless renderer: it shows upright (the cover's gradient is lightest at its top) and in its
// own colour.
TEST(ThumbnailDrawingTest, ADownloadedCoverIsDrawnUprightInItsColours) {
  contenthost::HostSettings settings;
  settings.apiKey = "key";
  settings.apiSecret = "secret";
  contenthost::ContentHost host(settings);
  host.Start();
  engine::Runtime runtime;
  runtime.screenSettings().width = 200;
  runtime.screenSettings().height = 200;
  render::Renderer::Options options;
  options.headless = true;
  std::string error;
  const std::shared_ptr<render::Renderer> renderer = render::Renderer::Install(runtime, options, error);
  ASSERT_NE(renderer, nullptr) << error;
  net::ClientLimits limits;
  limits.connectTimeout = 5s;
  runtime.SetService(std::make_shared<net::HttpClient>(runtime.mainThread(), limits));

  ImageURL* image = nullptr;
  ui::Picture* picture = nullptr;
  runtime.screen().Load([&](engine::Screen& s) {
    engine::Element& root = s.CreateRoot("Images");
    ImageManager& registry = root.AddComponent<ImageManager>();
    registry.iconLoader = registry.imageLoader = &root.AddComponent<SpriteLoader>();
    engine::Element& cell = root.CreateChild("Cell 0");
    cell.SetRect({0, 0, 200, 200});
    picture = &cell.AddComponent<ui::Picture>();
    image = &cell.AddComponent<ImageURL>();
  });
  // A cover without digits: only the gradient of its colour.
  image->SetImage(host.address() + "/covers/grey/64x64/cover.jpg", true);
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!picture->pictureShown() && std::chrono::steady_clock::now() < deadline) {
    runtime.mainThread().WaitForPost(20ms);
    runtime.Step();
  }
  ASSERT_TRUE(picture->pictureShown());
  runtime.Step();  // a frame drawn with the picture
  const auto top = renderer->PixelAt(100, 195);
  const auto bottom = renderer->PixelAt(100, 5);
  EXPECT_GT(Brightness(top), Brightness(bottom) + 60) << "drawn upside down";
  EXPECT_GT(Brightness(top), 120) << "nothing drawn";
}

}  // namespace
}  // namespace vitrina
