#include "live/PhotoViewManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cells/VideoCell.h"
#include "live/IPhotoViewHandler.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ControllerBuilder.h"
#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/media/SilentAudioSink.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEvent.h"
#include "util/SoundManager.h"

namespace vitrina {
namespace {

const std::vector<std::string> kRotations = {"RotA", "RotB", "RotC"};

// A data source of `length` items that remembers which item each card shows.
class Items : public IPhotoViewHandler {
 public:
  explicit Items(int length) : length(length) {}
  int GetDataLength() override { return length; }
  void SetCellViewData(engine::Element& cell, int dataIndex) override {
    EXPECT_GE(dataIndex, 0);
    EXPECT_LT(dataIndex, length);
    shown[&cell] = dataIndex;
    ++fills;
  }
  int length;
  std::map<const engine::Element*, int> shown;
  int fills = 0;
};

// A card cell that counts its taps instead of opening a video.
class CountingCell : public VideoCell {
 public:
  void _ONCLICK() override { ++taps; }
  int taps = 0;
};

// Every state the carousel names, still poses, so the tests read which state each card is in.
std::shared_ptr<const anim::Controller> CardController() {
  anim::ControllerBuilder b;
  b.AddTrigger("PhotoForward");
  b.AddTrigger("PhotoBackward");
  for (const char* state : {"PhotoBackward2", "PhotoForward1", "PhotoForward1Cancel", "PhotoForward2", "PhotoBackward1",
                            "PhotoBackward1Cancel"}) {
    b.AddState(state);
  }
  for (const std::string& r : kRotations) {
    for (const char* prefix : {"", "PhotoLastItem_", "PhotoLastItemInvert_", "Invert_"}) b.AddState(std::string(prefix) + r);
  }
  return b.Build();
}

class PhotoViewManagerTest : public ::testing::Test {
 protected:
  // A carousel on a `width` x `height` screen: the cards "Card 5" ... "Card 0" in drawing order
  // (the front card drawn on top), with the interface sounds in a silent sink.
  void Build(int width = 720, int height = 1280) {
    runtime.screenSettings().width = width;
    runtime.screenSettings().height = height;
    runtime.SetService<media::AudioBackend>(sink);
    ui::EventSystem::Install(runtime);
    runtime.screen().Load([&](engine::Screen& s) {
      engine::Element& sounds = s.CreateRoot("Sounds");
      SoundManager& manager = sounds.AddComponent<SoundManager>();
      manager.menuMusic = &sounds.AddComponent<media::AudioSource>();
      const std::filesystem::path folder = std::filesystem::path(VITRINA_SOURCE_DIR) / "assets" / "sounds";
      for (const char* name : {"0-tap.wav", "1-coin.wav", "2-blip.wav", "3-chime.wav", "4-page.wav"}) {
        manager.fxClips.push_back(media::AudioClip::Load(folder / name));
      }
      engine::Element& root = s.CreateRoot("Carousel");
      root.SetRect({0, 0, static_cast<float>(width), static_cast<float>(height)});
      carousel = &root.AddComponent<PhotoViewManager>();
      carousel->rotationsName = kRotations;
      std::vector<anim::Animator*> slots(PhotoViewManager::kSlots);
      for (int i = PhotoViewManager::kSlots - 1; i >= 0; --i) {
        engine::Element& card = root.CreateChild("Card " + std::to_string(i));
        card.SetRect({60, 200, 600, 800});
        slots[static_cast<std::size_t>(i)] = &card.AddComponent<anim::Animator>(CardController());
        ui::CanvasGroup& group = card.AddComponent<ui::CanvasGroup>();
        group.SetBlocksRaycasts(i == 0);
        group.SetInteractable(i == 0);
        cells.push_back(&card.AddComponent<CountingCell>());
      }
      carousel->animators = slots;
    });
  }

