#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vitrina::testing {

// A local host program run as a child process, the way the demo runs it: the constructor waits
// for the first line of its standard output, "listening on 127.0.0.1:PORT". The destructor ends
// the program (SIGTERM) and reaps it when Stop has not, so a failed assertion leaves no process.
class HostProcess {
 public:
  // Runs `program` with `args`; its standard error goes to `stderrFile` (made owner-only), or
  // stays the test's own when empty. Returns once the first line came or the program ended.
  HostProcess(const std::string& program, const std::vector<std::string>& args, const std::string& stderrFile = "");
  ~HostProcess();
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  // The port announced, or 0 when the first line was not the announcement (or never came).
  int port() const { return port_; }
  // The first line of standard output, without its line end; empty when none came.
  const std::string& firstLine() const { return first_line_; }
  // Sends SIGTERM and waits for the end: the exit status, or -1 when the program did not exit by
  // itself (it was killed, or never started).
  int Stop();

 private:
  pid_t pid_ = -1;
  std::FILE* output_ = nullptr;
  std::string first_line_;
  int port_ = 0;
};

}  // namespace vitrina::testing
