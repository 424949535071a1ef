/*
 * Makes one process the holder of a data folder through an flock on a file inside it. Acquire
 * opens the file, tries the lock without waiting, and only then records its process id, which a
 * refused process reads back for its error text. Each early return closes the descriptor through
 * its owner.
 */
#include "platform/os/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace vitrina::os {

namespace {

std::string Describe(const std::string& what, const std::filesystem::path& path, int error) {
  return what + " " + path.string() + ": " + std::strerror(error);
}

// The process id written in the lock file, or "unknown" when it holds none yet.
std::string HolderOf(int fd) {
  char buffer[32] = {};
  const ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
  std::string_view text(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  // "4312\n" has become "4312" by now. An empty text is possible, as a holder takes the lock
  // before it writes its id.
  const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  return digits ? std::string(text) : std::string("unknown");
}

}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& error) {
  const std::filesystem::path file = folder / kFileName;
  FileDescriptor fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!fd.valid()) {
    error = Describe("cannot open the lock file", file, errno);
    return nullptr;
  }
  while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      error = "the data folder " + folder.string() + " is in use by another Vitrina (process " + HolderOf(fd.get()) + ")";
    } else {
      error = Describe("cannot lock", file, errno);
    }
    return nullptr;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Done only under the lock, so that a refused process cannot wipe the holder's id. Without the
  // truncation, "977\n" written over "12345\n" would leave "977\n5\n".
  if (::ftruncate(fd.get(), 0) != 0 || ::pwrite(fd.get(), pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    error = Describe("cannot write the lock file", file, errno);
    return nullptr;
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(file, std::move(fd)));
}

}  // namespace vitrina::os
