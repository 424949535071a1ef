/*
 * Checks that a Camera using layout units ties the size of its canvas to the screen's short side,
 * and that hit tests and sliders convert pointer pixels by the same scale. Each test builds its
 * own Runtime with a 1080 by 1920 screen, loads a canvas, and compares rectangles in units with
 * positions in pixels. The scale is 3 throughout, so each expected number can be worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Raycaster.h"
#include "platform/ui/Slider.h"

namespace vitrina::ui {
namespace {

using engine::Rect;
using engine::Vec2;

TEST(CameraTest, LayoutUnitsAreAThreeHundredSixtiethOfTheShortSideAndFollowTheScreen) {
  engine::Runtime runtime;
  runtime.screenSettings().width = 1080;
  runtime.screenSettings().height = 1920;
  engine::Element* canvas = nullptr;
  engine::Element* card = nullptr;
  runtime.screen().Load([&](engine::Screen& s) {
    canvas = &s.CreateRoot("canvas");
    canvas->AddComponent<Camera>().SetLayoutUnits(true);
    canvas->Stretch();
    card = &canvas->CreateChild("card");
    card->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    card->SetInsets({-40, -20, -40, -20});  // 80 x 40 units at the centre
  });
  const Camera& camera = *canvas->GetComponent<Camera>();
  // The short side 1080 divided by 360 gives 3, and 1920 / 3 gives the height of 640 units. The
  // centre is (180, 320), so the insets put the card's corner at (140, 300).
  EXPECT_FLOAT_EQ(camera.scale(), 3);
  EXPECT_EQ(canvas->rect(), (Rect{0, 0, 360, 640}));
  EXPECT_EQ(card->rect(), (Rect{140, 300, 80, 40}));

  // Pointer positions are screen pixels: the card spans 420..660 across and 900..1020 up.
  EXPECT_EQ(Raycaster::Raycast(runtime.screen(), {430, 1010}), card);
  // The rotated card covers 480..600 across and 840..1080 up. The first point is now left of it,
  // and the second, above the unrotated card, is inside.
  card->SetRotation(90);  // now 120 px wide and 240 px high about the centre (540, 960)
  EXPECT_EQ(Raycaster::Raycast(runtime.screen(), {430, 1010}), canvas);
  EXPECT_EQ(Raycaster::Raycast(runtime.screen(), {540, 1070}), card);

  // The short side is still 1080, so the scale stays while the canvas turns to 640 by 360. No Step
  // runs in between: the new size must show at once.
  std::swap(runtime.screenSettings().width, runtime.screenSettings().height);
  EXPECT_FLOAT_EQ(camera.scale(), 3);
  EXPECT_EQ(canvas->rect(), (Rect{0, 0, 640, 360}));
  EXPECT_EQ(card->rect(), (Rect{280, 160, 80, 40}));
  EXPECT_EQ(Camera::CanvasToScreen(&camera, {280, 160}), (Vec2{840, 480}));
}

TEST(CameraTest, SlidersReadThePointerThroughTheCanvasScale) {
  engine::Runtime runtime;
  runtime.screenSettings().width = 1080;
  runtime.screenSettings().height = 1920;
  EventSystem::Install(runtime);
  Slider* slider = nullptr;
  runtime.screen().Load([&](engine::Screen& s) {
    engine::Element& canvas = s.CreateRoot("canvas");
    canvas.AddComponent<Camera>().SetLayoutUnits(true);
    canvas.Stretch();
    engine::Element& bar = canvas.CreateChild("bar");
    bar.SetRect({60, 100, 240, 20});  // 180..900 px across, 300..360 px up
    slider = &bar.AddComponent<Slider>();
  });
  // Pixel 720 is unit 240, which is 180 units into a bar 240 wide: 180 / 240 = 0.75. The sample
  // waits in the queue until Step handles it.
  runtime.input().QueuePointer({engine::PointerSample::Phase::Down, 0, {720, 330}});
  runtime.Step();
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
}

}  // namespace
}  // namespace vitrina::ui
