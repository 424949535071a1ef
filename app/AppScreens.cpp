#include "AppScreens.h"

#include "ActionBarScreen.h"
#include "BootstrapScreen.h"
#include "ContactScreen.h"
#include "ContinueWatchingScreen.h"
#include "CoverScreen.h"
#include "FeedbackScreen.h"
#include "LoginScreen.h"
#include "MainMenuScreen.h"
#include "NavigationScreen.h"
#include "LivePanelScreen.h"
#include "PlayerScreen.h"
#include "ScreenParts.h"
#include "SearchScreen.h"
#include "ShellScreen.h"
#include "browse/RubricSelector.h"
#include "browse/ScrollerController.h"
#include "browse/VideoAreaNotice.h"
#include "catalogue/bootstrap/BBDD.h"
#include "images/ImageManager.h"
#include "images/LocalSpriteAtlas.h"
#include "images/SpriteLoader.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/TextureUploader.h"

namespace vitrina {

namespace {

// Thumbnails of the list and the carousel stay cached up to this many pictures.
constexpr int kCachedThumbnails = 48;

void BuildPictures(engine::Screen& screen) {
  engine::Element& root = screen.CreateRoot("ImageManager");
  ImageManager& images = root.AddComponent<ImageManager>();
  images.iconLoader = &root.CreateChild("Icons").AddComponent<SpriteLoader>();
  images.iconLoader->maxSpriteCount = kCachedThumbnails;
  images.imageLoader = &root.CreateChild("Images").AddComponent<SpriteLoader>();
  // The numbered local pictures, where there is a GPU to hold them (a sync-only run has none).
  if (auto* uploader = screen.runtime().Service<ui::TextureUploader>()) {
    std::string error;
    images.sprites = LocalSpriteAtlas::Load(*uploader, error);
    if (images.sprites.empty()) engine::Log::Error(error);
  }
}

}  // namespace

void BuildAppScreens(engine::Screen& screen) {
  BuildBootstrapScreen(screen);
  BuildPictures(screen);

  ScreenParts parts;
  parts.icons = icons::Make(screen.runtime());
  BuildShell(screen, parts);
  BuildNavigation(parts);
  BuildMainMenu(parts);
  BuildLivePanel(parts);
  BuildActionBar(parts);
  BuildPlayerScreen(parts);
  BuildContactScreen(parts);
  BuildDrawerAccountItems(parts);
  BuildSearchScreen(screen, parts);
  BuildContinueWatching(parts);
  BuildCover(parts);
  // Above the whole tree: the login overlay, then the banners it reports in.
  BuildLoginScreen(screen, parts);
  BuildFeedbackBanners(screen);

  // The end of a successful refresh rebuilds the bar and the drawer, then the video area.
  engine::Element* store = screen.FindElement("BBDD");
  BBDD* bbdd = store != nullptr ? store->GetComponent<BBDD>() : nullptr;
  if (bbdd == nullptr) return;
  // The bootstrap screen's own cover gives way to the banner.
  if (bbdd->tapadillo != nullptr) screen.Destroy(*bbdd->tapadillo);
  bbdd->tapadillo = parts.cover;
  bbdd->mainScrollerController = parts.scroller;
  // A retry after a failed first refresh shows the cover anew, as the start did.
  engine::WeakRef<BBDD> bootstrap(bbdd);
  if (parts.notice != nullptr) {
    parts.notice->startRefresh = [bootstrap] {
      BBDD* catalogue = bootstrap.Get();
      if (catalogue == nullptr) return;
      if (catalogue->tapadillo != nullptr) catalogue->tapadillo->SetActive(false);
      catalogue->Refresh();
    };
  }
  engine::WeakRef<RubricSelector> selector(parts.selector);
  bbdd->onCatalogueReloaded.Subscribe([selector](ScrollerController* scroller) {
    if (RubricSelector* bar = selector.Get()) bar->RefreshList();
    if (scroller != nullptr) scroller->Init();
  });
}

}  // namespace vitrina
