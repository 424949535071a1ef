#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace vitrina::testing {

// A program run as a child process with its standard output and error discarded, for tests that
// kill it midway. The destructor kills (SIGKILL) and reaps it when Kill has not.
class QuietProcess {
 public:
  QuietProcess(const std::string& program, const std::vector<std::string>& args);
  ~QuietProcess();
  QuietProcess(const QuietProcess&) = delete;
  QuietProcess& operator=(const QuietProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // Sends SIGKILL and waits for the end: true when the program was still running and the signal
  // ended it.
  bool Kill();
  // Sends `signal` and waits for the end: the exit status, or -1 when the program did not exit by
  // itself (a signal ended it, or it was not running).
  int Stop(int signal);

 private:
  // Sends `signal` and reaps the program: its wait status, or none.
  bool SignalAndWait(int signal, int& status);

  pid_t pid_ = -1;
};

}  // namespace vitrina::testing
