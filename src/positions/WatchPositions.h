#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Event.h"

namespace vitrina::engine {
class MainThreadQueue;
}

namespace vitrina {

// How far each catalogue video was watched: its position and duration, for the kCapacity videos
// saved most recently, kept in a JSON file of its own in the data folder (kFileName), read once
// when the store is made. The app registers one as a runtime service. UI thread only.
//
// Every change is written to the file at once, durably (DurableFile::Replace), on a writer thread
// of the store's own when it is given the UI thread's queue: a write waits for no other work, and
// the changes made while one runs coalesce into one write of the newest contents. Flush, and the
// destructor, write what is still unwritten on the calling thread; the newest contents always
// win, whichever thread writes last. A write that fails is logged on the UI thread (through the
// queue) and retried with the next change.
//
// A file whose contents cannot be read as positions is damaged: it is moved aside
// (DurableFile::KeepAside), logged, and the store starts empty. A file that cannot be read at all
// (no permission, an I/O error) is left alone: readError() says why, the store starts empty and
// writes nothing, so it never overwrites positions it could not see.
class WatchPositions {
 public:
  static constexpr const char* kFileName = "positions.json";
  static constexpr std::size_t kCapacity = 500;
  // A video is in progress between these shares of its duration, ends included: opened again, it
  // starts at its saved position. Below the first or past the second it starts at 0.
  static constexpr double kInProgressFrom = 0.05;
  static constexpr double kInProgressTo = 0.95;

  struct Entry {
    std::int32_t videoId = 0;
    int position = 0;  // milliseconds
    int duration = 0;  // milliseconds, above 0
    bool operator==(const Entry&) const = default;
  };

  // The store kept in `file`, written on a writer thread that reports its failures through
  // `queue`, which must outlive the store (null: written on the calling thread).
  WatchPositions(std::filesystem::path file, engine::MainThreadQueue* queue);
  ~WatchPositions();
  WatchPositions(const WatchPositions&) = delete;
  WatchPositions& operator=(const WatchPositions&) = delete;

  const std::filesystem::path& file() const;
  // Empty, or why the file could not be read when the store was made, naming it.
  const std::string& readError() const { return read_error_; }

  // Raised after every change (Save, RemoveMissing), on the UI thread.
  engine::Event<> changed;

  // Records that video `videoId` was left at `position` of `duration` milliseconds, as the most
  // recent entry, dropping the oldest beyond kCapacity. A live channel (negative id) is never
  // recorded; a duration of 0 or less (nothing to resume) or a negative position is ignored, and
  // a position past the duration counts as the end. Returns whether it was recorded.
  bool Save(std::int32_t videoId, int position, int duration);

  std::optional<Entry> Find(std::int32_t videoId) const;
  // Where video `videoId` should start: its saved position when it is in progress, otherwise 0.
  int StartPosition(std::int32_t videoId) const;
  static bool InProgress(const Entry& entry);
  // The entries in progress, most recently saved first.
  std::vector<Entry> InProgressEntries() const;
  // Every entry, most recently saved first.
  const std::vector<Entry>& entries() const { return entries_; }

  // Drops the entries of videos for which `exists` is false (videos that left the catalogue).
  // Returns how many it dropped.
  std::size_t RemoveMissing(const std::function<bool(std::int32_t)>& exists);

  // Writes what is not yet in the file, on this thread. Returns false (logged) when it failed.
  bool Flush();

 private:
  struct Writer;

  void Load();
  void Changed();
  std::string Text() const;

  std::unique_ptr<Writer> writer_;
  std::string read_error_;
  std::vector<Entry> entries_;
  std::uint64_t version_ = 0;  // of entries_; the file holds Writer::written
};

}  // namespace vitrina