  engine::Element& Card(int k) const { return carousel->Slot(k).element(); }
  int ShownOn(int k) const { return items.shown.at(&Card(k)); }
  std::string StateOf(int k) const { return std::string(carousel->Slot(k).CurrentStateName()); }

  // The handlers' events as the event system makes them: pressed at `from`, now at `to`.
  static ui::PointerEvent At(float from, float to, int pointer = 0) {
    ui::PointerEvent e;
    e.pointerId = pointer;
    e.pressPosition = {from, 600};
    e.position = {to, 600};
    e.dragging = true;
    return e;
  }
  void Swipe(float from, float to) {
    ui::PointerEvent e = At(from, to);
    carousel->OnDrag(e);
    carousel->OnEndDrag(e);
  }
  // Cards 0..4 show dataIndex and the four following items, in ring order.
  void ExpectInvariant() {
    const int length = items.length;
    for (int k = 0; k < PhotoViewManager::kSlots - 1; ++k) {
      EXPECT_EQ(ShownOn(k), (carousel->dataIndex + k) % length) << "slot " << k;
    }
  }
  int PageSounds() const {
    int n = 0;
    for (const std::string& name : sink->playedNames()) n += name == "4-page.wav" ? 1 : 0;
    return n;
  }

  engine::Runtime runtime;
  std::shared_ptr<media::SilentAudioSink> sink = std::make_shared<media::SilentAudioSink>();
  PhotoViewManager* carousel = nullptr;
  std::vector<CountingCell*> cells;
  Items items{7};
};

TEST_F(PhotoViewManagerTest, AReleaseCommitsOnlyBeyondAQuarterOfTheScreenWidth) {
  // 720 pixels wide: a quarter is 180.
  struct Case {
    float from, to;
    int dataIndexAfter;
    const char* frontOrBehindState;  // of the front card (forward) or the slot behind (backward)
  };
  const std::vector<Case> cases = {
      {100, 280, 0, "PhotoForward1Cancel"},
      {100, 280.5f, 1, "RotA"},
      {500, 320, 0, "PhotoBackward1Cancel"},
      {500, 319.5f, 6, "PhotoBackward2"},
      {100, 100, 0, "PhotoForward1Cancel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    Build();
    carousel->SetDelegate(&items);
    const bool forward = c.to >= c.from;
    const bool commits = c.dataIndexAfter != 0;
    anim::Animator& watched = carousel->Slot(forward ? 0 : -1);
    sink->Clear();
    Swipe(c.from, c.to);
    EXPECT_EQ(carousel->dataIndex, c.dataIndexAfter);
    EXPECT_EQ(PageSounds(), commits ? 1 : 0);
    if (!commits) {
      EXPECT_EQ(watched.CurrentStateName(), c.frontOrBehindState);
      EXPECT_EQ(carousel->pageIndex, 0);
    } else if (forward) {
      EXPECT_EQ(StateOf(0), c.frontOrBehindState);  // the new front takes the first rotation
    }
    ExpectInvariant();
    runtime.screen().Load([](engine::Screen&) {});
    cells.clear();
  }
}

TEST_F(PhotoViewManagerTest, ACancelledDragSpringsBackFromWhereTheFingerLeftIt) {
  Build();
  carousel->SetDelegate(&items);
  ui::PointerEvent e = At(100, 190);
  carousel->OnDrag(e);
  EXPECT_EQ(StateOf(0), "PhotoForward1");
  EXPECT_FLOAT_EQ(carousel->animTime, 90.0f / 620.0f);
  EXPECT_FLOAT_EQ(carousel->Slot(0).CurrentNormalizedTime(), 90.0f / 620.0f);
  carousel->OnEndDrag(e);
  EXPECT_FLOAT_EQ(carousel->Slot(0).CurrentNormalizedTime(), 1 - 90.0f / 620.0f);

  // Backward: the slot behind shows the previous item, on top and opaque, then goes beneath.
  e = At(400, 300);
  carousel->OnDrag(e);
  EXPECT_EQ(ShownOn(-1), 6);
  EXPECT_EQ(Card(-1).SiblingIndex(), PhotoViewManager::kSlots - 1);
  EXPECT_FLOAT_EQ(Card(-1).opacity(), 1);
  EXPECT_FLOAT_EQ(carousel->animTime, 0.25f);
  carousel->OnEndDrag(e);
  EXPECT_EQ(StateOf(-1), "PhotoBackward1Cancel");
  EXPECT_EQ(Card(-1).SiblingIndex(), 0);
  EXPECT_EQ(carousel->dataIndex, 0);
  // The next forward move still shows the right items.
  Swipe(100, 400);
  EXPECT_EQ(carousel->dataIndex, 1);
  ExpectInvariant();
  EXPECT_EQ(ShownOn(-1), 0);
}

TEST_F(PhotoViewManagerTest, MovesWrapAroundTheItemsAndKeepTheCardsInOrder) {
  for (int length : {7, 3, 1}) {
    SCOPED_TRACE("items " + std::to_string(length));
    items = Items(length);
    Build();
    carousel->SetDelegate(&items);
    ExpectInvariant();
    if (length == 3) {
      std::vector<int> ring;
      for (int k = 0; k < PhotoViewManager::kSlots; ++k) ring.push_back(ShownOn(k));
      EXPECT_EQ(ring, (std::vector<int>{0, 1, 2, 0, 1, 2}));
    }
    // Backward from the first item shows the last.
    Swipe(500, 100);
    EXPECT_EQ(carousel->dataIndex, length - 1);
    ExpectInvariant();
    // Forward from the last item shows the first, and on around the ring.
    for (int move = 0; move < 8; ++move) {
      Swipe(100, 500);
      EXPECT_EQ(carousel->dataIndex, move % length);
      ExpectInvariant();
    }
    for (int move = 0; move < 3; ++move) Swipe(500, 100);
    ExpectInvariant();
    runtime.screen().Load([](engine::Screen&) {});
    cells.clear();
  }
}

TEST_F(PhotoViewManagerTest, CommittedMovesCycleTheRotationsAndSetTheOpacitySteps) {
  Build();
  carousel->SetDelegate(&items);
  Swipe(100, 500);
  EXPECT_EQ(carousel->pageIndex, 1);
  EXPECT_EQ(StateOf(0), "RotA");
  EXPECT_EQ(StateOf(-2), "PhotoLastItem_RotA");  // the card that went to the back of the stack
  EXPECT_TRUE(carousel->Slot(-1).GetBool("PhotoForward"));
  Swipe(100, 500);
  EXPECT_EQ(StateOf(0), "RotB");
  EXPECT_EQ(carousel->pageRotationIndex, 2);
  const std::vector<float> forwardAlphas = {1, 0.8f, 0.6f, 0.4f, 0.2f, 1};
  for (int k = 0; k < PhotoViewManager::kSlots; ++k) EXPECT_FLOAT_EQ(Card(k).opacity(), forwardAlphas[static_cast<std::size_t>(k)]);
  // Only the front card takes input.
  for (int k = 0; k < PhotoViewManager::kSlots; ++k) {
    EXPECT_EQ(Card(k).GetComponent<ui::CanvasGroup>()->blocksRaycasts(), k == 0) << k;
  }

  Swipe(500, 100);
  EXPECT_EQ(carousel->pageRotationIndex, 1);
  EXPECT_EQ(StateOf(1), "Invert_RotB");  // the former front steps back
  EXPECT_EQ(StateOf(-1), "PhotoLastItemInvert_RotB");
  EXPECT_TRUE(carousel->Slot(0).GetBool("PhotoBackward"));
  EXPECT_FLOAT_EQ(Card(-1).opacity(), 0.2f);
  EXPECT_EQ(PageSounds(), 3);
}

TEST_F(PhotoViewManagerTest, ATapOpensTheFrontCardButNotAtTheEndOfADragNorFromAnotherFinger) {
  Build();
  carousel->SetDelegate(&items);
  Swipe(100, 500);
  ui::PointerEvent tap = At(300, 300);
  tap.dragging = false;
  carousel->OnPointerClick(tap);
  tap.dragging = true;
  carousel->OnPointerClick(tap);
  ui::PointerEvent other = At(300, 300, 1);
  other.dragging = false;
  carousel->OnPointerClick(other);
  std::vector<int> taps;
  for (CountingCell* cell : cells) taps.push_back(cell->taps);
  // cells[] runs from "Card 5" to "Card 0"; after one move the front is slot 1, "Card 1".
  EXPECT_EQ(taps, (std::vector<int>{0, 0, 0, 0, 1, 0}));
  // Another finger does not drag either.
  carousel->OnEndDrag(other);
  EXPECT_EQ(carousel->dataIndex, 1);
}

TEST_F(PhotoViewManagerTest, ACarouselWithNoItemsIgnoresDragsAndTaps) {
  items = Items(0);
  Build();
  carousel->SetDelegate(&items);
  EXPECT_EQ(items.fills, 0);
  Swipe(100, 600);
  Swipe(600, 100);
  ui::PointerEvent tap = At(300, 300);
  tap.dragging = false;
  carousel->OnPointerClick(tap);
  EXPECT_EQ(carousel->dataIndex, 0);
  EXPECT_EQ(carousel->pageIndex, 0);
  EXPECT_EQ(PageSounds(), 0);
  for (CountingCell* cell : cells) EXPECT_EQ(cell->taps, 0);
}

TEST_F(PhotoViewManagerTest, AThreeByFourScreenDrawsTheCarouselAtFourFifths) {
  // The aspect, width x 100 / height, is rounded half to even: 74.5 and 75.5 are not 75.
  struct Case {
    int width, height;
    float scale;
  };
  for (const Case& c : std::vector<Case>{{768, 1024, 0.8f}, {1536, 2048, 0.8f}, {720, 1280, 1}, {1080, 1920, 1}, {1000, 1340, 0.8f}, {745, 1000, 1}, {755, 1000, 1}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Build(c.width, c.height);
    EXPECT_FLOAT_EQ(carousel->element().scale(), c.scale);
    EXPECT_FLOAT_EQ(carousel->posRight, static_cast<float>(c.width));
    runtime.screen().Load([](engine::Screen&) {});
    cells.clear();
  }
}

TEST_F(PhotoViewManagerTest, ShowingTheCarouselPutsEveryCardBackIntoItsEndPose) {
  Build();
  carousel->SetDelegate(&items);
  // Built and shown: no move yet, the front card on top.
  EXPECT_EQ(StateOf(0), "PhotoBackward2");
  EXPECT_EQ(StateOf(-1), "PhotoLastItemInvert_RotA");
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(StateOf(i), "Invert_" + kRotations[static_cast<std::size_t>((i - 1) % 3)]) << i;

  // After a forward move the front card sits fifth in the drawing order.
  Swipe(100, 500);
  ASSERT_EQ(Card(0).SiblingIndex(), 4);
  carousel->element().SetActive(false);
  carousel->element().SetActive(true);
  EXPECT_EQ(StateOf(-1), "PhotoForward2");
  EXPECT_EQ(StateOf(0), "RotA");  // (pageRotationIndex 1 + 3 - 1) mod 3 = 0
  for (int i = 2; i <= 5; ++i) {
    EXPECT_EQ(StateOf(i - 1), "PhotoLastItem_" + kRotations[static_cast<std::size_t>((i + 1 - 2) % 3)]) << i;
  }
  for (int k = -1; k < 5; ++k) EXPECT_FLOAT_EQ(carousel->Slot(k).CurrentNormalizedTime(), 1) << k;
}

}  // namespace
}  // namespace vitrina
