/*
 * Starts a child program with its standard output on a pipe, takes the port from its first line,
 * and later ends it. A pid_ of -1 means there is no child to signal or reap, which lets Stop and
 * the destructor run in any case.
 */
#include "support/HostProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vitrina::testing {

HostProcess::HostProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& stderrFile) {
  int out[2];
  if (pipe(out) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  if (!stderrFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, fgets sees end of file when the child exits without
  // printing, instead of waiting forever.
  close(out[1]);
  output_ = fdopen(out[0], "r");
  if (output_ == nullptr) {
    close(out[0]);
    return;
  }
  char line[256] = {};
  if (pid_ < 0 || std::fgets(line, sizeof line, output_) == nullptr) return;
  first_line_ = line;
  if (!first_line_.empty() && first_line_.back() == '\n') first_line_.pop_back();
  int port = 0;
  char rest = 0;
  // The %c must find nothing: a line ending in ":8443" converts one item and is accepted, while
  // ":8443x" converts two and leaves port_ at 0.
  if (std::sscanf(first_line_.c_str(), "listening on 127.0.0.1:%d%c", &port, &rest) == 1) port_ = port;
}

HostProcess::~HostProcess() {
  Stop();
  if (output_ != nullptr) std::fclose(output_);
}

int HostProcess::Stop() {
  if (pid_ < 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  const pid_t ended = waitpid(pid_, &status, 0);
  // Forgetting the pid keeps a second Stop from signalling a number the system may have reused.
  pid_ = -1;
  return ended >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vitrina::testing
