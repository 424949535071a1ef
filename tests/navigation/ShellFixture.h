#pragma once

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "navigation/ActionBar.h"
#include "navigation/DrawerItem.h"
#include "navigation/NavigationActivity.h"
#include "navigation/NavigationDrawer.h"
#include "navigation/NavigationDrawerActionBarButton.h"
#include "navigation/NavigationDrawerCloser.h"
#include "navigation/PageFixture.h"
#include "navigation/UIManager.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/media/SilentAudioSink.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Picture.h"
#include "util/SoundManager.h"

namespace vitrina::testing {

// The screen tree of the app on a 1080 x 1920 screen, on a real frame loop and event system: the
// shell "Shell" holding the navigation activity "Nav", whose areas "Area0" ... "Area9" have one
// page each ("Area1" has two); a drawer "Drawer" of 742.5 x 1920 at the left edge under a canvas
// "DrawerCanvas" that lets taps through to the areas; an action bar with the drawer button; a
// "Closer"; interface sounds played into a silent sink.
class ShellFixture : public PageFixture {
 protected:
  static constexpr float kWidth = 1080;
  static constexpr float kHeight = 1920;

  ShellFixture() {
    runtime.screenSettings().width = static_cast<int>(kWidth);
    runtime.screenSettings().height = static_cast<int>(kHeight);
    runtime.SetService<media::AudioBackend>(sink);
    ui::EventSystem::Install(runtime);
  }

  // Builds the tree; `extra` runs inside the same build scope, after the tree exists.
  void Build(const std::function<void(engine::Screen&)>& extra = {}) {
    runtime.screen().Load([&](engine::Screen& s) {
      AddSounds(s);
      engine::Element& root = s.CreateRoot("Root");
      root.SetRect({0, 0, kWidth, kHeight});
      shell = &AddPage<UIManager>(root, "Shell");
      shell->blackScreen = &shell->element().CreateChild("Black");
      engine::Element& shellView = shell->element().CreateChild("shellView");
      nav = &AddPage<NavigationActivity>(shellView, "Nav");
      shell->sectionList = {nav};
      engine::Element& areasView = nav->element().CreateChild("areas");
      for (int i = 0; i < 10; ++i) {
        Area area = AddArea(areasView, "Area" + std::to_string(i), i == 1 ? 2 : 1);
        areas.push_back(area);
        nav->sectionList.push_back(area.container);
      }

      engine::Element& barElement = nav->element().CreateChild("ActionBar");
      bar = &barElement.AddComponent<ActionBar>();
      engine::Element& buttonElement = barElement.CreateChild("DrawerButton");
      buttonElement.SetRect({0, kHeight - 168, 168, 168});
      buttonAnim = &buttonElement.AddComponent<anim::Animator>(ButtonController());
      button = &buttonElement.AddComponent<NavigationDrawerActionBarButton>();
      button->sprites = {menuIcon, backIcon};
      button->image = &buttonElement.AddComponent<ui::Picture>();
      button->image->SetTexture(menuIcon);
      buttonElement.AddComponent<ui::Button>().onClick.Subscribe([this] { button->_OnButtonPressed(); });
      bar->drawerButton = button;

      engine::Element& canvas = nav->element().CreateChild("DrawerCanvas");
      canvas.SetRect({0, 0, kWidth, kHeight});
      canvas.AddComponent<ui::CanvasGroup>().SetBlocksRaycasts(false);
      drawerAnim = &canvas.AddComponent<anim::Animator>(DrawerController());
      engine::Element& closerElement = canvas.CreateChild("Closer");
      closerElement.SetRect({0, 0, kWidth, kHeight});
      closer = &closerElement.AddComponent<NavigationDrawerCloser>();
      engine::Element& drawerElement = canvas.CreateChild("Drawer");
      drawerElement.SetRect({0, 0, kWidth * NavigationDrawer::kWidthFraction, kHeight});
      drawer = &drawerElement.AddComponent<NavigationDrawer>();
      engine::Element& item = drawerElement.CreateChild("Item");
      drawerItem = &item.AddComponent<DrawerItem>();

      nav->drawer = drawer;
      nav->bar = bar;
      nav->drawerAnim = drawerAnim;
      if (extra) extra(s);
    });
    // The shell itself is never pushed: it is the screen, always shown.
    shell->anim->SetBool(anim::SectionController::kShowParameter, true);
    shell->anim->Play(anim::SectionController::kShowState, 0, 1);
  }

