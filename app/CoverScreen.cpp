#include "CoverScreen.h"

#include <exception>

#include "Theme.h"
#include "browse/RefreshCover.h"
#include "catalogue/store/Rubric.h"
#include "platform/engine/Element.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Spinner.h"

namespace vitrina {

namespace {

constexpr float kMargin = 8;
constexpr float kHeight = theme::kBannerHeight + 6;

}  // namespace

bool CatalogueStored() {
  try {
    return !Rubric::GetAll().empty();
  } catch (const std::exception&) {
    return true;
  }
}

void BuildCover(ScreenParts& parts) {
  // Last in the main menu's page, so it is drawn over the video area but under the drawer and
  // under every page pushed over the main menu; along the bottom, where it hides the least of
  // the list (whose first cell stays whole) and of the carousel's card.
  engine::Element& cover = parts.mainPage->CreateChild("Cover");
  cover.SetAnchors({0, 0}, {1, 0});
  cover.SetInsets({kMargin, kMargin, kMargin, -(kMargin + kHeight)});
  // It shows the refresh's state; it never takes a tap from the list beneath.
  cover.AddComponent<ui::CanvasGroup>().SetBlocksRaycasts(false);
  theme::Paint(cover, {0.16f, 0.17f, 0.22f, 1}).SetCornerRadius(theme::kCornerRadius);
  RefreshCover& looks = cover.AddComponent<RefreshCover>();
  looks.catalogueStored = CatalogueStored;
  engine::Element& spinner = theme::Place(cover, "Spinner", 10, 8, 16, 16);
  ui::Spinner& dots = spinner.AddComponent<ui::Spinner>();
  dots.color = theme::kText;
  dots.dots = 8;
  looks.spinner = &spinner;
  looks.label = &theme::Label(theme::Fill(cover, "CoverText", {34, 0, 10, 0}), RefreshCover::kUpdatingText, 13, theme::kText);
  cover.SetActive(false);
  parts.cover = &cover;
}

}  // namespace vitrina
