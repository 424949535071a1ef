#include "positions/WatchPositions.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <algorithm>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>
#include <unordered_set>

#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/store/DurableFile.h"

namespace vitrina {

namespace {

constexpr const char* kVideos = "videos";
constexpr const char* kId = "id";
constexpr const char* kPosition = "position";
constexpr const char* kDuration = "duration";

// The member `key` of `object` as an int within [low, int max]; none when absent or another type.
std::optional<int> IntMember(const boost::json::object& object, const char* key, std::int64_t low) {
  const boost::json::value* value = object.if_contains(key);
  if (value == nullptr || !value->is_int64()) return std::nullopt;
  const std::int64_t n = value->get_int64();
  if (n < low || n > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(n);
}

// The entries of a file's text, most recent first, or none when the text is not what Text writes:
// an object whose "videos" array holds objects of an id (not negative), a position (not negative,
// at most the duration) and a duration (above 0), no id twice.
std::optional<std::vector<WatchPositions::Entry>> Parse(std::string_view text, std::string& problem) {
  boost::system::error_code ec;
  const boost::json::value parsed = boost::json::parse(text, ec);
  if (ec) {
    problem = ec.message();
    return std::nullopt;
  }
  const boost::json::array* videos = nullptr;
  if (parsed.is_object()) {
    if (const boost::json::value* member = parsed.as_object().if_contains(kVideos)) videos = member->if_array();
  }
  if (videos == nullptr) {
    problem = "no list of videos";
    return std::nullopt;
  }
  std::vector<WatchPositions::Entry> entries;
  std::unordered_set<std::int32_t> seen;
  for (const boost::json::value& item : *videos) {
    const boost::json::object* object = item.if_object();
    const auto id = object != nullptr ? IntMember(*object, kId, 0) : std::nullopt;
    const auto position = object != nullptr ? IntMember(*object, kPosition, 0) : std::nullopt;
    const auto duration = object != nullptr ? IntMember(*object, kDuration, 1) : std::nullopt;
    if (!id || !position || !duration || *position > *duration || !seen.insert(*id).second) {
      problem = "entry " + std::to_string(entries.size() + 1) + " is not a video's position";
      return std::nullopt;
    }
    entries.push_back({*id, *position, *duration});
  }
  if (entries.size() > WatchPositions::kCapacity) entries.resize(WatchPositions::kCapacity);
  return entries;
}

}  // namespace

// The file's writes: a thread that writes the newest contents queued, and the writes of the UI
// thread itself. A write of an older version than the file holds does nothing.
struct WatchPositions::Writer {
  Writer(std::filesystem::path f, engine::MainThreadQueue* q) : file(std::move(f)), queue(q) {
    if (queue != nullptr) thread = std::thread([this] { Run(); });
  }

  ~Writer() { StopThread(); }

  // Ends the thread, dropping what it had not taken yet.
  void StopThread() {
    if (!thread.joinable()) return;
    {
      const std::lock_guard lock(mutex);
      stop = true;
    }
    wake.notify_one();
    thread.join();
  }

  // Any thread. Writes `text`, the store's contents at `version`: an empty text or the error.
  std::string Write(std::uint64_t version, const std::string& text) {
    const std::lock_guard lock(file_mutex);
    if (version <= written) return {};
    std::string error = store::DurableFile::Replace(file, text);
    if (error.empty()) written = version;
    return error;
  }

  std::uint64_t Written() {
    const std::lock_guard lock(file_mutex);
    return written;
  }

  // UI thread: hands the contents at `version` to the thread, in place of any not yet taken.
  void Queue(std::uint64_t version, std::string text) {
    {
      const std::lock_guard lock(mutex);
      pending = {version, std::move(text)};
    }
    wake.notify_one();
  }

  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stop || pending.has_value(); });
      if (stop) return;
      auto [version, text] = std::move(*pending);
      pending.reset();
      lock.unlock();
      const std::string error = Write(version, text);
      if (!error.empty()) queue->Post([error] { engine::Log::Error("cannot keep the watched positions: " + error); });
      lock.lock();
    }
  }

  const std::filesystem::path file;
  engine::MainThreadQueue* const queue;
  std::mutex file_mutex;
  std::uint64_t written = 0;  // guarded by file_mutex
  std::mutex mutex;
  std::condition_variable wake;
  std::optional<std::pair<std::uint64_t, std::string>> pending;  // guarded by mutex
  bool stop = false;                                              // guarded by mutex
  std::thread thread;
};