  SubActivity* AreaAt(int i) const { return areas[static_cast<std::size_t>(i)].container; }
  Section* PageOf(int area, int page) const {
    return areas[static_cast<std::size_t>(area)].pages[static_cast<std::size_t>(page)];
  }
  bool DrawerOpen() const { return nav->showedNavigation; }

  void Press(engine::Vec2 at) { runtime.input().QueuePointer({engine::PointerSample::Phase::Down, 0, at}); }
  void MoveTo(engine::Vec2 at) { runtime.input().QueuePointer({engine::PointerSample::Phase::Move, 0, at}); }
  void Release(engine::Vec2 at) { runtime.input().QueuePointer({engine::PointerSample::Phase::Up, 0, at}); }
  // A finger drag, one sample a frame: pressed at `from`, the drag begins 10 pixels along the
  // way (the event system's threshold), goes on to `to` and is released there.
  void Drag(engine::Vec2 from, engine::Vec2 to) {
    Press(from);
    Step();
    const engine::Vec2 way = to - from;
    const float length = std::sqrt(way.x * way.x + way.y * way.y);
    MoveTo(from + way * (ui::EventSystem::kDefaultDragThreshold / length));
    Step();
    MoveTo(to);
    Step();
    Release(to);
    Step();
  }
  void BackKey() {
    runtime.input().QueueBackKey();
    Step();
  }

  std::vector<std::string> Sounds() const { return sink->playedNames(); }

  std::shared_ptr<media::SilentAudioSink> sink = std::make_shared<media::SilentAudioSink>();
  std::shared_ptr<const ui::Texture> menuIcon = std::make_shared<ui::Texture>(ui::PixelFormat::Rgba8, 1, 1, 0u, 4, nullptr);
  std::shared_ptr<const ui::Texture> backIcon = std::make_shared<ui::Texture>(ui::PixelFormat::Rgba8, 1, 1, 0u, 4, nullptr);
  UIManager* shell = nullptr;
  NavigationActivity* nav = nullptr;
  std::vector<Area> areas;
  ActionBar* bar = nullptr;
  NavigationDrawerActionBarButton* button = nullptr;
  anim::Animator* buttonAnim = nullptr;
  anim::Animator* drawerAnim = nullptr;
  NavigationDrawer* drawer = nullptr;
  NavigationDrawerCloser* closer = nullptr;
  DrawerItem* drawerItem = nullptr;

 private:
  void AddSounds(engine::Screen& s) {
    engine::Element& root = s.CreateRoot("Sounds");
    SoundManager& sounds = root.AddComponent<SoundManager>();
    sounds.menuMusic = &root.AddComponent<media::AudioSource>();
    const std::filesystem::path folder = std::filesystem::path(VITRINA_SOURCE_DIR) / "assets" / "sounds";
    for (const char* name : {"0-tap.wav", "1-coin.wav", "2-blip.wav", "3-chime.wav", "4-page.wav"}) {
      sounds.fxClips.push_back(media::AudioClip::Load(folder / name));
    }
  }

  // "Bar" and "Bar_Back", one second each.
  static std::shared_ptr<const anim::Controller> ButtonController() {
    anim::ControllerBuilder b;
    b.AddState("Bar_Back");
    b.AddState("Bar");
    return b.Build();
  }

  // A closed state, the scrubbed "IdleToShow" (long, so that it barely moves by itself), and the
  // parameters the drawer drives.
  static std::shared_ptr<const anim::Controller> DrawerController() {
    anim::ControllerBuilder b;
    b.AddBool("navigation");
    b.AddBool("swiping");
    b.AddState("Closed");
    b.AddState("IdleToShow").Length(1000);
    return b.Build();
  }
};

}  // namespace vitrina::testing
