#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vitrina::hostcommon {

// The frame of a local host program's main: its command line, its error line and exit statuses,
// and serving until SIGINT or SIGTERM.
//
//   int main(int argc, char** argv) {
//     const HostMain program("vitrina-content-host", HostCommandLine::Usage());
//     HostCommandLine line;
//     if (const std::optional<int> status = program.Parse(argc, argv, HostCommandLine::Parse, line)) return *status;
//     HostMain::BlockStopSignals();
//     return program.Run([&] {
//       ContentHost host(line.settings, ...);
//       HostMain::Serve(host, line.faults, line.port);
//     });
//   }
class HostMain {
 public:
  static constexpr int kDone = 0;
  static constexpr int kFailed = 1;
  static constexpr int kBadCommandLine = 2;

  // `program` begins every error line ("vitrina-content-host: ..."); `usage` is the text of --help.
  HostMain(std::string program, std::string usage) : program_(std::move(program)), usage_(std::move(usage)) {}

  // Reads argv's arguments into `line` with `parse`, which throws a std::exception naming what is
  // wrong. Returns the status main ends with at once: kBadCommandLine when `parse` throws (the
  // message and the usage on standard error), kDone when `line.help` is set (the usage on
  // standard output); none when main goes on.
  template <typename Line>
  std::optional<int> Parse(int argc, char** argv, Line (*parse)(const std::vector<std::string>&), Line& line) const {
    try {
      line = parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& failure) {
      return BadCommandLine(failure);
    }
    if (!line.help) return std::nullopt;
    PrintUsage();
    return kDone;
  }

  // Runs `work`: kDone, or kFailed with one line "PROGRAM: WHAT" on standard error when it throws
  // a std::exception.
  int Run(const std::function<void()>& work) const;

  // Blocks SIGINT and SIGTERM in the calling thread, and so in every thread and child process it
  // starts afterwards, so that only Serve's wait takes them. Call before starting any thread.
  static void BlockStopSignals();

  // Sets `faults` (each "PATH[@KEY]=ITEMS", as on the command line; std::invalid_argument for a
  // bad one) on `host`, starts it on `port`, prints "listening on 127.0.0.1:PORT" on standard
  // output, flushed at once, and serves until SIGINT or SIGTERM (blocked by BlockStopSignals
  // first), then stops the host. `Host` has SetFault(std::string_view), Start(int), port() and Stop().
  template <typename Host>
  static void Serve(Host& host, const std::vector<std::string>& faults, int port) {
    for (const std::string& fault : faults) host.SetFault(fault);
    host.Start(port);
    AnnounceAndWait(host.port());
    host.Stop();
  }

 private:
  int BadCommandLine(const std::exception& failure) const;
  void PrintUsage() const;
  static void AnnounceAndWait(int port);

  std::string program_;
  std::string usage_;
};

}  // namespace vitrina::hostcommon
