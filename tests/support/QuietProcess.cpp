/*
 * Spawns a program with its output discarded and ends it with a signal. Kill, Stop and the
 * destructor all rest on SignalAndWait, which signals and reaps the child once and then forgets
 * its id.
 */
#include "support/QuietProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vitrina::testing {

QuietProcess::QuietProcess(const std::string& program, const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

QuietProcess::~QuietProcess() {
  if (pid_ > 0) Kill();
}

bool QuietProcess::SignalAndWait(int signal, int& status) {
  if (pid_ <= 0) return false;
  kill(pid_, signal);
  const bool reaped = waitpid(pid_, &status, 0) == pid_;
  // Once reaped, the id may be given to another process, so it must not be signalled again.
  pid_ = -1;
  return reaped;
}

bool QuietProcess::Kill() {
  int status = 0;
  // A child that had already exited keeps its own exit status despite the signal, so this gives
  // false.
  return SignalAndWait(SIGKILL, status) && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

int QuietProcess::Stop(int signal) {
  int status = 0;
  return SignalAndWait(signal, status) && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vitrina::testing
