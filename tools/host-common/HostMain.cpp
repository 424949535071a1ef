/*
 * Turns a host program's outcome into an exit status and keeps it serving until sigwait takes a
 * stop signal, with no signal handler involved.
 */
#include "host-common/HostMain.h"

#include <csignal>
#include <cstdio>

namespace vitrina::hostcommon {

namespace {

// Shared by the blocking and the waiting: a signal sigwait waits for must be blocked already, or
// its default action ends the process.
sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

}  // namespace

int HostMain::Run(const std::function<void()>& work) const {
  try {
    work();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s: %s\n", program_.c_str(), failure.what());
    return kFailed;
  }
  return kDone;
}

void HostMain::BlockStopSignals() {
  const sigset_t signals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

int HostMain::BadCommandLine(const std::exception& failure) const {
  std::fprintf(stderr, "%s: %s\n%s", program_.c_str(), failure.what(), usage_.c_str());
  return kBadCommandLine;
}

void HostMain::PrintUsage() const { std::fputs(usage_.c_str(), stdout); }

void HostMain::AnnounceAndWait(int port) {
  std::printf("listening on 127.0.0.1:%d\n", port);
  // Standard output is usually fully buffered on a pipe, so a program waiting there for the port
  // would otherwise see nothing.
  std::fflush(stdout);
  const sigset_t signals = StopSignals();
  int signal = 0;
  sigwait(&signals, &signal);
}

}  // namespace vitrina::hostcommon