WatchPositions::WatchPositions(std::filesystem::path file, engine::MainThreadQueue* queue)
    : writer_(std::make_unique<Writer>(std::move(file), queue)) {
  Load();
}

WatchPositions::~WatchPositions() {
  // The thread ends first; what it had not written is written here.
  writer_->StopThread();
  Flush();
}

const std::filesystem::path& WatchPositions::file() const { return writer_->file; }

void WatchPositions::Load() {
  const store::DurableFile::ReadResult read = store::DurableFile::Read(writer_->file);
  if (read.status == store::DurableFile::ReadResult::Status::Missing) return;
  if (read.status == store::DurableFile::ReadResult::Status::Failed) {
    read_error_ = read.error;
    engine::Log::Error("the watched positions are not kept in this run: " + read_error_);
    return;
  }
  std::string problem;
  if (auto entries = Parse(read.contents, problem)) {
    entries_ = std::move(*entries);
    return;
  }
  const std::string damaged = "the watched positions file " + file().string() + " is damaged (" + problem + ")";
  std::string error;
  const std::filesystem::path aside = store::DurableFile::KeepAside(file(), error);
  engine::Log::Error(damaged + (aside.empty() ? "" : "; kept as " + aside.string()) + ", starting with none");
  if (!error.empty()) engine::Log::Error(error);
}

bool WatchPositions::Save(std::int32_t videoId, int position, int duration) {
  if (videoId < 0 || duration <= 0 || position < 0) return false;
  std::erase_if(entries_, [videoId](const Entry& e) { return e.videoId == videoId; });
  entries_.insert(entries_.begin(), Entry{videoId, std::min(position, duration), duration});
  if (entries_.size() > kCapacity) entries_.resize(kCapacity);
  Changed();
  return true;
}

std::optional<WatchPositions::Entry> WatchPositions::Find(std::int32_t videoId) const {
  const auto it = std::find_if(entries_.begin(), entries_.end(), [videoId](const Entry& e) { return e.videoId == videoId; });
  if (it == entries_.end()) return std::nullopt;
  return *it;
}

bool WatchPositions::InProgress(const Entry& entry) {
  if (entry.duration <= 0) return false;
  const double share = static_cast<double>(entry.position) / entry.duration;
  return share >= kInProgressFrom && share <= kInProgressTo;
}

int WatchPositions::StartPosition(std::int32_t videoId) const {
  const std::optional<Entry> entry = Find(videoId);
  return entry && InProgress(*entry) ? entry->position : 0;
}

std::vector<WatchPositions::Entry> WatchPositions::InProgressEntries() const {
  std::vector<Entry> in_progress;
  std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(in_progress), InProgress);
  return in_progress;
}

std::size_t WatchPositions::RemoveMissing(const std::function<bool(std::int32_t)>& exists) {
  const std::size_t removed = std::erase_if(entries_, [&exists](const Entry& e) { return !exists(e.videoId); });
  if (removed > 0) Changed();
  return removed;
}

std::string WatchPositions::Text() const {
  boost::json::array videos;
  videos.reserve(entries_.size());
  for (const Entry& e : entries_) {
    videos.push_back(boost::json::object{{kId, e.videoId}, {kPosition, e.position}, {kDuration, e.duration}});
  }
  return boost::json::serialize(boost::json::object{{kVideos, std::move(videos)}});
}

void WatchPositions::Changed() {
  ++version_;
  if (read_error_.empty()) {
    if (writer_->thread.joinable()) {
      writer_->Queue(version_, Text());
    } else {
      Flush();
    }
  }
  changed.Raise();
}

bool WatchPositions::Flush() {
  if (!read_error_.empty() || writer_->Written() >= version_) return read_error_.empty();
  const std::string error = writer_->Write(version_, Text());
  if (error.empty()) return true;
  engine::Log::Error("cannot keep the watched positions: " + error);
  return false;
}

}  // namespace vitrina
