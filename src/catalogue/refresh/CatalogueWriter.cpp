#include "catalogue/refresh/CatalogueWriter.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "catalogue/store/SQLManager.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/UiThread.h"
#include "platform/engine/WorkerPool.h"

namespace vitrina {

CatalogueWriter::CatalogueWriter(engine::Runtime& runtime, Listener& listener)
    : runtime_(runtime), listener_(listener) {}

void CatalogueWriter::SetBudget(Budget budget) { budget_ = std::move(budget); }

void CatalogueWriter::SetClock(Clock clock) { clock_ = std::move(clock); }

CatalogueWriter::TimePoint CatalogueWriter::Now() const {
  return clock_ ? clock_() : std::chrono::steady_clock::now();
}

void CatalogueWriter::Begin(std::uint64_t refresh) {
  refresh_ = refresh;
  running_ = true;
  writes_.clear();
  changed_ = false;
  clean_up_ = CleanUpStage::Pairs;
  clean_up_after_ = std::numeric_limits<std::int64_t>::min();
}

void CatalogueWriter::End() {
  running_ = false;
  writes_.clear();
}

void CatalogueWriter::Write(std::shared_ptr<net::HttpRequest> request, const Rubric& r, TRubric t,
                            std::vector<Video> songs) {
  engine::UiThread::Check("CatalogueWriter::Write");
  CategoryWrite write;
  write.request = std::move(request);
  write.r = r;
  write.t = t;
  write.songs = std::move(songs);
  writes_.push_back(std::move(write));
  WriteSlices();
}

void CatalogueWriter::StartFrame(long long frame) {
  busy_frame_ = frame;
  frame_since_ = Now();
  frame_budget_ = budget_ ? budget_() : kDefaultBudget;
}

bool CatalogueWriter::TakeFrame() {
  const long long frame = runtime_.time().frameCount();
  if (busy_frame_ == frame) return false;
  StartFrame(frame);
  return true;
}

CatalogueWriter::TimePoint CatalogueWriter::WriteDeadline() {
  const long long frame = runtime_.time().frameCount();
  last_slice_frame_ = frame;
  if (busy_frame_ != frame) StartFrame(frame);
  return frame_since_ + frame_budget_;
}

void CatalogueWriter::WriteSlices() {
  const std::uint64_t refresh = refresh_;
  const TimePoint deadline = WriteDeadline();
  while (Running(refresh) && !writes_.empty()) {
    CategoryWrite& write = writes_.front();
    if (Now() >= deadline) {
      ContinueNextFrame();
      return;
    }
    try {
      if (!WriteSome(write, deadline)) continue;
    } catch (const std::exception& failure) {
      listener_.CategoryFailed(write.r, *write.request, failure.what());
      return;
    }
    // The category is written and saved. Freeing a big category's records takes long, so a
    // worker does it.
    const std::shared_ptr<net::HttpRequest> done = std::move(write.request);
    engine::WorkerPool::Of(runtime_).Post([rows = std::move(write.songs)]() mutable {
      std::vector<Video>().swap(rows);
      return engine::WorkerPool::Completion();
    });
    writes_.pop_front();
    listener_.CategoryWritten(done);
  }
}

void CatalogueWriter::ContinueNextFrame() {
  const std::uint64_t refresh = refresh_;
  if (slice_posted_for_ == refresh) return;
  slice_posted_for_ = refresh;
  runtime_.mainThread().Post([weak = weak_from_this(), refresh] {
    const std::shared_ptr<CatalogueWriter> self = weak.lock();
    if (!self) return;
    if (self->slice_posted_for_ == refresh) self->slice_posted_for_ = 0;
    if (!self->Running(refresh)) return;
    // Whichever slices are left by now: a later category's, or the clean-ups'.
    if (!self->writes_.empty()) {
      self->WriteSlices();
    } else if (self->cleanUpLeft()) {
      self->CleanUp();
    }
  });
}

void CatalogueWriter::CleanUp() {
  constexpr int kRowsPerStatement = 1024;
  const TimePoint deadline = WriteDeadline();
  try {
    while (clean_up_ != CleanUpStage::Done) {
      if (Now() >= deadline) {
        ContinueNextFrame();
        return;
      }
      const std::optional<std::int64_t> last =
          clean_up_ == CleanUpStage::Pairs
              ? VideoRubricPair::DeletePairsWithoutVideoOrRubric(clean_up_after_, kRowsPerStatement)
              : VideoRubricPair::DeleteVideosWithoutRubric(clean_up_after_, kRowsPerStatement);
      if (last) {
        clean_up_after_ = *last;
      } else {
        clean_up_ = clean_up_ == CleanUpStage::Pairs ? CleanUpStage::Videos : CleanUpStage::Done;
        clean_up_after_ = std::numeric_limits<std::int64_t>::min();
      }
    }
  } catch (const std::exception& failure) {
    listener_.CleanUpFailed(failure.what());
    return;
  }
  listener_.CleanedUp();
}

bool CatalogueWriter::WriteSome(CategoryWrite& write, TimePoint deadline) {
  constexpr int kStoredLinksPerRead = 512;
  changed_ = true;
  SQLManager& store = SQLManager::Store();
  using Stage = CategoryWrite::Stage;
  // Runs `row(i)` for rows from write.next until `count` or the deadline; true when all are done.
  const auto rows = [&](std::size_t count, const auto& row) {
    while (write.next < count) {
      row(write.next++);
      // A row may take long (pages read back into the cache): the clock is read after each.
      if (Now() >= deadline) break;
    }
    if (write.next < count) return false;
    write.next = 0;
    return true;
  };
  switch (write.stage) {
    case Stage::StoredLinks: {
      const std::vector<VideoRubricPair> stretch =
          VideoRubricPair::GetRubricPairs(write.r.Id, write.storedAfter, kStoredLinksPerRead);
      write.stored.insert(write.stored.end(), stretch.begin(), stretch.end());
      if (stretch.empty()) write.stage = write.stored.empty() ? Stage::Videos : Stage::Listed;
      return false;
    }
    case Stage::Listed:
      if (write.next == 0) write.listed.reserve(write.songs.size());
      if (!rows(write.songs.size(), [&](std::size_t i) { write.listed.insert(write.songs[i].Id); })) return false;
      write.stage = Stage::StaleLinks;
      return false;
    case Stage::StaleLinks:
      if (!rows(write.stored.size(), [&](std::size_t i) {
            if (!write.listed.contains(write.stored[i].VideoId)) VideoRubricPair::DeleteAll({write.stored[i]});
          })) {
        return false;
      }
      write.stored = {};
      write.listed = {};
      write.stage = Stage::Videos;
      return false;
    case Stage::Videos: {
      auto insert = store.BulkInsertOrUpdate<Video>();
      if (!rows(write.songs.size(), [&](std::size_t i) { insert(write.songs[i]); })) return false;
      write.stage = Stage::Links;
      return false;
    }
    case Stage::Links: {
      auto insert = store.BulkInsertOrUpdate<VideoRubricPair>();
      if (!rows(write.songs.size(), [&](std::size_t i) {
            const Video& song = write.songs[i];
            if (!song.Pairs) throw std::invalid_argument("Video.SaveAll: video " + std::to_string(song.Id) + " has no Pairs");
            for (const VideoRubricPair& pair : *song.Pairs) insert(pair);
          })) {
        return false;
      }
      write.stage = Stage::Category;
      return false;
    }
    case Stage::Category:
      if (write.t == TRubric::Normal) write.r.Save();
      return true;
  }
  return true;
}

}  // namespace vitrina
