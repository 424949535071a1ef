/*
 * Lowers the soft descriptor limit on construction and puts the saved limit back on destruction.
 */
#include "support/NoFreeFileDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace vitrina::testing {

NoFreeFileDescriptors::NoFreeFileDescriptors() {
  if (::getrlimit(RLIMIT_NOFILE, &saved_) != 0) throw std::runtime_error("cannot read the descriptor limit");
  // open returns the lowest unused number: with 0 to 4 in use it gives 5, and a soft limit of 5
  // allows only 0 to 4.
  const int lowest_free = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (lowest_free < 0) throw std::runtime_error("cannot find the lowest free descriptor");
  ::close(lowest_free);
  rlimit lowered = saved_;
  lowered.rlim_cur = static_cast<rlim_t>(lowest_free);
  if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0) throw std::runtime_error("cannot lower the descriptor limit");
}

NoFreeFileDescriptors::~NoFreeFileDescriptors() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

}  // namespace vitrina::testing
