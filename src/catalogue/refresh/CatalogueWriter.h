#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "catalogue/refresh/API.h"
#include "catalogue/store/Rubric.h"
#include "catalogue/store/Video.h"
#include "catalogue/store/VideoRubricPair.h"

namespace vitrina {

namespace engine {
class Runtime;
}

namespace net {
class HttpRequest;
}

// The refresh's writes to the store (SQLManager::Store), inside the transaction that the refresh
// begins and ends: each accepted content list, one category at a time, and the clean-ups once the
// refresh asks for them.
//
// Frame budget: a frame writes for at most its share of UI-thread time (SetBudget). A category's
// writes that do not fit go on in the next frames, and a category's writes end before the next
// category's begin (in the order they were queued). A category's request is done only once the
// category is written and saved, so the clean-ups and the commit, in frames of their own, come
// last. Every slice checks that its refresh is still the running one (Begin, End): the writes of
// an ended refresh still waiting are dropped. A store failure in a slice reaches the Listener.
//
// Owned by its refresh (Refresher), which it tells how each category and the clean-ups end.
// UI thread only, while its runtime exists; slices left for a later frame are posted to the
// runtime's main thread and do nothing once the writer is gone.
class CatalogueWriter : public std::enable_shared_from_this<CatalogueWriter> {
 public:
  using TRubric = API::TRubric;
  // This frame's share of UI-thread time for the writes. Asked once in each frame, when the
  // frame's first slice (or the refresh's end step, TakeFrame) starts. Zero or less leaves the
  // frame's writes to a later frame.
  using Budget = std::function<std::chrono::microseconds()>;
  // The time against which the budget is spent.
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // The share of a frame without a budget of its own. It stays well under the scheduler's time
  // slice (Linux gives a fair thread 3 ms at a time on 8 cores or more): a step that runs past its
  // slice while a busy thread shares its core is preempted for that thread's whole slice, which
  // measured 3 to 10 ms on top of the step.
  static constexpr std::chrono::microseconds kDefaultBudget{2000};

  // What the refresh hears from its writer. Each call comes from inside a slice.
  class Listener {
   public:
    virtual ~Listener() = default;
    // The category of `request` is written and saved: its request is done.
    virtual void CategoryWritten(const std::shared_ptr<net::HttpRequest>& request) = 0;
    // Writing category `r` of `request` failed in the store for `reason`.
    virtual void CategoryFailed(const Rubric& r, net::HttpRequest& request, std::string_view reason) = 0;
    // The clean-ups have run to their end.
    virtual void CleanedUp() = 0;
    // The clean-ups failed in the store for `reason`.
    virtual void CleanUpFailed(std::string_view reason) = 0;
  };

  // Made by its refresh; `runtime` and `listener` outlive it.
  CatalogueWriter(engine::Runtime& runtime, Listener& listener);
  CatalogueWriter(const CatalogueWriter&) = delete;
  CatalogueWriter& operator=(const CatalogueWriter&) = delete;

  // The budget knob: `budget` gives each frame's share from the next frame on; null restores
  // kDefaultBudget for every frame.
  void SetBudget(Budget budget);
  // The time source, std::chrono::steady_clock::now unless set; null restores it. A test drives
  // it so that the slices do not depend on how fast the machine writes.
  void SetClock(Clock clock);

  // The refresh numbered `refresh` starts: nothing is queued, nothing changed, the clean-ups ahead.
  void Begin(std::uint64_t refresh);
  // The running refresh has ended: the writes still queued are dropped and no slice runs again
  // until the next Begin.
  void End();

  // Queues the content list `songs` of category `r`, fetched by `request`, and writes what this
  // frame's budget allows; the rest goes on in later frames. In this order: the stale links (the
  // category's stored links whose video is not listed), the videos, their links, then the category
  // record (a Normal request only). Every video must carry its links (Video::Pairs).
  void Write(std::shared_ptr<net::HttpRequest> request, const Rubric& r, TRubric t, std::vector<Video> songs);

  // The running refresh has changed the store (a category deleted, a content list being stored).
  bool changed() const { return changed_; }
  void MarkChanged() { changed_ = true; }
  // The store holds no orphan to clean up: the clean-ups are skipped.
  void SkipCleanUp() { clean_up_ = CleanUpStage::Done; }
  // True when the running refresh changed the store and its clean-ups have not ended.
  bool cleanUpLeft() const { return changed_ && clean_up_ != CleanUpStage::Done; }
  // The clean-ups (links without video or category, then videos without category), in stretches
  // until this frame's budget is spent, going on in later frames; then Listener::CleanedUp.
  void CleanUp();

  // True when this frame has run no slice yet: the frame is then taken (as a slice's is), so
  // that a step that must have a frame of its own runs in it. False when a slice has run in it.
  bool TakeFrame();

  // The frame (FrameTime::frameCount) that last ran a slice, a category's writes or the
  // clean-ups; -1 before the first. For the benchmarks' figures.
  long long lastSliceFrame() const { return last_slice_frame_; }

 private:
  // One category's writes, in stages. The stale links are found in stages too: the category's
  // stored links are read in stretches (StoredLinks), the listed ids gathered (Listed), and each
  // stored link whose video is not listed deleted in stored order (StaleLinks).
  struct CategoryWrite {
    enum class Stage { StoredLinks, Listed, StaleLinks, Videos, Links, Category };
    std::shared_ptr<net::HttpRequest> request;
    Rubric r;
    TRubric t = TRubric::Normal;
    std::vector<Video> songs;
    VideoRubricPair::RubricPairsCursor storedAfter;
    std::vector<VideoRubricPair> stored;
    std::unordered_set<std::int32_t> listed;
    Stage stage = Stage::StoredLinks;
    std::size_t next = 0;  // the next row of the stage
  };
  enum class CleanUpStage { Pairs, Videos, Done };
  using TimePoint = std::chrono::steady_clock::time_point;

  // Runs the queued category writes until this frame's budget is spent.
  void WriteSlices();
  // Writes rows of the front category until `deadline`; true once the category is written.
  bool WriteSome(CategoryWrite& write, TimePoint deadline);
  // Goes on with the slices left (the writes, else the clean-ups) in a later frame, unless that
  // is posted already.
  void ContinueNextFrame();
  // Takes the current frame: its budget starts now.
  void StartFrame(long long frame);
  // The end of this frame's budget, which starts with the frame's first slice.
  TimePoint WriteDeadline();
  TimePoint Now() const;
  bool Running(std::uint64_t refresh) const { return running_ && refresh == refresh_; }

  engine::Runtime& runtime_;
  Listener& listener_;
  Budget budget_;
  Clock clock_;
  std::uint64_t refresh_ = 0;
  bool running_ = false;
  // The categories queued, in arrival order; the front one is being written.
  std::deque<CategoryWrite> writes_;
  bool changed_ = false;
  // The clean-up running and the key its next stretch starts after.
  CleanUpStage clean_up_ = CleanUpStage::Pairs;
  std::int64_t clean_up_after_ = std::numeric_limits<std::int64_t>::min();
  // The frame taken by a slice or TakeFrame; -1 for none. Its budget started at frame_since_.
  long long busy_frame_ = -1;
  TimePoint frame_since_;
  std::chrono::microseconds frame_budget_{0};
  long long last_slice_frame_ = -1;
  // The refresh for which a later frame's slices are posted; 0 for none.
  std::uint64_t slice_posted_for_ = 0;
};

}  // namespace vitrina
