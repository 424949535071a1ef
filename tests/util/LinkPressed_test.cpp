/*
 * Sends taps through a real Runtime and checks which link identifiers LinkPressed reports. The
 * fixture installs the event system and a font service, a test then loads a screen, and Tap queues
 * a press and a release for one Step to process. Tap positions come from the label's own layout,
 * so they follow the font's metrics instead of fixed coordinates.
 */
#include "util/LinkPressed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/render/FontLibrary.h"
#include "platform/ui/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RichText.h"

namespace vitrina {
namespace {

using engine::PointerSample;
using engine::Vec2;

class LinkPressedTest : public ::testing::Test {
 protected:
  LinkPressedTest() {
    ui::EventSystem::Install(runtime);
    std::string error;
    std::shared_ptr<ui::FontMetrics> font = render::FontLibrary::Open(render::FontLibrary::kDefaultFontPath, error);
    // EXPECT rather than ASSERT, because the fatal macros return from the function and cannot be
    // used in a constructor.
    EXPECT_NE(font, nullptr) << error;
    runtime.SetService(font);
  }

  // A label with two links on one line, on a root drawn through `camera` when it is set.
  void Load(bool withCamera) {
    runtime.screen().Load([&](engine::Screen& s) {
      engine::Element& root = s.CreateRoot("canvas");
      if (withCamera) {
        camera = &root.AddComponent<ui::Camera>();
        camera->SetViewport({40, 80, 360, 640});
        camera->SetScale(2);
      }
      engine::Element& label = root.CreateChild("info text");
      label.SetRect({10, 300, 300, 100});
      text = &label.AddComponent<ui::RichText>();
      text->SetFontSize(20);
      text->SetText("Ver <link=terms>aviso</link> o <link=info>info</link>");
      links = &label.AddComponent<LinkPressed>();
      links->onLinkPressed.Subscribe([this](std::string id) { pressed.push_back(id); });
    });
  }

  // The screen point at the centre of character `index` of the shown text.
  Vec2 ScreenPointOf(int index) const {
    // The index counts shown characters without the link tags: in "Ver aviso o info", index 4 is
    // the "a" of aviso.
    const Vec2 canvasPoint = text->Layout()[static_cast<std::size_t>(index)].rect.Center();
    if (camera == nullptr) return canvasPoint;
    // With the viewport origin at (40, 80) and scale 2, canvas point (100, 350) lands on screen at
    // (240, 780).
    return Vec2{camera->viewport().x, camera->viewport().y} + canvasPoint * camera->scale();
  }

  void Tap(Vec2 at) {
    runtime.input().QueuePointer({PointerSample::Phase::Down, 0, at});
    runtime.input().QueuePointer({PointerSample::Phase::Up, 0, at});
    runtime.Step();
  }

  engine::Runtime runtime;
  ui::Camera* camera = nullptr;
  ui::RichText* text = nullptr;
  LinkPressed* links = nullptr;
  std::vector<std::string> pressed;
};

// Parameter: whether the label's canvas is drawn through a camera.
class LinkUnderFingerTest : public LinkPressedTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LinkUnderFingerTest, ATapRaisesTheIdentifierOfTheLinkUnderTheFingerOnly) {
  Load(GetParam());
  // Load never sets myText, so this proves that the component found the label on its own element.
  ASSERT_EQ(links->myText, text);
  ASSERT_EQ(text->visibleText(), "Ver aviso o info");
  Tap(ScreenPointOf(4));   // "a" of aviso
  Tap(ScreenPointOf(13));  // "n" of info
  Tap(ScreenPointOf(10));  // "o", between the links
  Tap(ScreenPointOf(1));   // "e" of Ver
  // Comparing the whole list also proves that the two taps outside a link raised nothing and that
  // each link was raised once.
  EXPECT_EQ(pressed, (std::vector<std::string>{"terms", "info"}));
}

INSTANTIATE_TEST_SUITE_P(OverlayOrCamera, LinkUnderFingerTest, ::testing::Bool());

TEST_F(LinkPressedTest, AnElementWithoutALabelIsLoggedAndIgnoresTaps) {
  // The capture must exist before Load, because the error is expected by the time Load returns.
  engine::LogCapture log;
  runtime.screen().Load([&](engine::Screen& s) {
    engine::Element& e = s.CreateRoot("plain");
    e.SetRect({0, 0, 100, 100});
    links = &e.AddComponent<LinkPressed>();
    links->onLinkPressed.Subscribe([this](std::string id) { pressed.push_back(id); });
  });
  EXPECT_TRUE(log.Contains("LinkPressed on \"plain\"", engine::LogLevel::Error));
  // The point lies inside the element's 100 by 100 rectangle, so the silence is not due to a
  // missed tap.
  Tap({50, 50});
  EXPECT_TRUE(pressed.empty());
}

}  // namespace
}  // namespace vitrina
