/*
 * Checks the text and the spinner of the cover as it is shown, hidden and told how a refresh
 * ended. The test raises the completion event by hand, so no refresh runs. Showing the cover
 * resets its text and subscribes it, and hiding it unsubscribes it.
 */
#include "browse/RefreshCover.h"

#include <gtest/gtest.h>

#include "catalogue/refresh/API.h"
#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Text.h"
#include "support/StoredSettings.h"
#include "support/TempDir.h"

namespace vitrina {
namespace {

TEST(RefreshCoverTest, ReadsUpdatingWhileShownAndOfflineAfterAFailedRefresh) {
  engine::Runtime runtime;
  testing::TempDir dir;
  testing::UseStoredSettings(runtime, dir.path());  // the refresh's end writes settings
  RefreshCover* cover = nullptr;
  runtime.screen().Load([&](engine::Screen& s) {
    engine::Element& e = s.CreateRoot("Cover");
    cover = &e.AddComponent<RefreshCover>();
    cover->label = &e.CreateChild("CoverText").AddComponent<ui::Text>();
    cover->spinner = &e.CreateChild("Spinner");
    // Starts hidden, so that the first SetActive(true) is a real change and sets the text.
    e.SetActive(false);
  });
  engine::Element& e = cover->element();
  e.SetActive(true);
  EXPECT_EQ(cover->label->text(), "Actualizando catálogo…");
  EXPECT_TRUE(cover->spinner->activeSelf());
  API::OnRefreshCompleted.Raise(true);  // the bootstrap hides it; its text stays
  EXPECT_EQ(cover->label->text(), "Actualizando catálogo…");
  API::OnRefreshCompleted.Raise(false);
  EXPECT_EQ(cover->label->text(), "Sin conexión: catálogo guardado");
  EXPECT_FALSE(cover->spinner->activeSelf());
  // Shown again for the next refresh; a hidden cover no longer listens.
  e.SetActive(false);
  e.SetActive(true);
  EXPECT_EQ(cover->label->text(), "Actualizando catálogo…");
  e.SetActive(false);
  API::OnRefreshCompleted.Raise(false);
  EXPECT_EQ(cover->label->text(), "Actualizando catálogo…");
  EXPECT_EQ(API::OnRefreshCompleted.CountOf(cover), 0u);
  // With nothing stored there is no catalogue to speak of.
  bool stored = false;
  // Until here no callback was set, and a failure was reported as if a catalogue were stored. The
  // flag is captured by reference, so changing it changes the answer.
  cover->catalogueStored = [&stored] { return stored; };
  e.SetActive(true);
  API::OnRefreshCompleted.Raise(false);
  EXPECT_EQ(cover->label->text(), "Sin conexión: aún no hay catálogo guardado");
  // Changed before the cover is shown again, so the check holds whether the cover asks on showing
  // or on failure.
  stored = true;
  e.SetActive(false);
  e.SetActive(true);
  API::OnRefreshCompleted.Raise(false);
  EXPECT_EQ(cover->label->text(), "Sin conexión: catálogo guardado");
}

}  // namespace
}  // namespace vitrina
