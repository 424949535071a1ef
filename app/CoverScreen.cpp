#include "CoverScreen.h"

#include "Theme.h"
#include "browse/RefreshCover.h"
#include "platform/engine/Element.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Spinner.h"

namespace vitrina {

void BuildCover(ScreenParts& parts) {
  // Last in the main menu's page, so it is drawn over the video area but under the drawer and
  // under every page pushed over the main menu.
  engine::Element& cover =
      theme::TopStrip(*parts.mainPage, "Cover", theme::kActionBarHeight + theme::kRubricBarHeight, theme::kBannerHeight);
  // It shows the refresh's state; it never takes a tap from the list beneath.
  cover.AddComponent<ui::CanvasGroup>().SetBlocksRaycasts(false);
  theme::Paint(cover, {0.16f, 0.17f, 0.22f, 0.94f});
  RefreshCover& looks = cover.AddComponent<RefreshCover>();
  engine::Element& spinner = theme::Place(cover, "Spinner", 10, 5, 16, 16);
  ui::Spinner& dots = spinner.AddComponent<ui::Spinner>();
  dots.color = theme::kText;
  dots.dots = 8;
  looks.spinner = &spinner;
  looks.label = &theme::Label(theme::Fill(cover, "CoverText", {34, 0, 10, 0}), RefreshCover::kUpdatingText, 13, theme::kText);
  cover.SetActive(false);
  parts.cover = &cover;
}

}  // namespace vitrina
