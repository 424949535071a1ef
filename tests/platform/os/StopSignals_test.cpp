#include "platform/os/StopSignals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace vitrina::os {
namespace {

int g_wakes = 0;
void CountWake() noexcept { ++g_wakes; }

void (*Handler(int signal))(int) {
  struct sigaction current = {};
  sigaction(signal, nullptr, &current);
  return current.sa_handler;
}

// The first signal is kept and wakes; the handling from before comes back at the end, and an
// ignored signal is left ignored throughout.
TEST(StopSignalsTest, TheFirstSignalIsKeptAndWakesAndTheEarlierHandlingComesBack) {
  const auto before_term = std::signal(SIGTERM, SIG_DFL);
  const auto before_hup = std::signal(SIGHUP, SIG_IGN);
  g_wakes = 0;
  {
    const StopSignals signals(&CountWake);
    EXPECT_EQ(StopSignals::received(), 0);
    EXPECT_EQ(Handler(SIGHUP), SIG_IGN);
    EXPECT_NE(Handler(SIGTERM), SIG_DFL);
    std::raise(SIGHUP);  // ignored: nothing happens
    EXPECT_EQ(StopSignals::received(), 0);
    std::raise(SIGTERM);
    EXPECT_EQ(StopSignals::received(), SIGTERM);
    EXPECT_EQ(g_wakes, 1);
    EXPECT_EQ(StopSignals::ExitStatus(SIGTERM), 143);
  }
  EXPECT_EQ(Handler(SIGTERM), SIG_DFL);
  EXPECT_EQ(Handler(SIGHUP), SIG_IGN);
  {
    const StopSignals again;
    EXPECT_EQ(StopSignals::received(), 0) << "each instance starts with none received";
  }
  std::signal(SIGTERM, before_term);
  std::signal(SIGHUP, before_hup);
}

}  // namespace
}  // namespace vitrina::os
