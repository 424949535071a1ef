/*
 * Checks that a data folder has one holder at a time and that the lock ends with its holder,
 * whether by leaving scope or by a killed process. `Acquire` gives an object that tests false on
 * refusal, with the reason in `error`; the lock lasts as long as that object.
 */
#include "platform/os/DataFolderLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "support/FileContents.h"
#include "support/TempDir.h"

namespace vitrina::os {
namespace {

TEST(DataFolderLockTest, OneHolderAtATimeAndTheRefusalNamesTheHolder) {
  testing::TempDir dir;
  std::string error;
  {
    const auto first = DataFolderLock::Acquire(dir.path(), error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(testing::ReadFile(dir / DataFolderLock::kFileName), std::to_string(::getpid()) + "\n");
    // A second open of the lock file is a second holder, even in the same process.
    EXPECT_FALSE(DataFolderLock::Acquire(dir.path(), error));
    EXPECT_EQ(error, "the data folder " + dir.path().string() + " is in use by another Vitrina (process " +
                         std::to_string(::getpid()) + ")");
  }
  error.clear();
  // The first lock was released at the end of its block.
  EXPECT_TRUE(DataFolderLock::Acquire(dir.path(), error)) << error;
}

TEST(DataFolderLockTest, TheLockDiesWithAKilledProcess) {
  testing::TempDir dir;
  // The pipe orders the two processes: the parent's read blocks until the child has tried to take
  // the lock.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string error;
    const auto lock = DataFolderLock::Acquire(dir.path(), error);
    const char held = lock ? '1' : '0';
    (void)!::write(ready[1], &held, 1);
    // The child never leaves this loop, so neither its lock's destructor nor the rest of the test
    // runs in it.
    for (;;) ::pause();
  }
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, '1');
  std::string error;
  EXPECT_FALSE(DataFolderLock::Acquire(dir.path(), error));
  EXPECT_NE(error.find("(process " + std::to_string(child) + ")"), std::string::npos) << error;

  ::kill(child, SIGKILL);
  // `kill` only sends the signal; waiting until the child is gone keeps the next `Acquire` from
  // racing with its exit.
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  error.clear();
  EXPECT_TRUE(DataFolderLock::Acquire(dir.path(), error)) << error;
}

}  // namespace
}  // namespace vitrina::os
