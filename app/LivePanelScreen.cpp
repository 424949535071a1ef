/*
 * Builds the live channel panel inside the element the scroller holds for it. The selector view
 * and the carousel view are siblings that fill the panel, and their taps go to the
 * VideoStreamingManager, which gets pointers to both views and to the carousel's scroller. Last, a
 * hook on the rubric selector adds the TV entry after a refresh if there are channels.
 */
#include "LivePanelScreen.h"

#include <memory>
#include <string>

#include "CellTemplates.h"
#include "Theme.h"
#include "browse/RubricSelector.h"
#include "browse/ScrollerController.h"
#include "live/PhotoViewManager.h"
#include "live/VideoStreamingManager.h"
#include "platform/engine/Element.h"
#include "platform/ui/Button.h"
#include "platform/ui/Picture.h"

namespace vitrina {

namespace {

constexpr int kGroups = 6;

engine::Element& TextButton(engine::Element& e, const std::string& text, float size) {
  theme::Paint(e, {1, 1, 1, 1}).SetCornerRadius(theme::kCornerRadius);
  ui::Button& button = e.AddComponent<ui::Button>();
  button.normalColor = theme::kSurface;
  button.pressedColor = theme::kSurfaceRaised;
  theme::Label(theme::Fill(e, "Label", {12, 0, 12, 0}), text, size, theme::kText, theme::kCentred);
  return e;
}

void BuildSelector(engine::Element& panel, VideoStreamingManager& live) {
  engine::Element& selector = theme::Fill(panel, "GroupSelector");
  live.selector = &selector;
  theme::Label(theme::Place(selector, "LiveTitle", 24, 24, 312, 32), "TV en directo", 22);
  theme::Label(theme::Place(selector, "LiveText", 24, 58, 312, 24), "Elige un grupo de canales", 15, theme::kTextDim);
  // Two columns of three.
  for (int g = 0; g < kGroups; ++g) {
    // Group 3, for example, is column 1, row 1: left 24 + 160 = 184, top 100 + 76 = 176. The steps
    // exceed the button size of 152 by 64, leaving gaps of 8 and 12.
    const float left = 24 + static_cast<float>(g % 2) * 160;
    const float top = 100 + static_cast<float>(g / 2) * 76;
    engine::Element& e = theme::Place(selector, "Group " + std::to_string(g), left, top, 152, 64);
    TextButton(e, "Grupo " + std::to_string(g + 1), 17);
    // The caption counts from 1 but the manager gets the index from 0. g is captured by value
    // because the loop variable is gone by the time of a tap.
    e.GetComponent<ui::Button>()->onClick.Subscribe([&live, g] { live._GoToStream(g); });
  }
}

void BuildCarousel(engine::Element& panel, VideoStreamingManager& live, ScreenParts& parts) {
  engine::Element& photo = theme::Fill(panel, "LiveCarousel");
  live.photo = &photo;
  // The 48 units kept free at the top hold the back button, which ends at 44, and the title beside
  // it.
  engine::Element& cards = theme::Fill(photo, "LiveCards", {0, 0, 0, 48});
  live.photoScroller = &templates::Carousel(cards);

  engine::Element& back = theme::Place(photo, "LiveBack", 8, 4, 40, 40);
  theme::Paint(back, {1, 1, 1, 1}).SetCornerRadius(20);
  ui::Button& button = back.AddComponent<ui::Button>();
  button.normalColor = theme::kBackground;
  button.pressedColor = theme::kSurfaceRaised;
  button.onClick.Subscribe([&live] { live.Back(); });
  engine::Element& icon = theme::Fill(back, "Icon", {8, 8, 8, 8});
  icon.AddComponent<ui::Picture>().SetTexture(parts.icons.back);
  theme::Label(theme::Place(photo, "LiveGroupsTitle", 56, 8, 280, 32), "Grupos", 17, theme::kTextDim);
  // The panel opens on the selector, so the carousel starts inactive.
  photo.SetActive(false);
}

}  // namespace

void BuildLivePanel(ScreenParts& parts) {
  // Read from the scroller, so the main menu has to be built first; without the element nothing is
  // added.
  engine::Element* panel = parts.scroller != nullptr ? parts.scroller->videoStreaming : nullptr;
  if (panel == nullptr) return;
  VideoStreamingManager& live = panel->AddComponent<VideoStreamingManager>();
  BuildSelector(*panel, live);
  BuildCarousel(*panel, live, parts);
  if (parts.selector == nullptr) return;
  // The hook is stored in the selector and may run after the manager is gone; the weak reference
  // then yields null and no entry is added.
  engine::WeakRef<VideoStreamingManager> liveRef(&live);
  parts.selector->afterRefresh = [liveRef](RubricSelector& selector) {
    // Checked at each refresh and not once here, so the entry follows what HasChannels says at
    // that moment.
    VideoStreamingManager* channels = liveRef.Get();
    if (channels != nullptr && channels->HasChannels()) selector.AddTVRub();
  };
}

}  // namespace vitrina
