/*
 * Keeps one process-wide callback that receives addresses, and can build one that starts an
 * external program. OpenURL only dispatches: without a callback the address goes to the log. The
 * built callback spawns the program, then leaves waiting for the child to a detached thread.
 */
#include "platform/os/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/ThreadName.h"

extern char** environ;

namespace vitrina::os {

namespace {

Browser::Opener& CurrentOpener() {
  static Browser::Opener opener;
  return opener;
}

}  // namespace

void Browser::OpenURL(const std::string& address) {
  if (const Opener& opener = CurrentOpener()) {
    opener(address);
    return;
  }
  engine::Log::Info("Open address (no desktop to open it on): " + address);
}

Browser::Opener Browser::SetOpener(Opener opener) { return std::exchange(CurrentOpener(), std::move(opener)); }

Browser::Opener Browser::SystemOpener(std::string program) {
  return [program = std::move(program)](const std::string& address) {
    // argv takes pointers to writable, NUL-terminated characters, hence the copies.
    std::vector<char> name(program.begin(), program.end());
    name.push_back('\0');
    std::vector<char> argument(address.begin(), address.end());
    argument.push_back('\0');
    char* argv[] = {name.data(), argument.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number itself, so the message is built from `failure`, not
    // errno.
    const int failure = posix_spawnp(&child, name.data(), nullptr, nullptr, argv, environ);
    if (failure != 0) {
      engine::Log::Error("Cannot open an address: " + program + " cannot be started (" + std::strerror(failure) + ")");
      return;
    }
    // The opener returns at once; its end is only collected, so no finished child lingers.
    std::thread([child] {
      engine::ThreadName::Set("vitrina-opener");
      int status = 0;
      // A signal can interrupt the wait before the child has ended; only then is it repeated.
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  };
}

}  // namespace vitrina::os
