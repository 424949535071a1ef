#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "content-host/CatalogueFolder.h"
#include "content-host/CatalogueGenerator.h"
#include "content-host/ContentHost.h"
#include "content-host/HostCommandLine.h"

using namespace vitrina::contenthost;

int main(int argc, char** argv) {
  HostCommandLine line;
  try {
    line = HostCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "vitrina-content-host: %s\n%s", failure.what(), HostCommandLine::Usage().c_str());
    return 2;
  }
  if (line.help) {
    std::fputs(HostCommandLine::Usage().c_str(), stdout);
    return 0;
  }

  // The server's threads inherit this mask, so only sigwait below sees the stop signals.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  try {
    Catalogue catalogue = line.generate ? CatalogueGenerator::Generate(line.seed, line.videosPerCategory)
                                        : CatalogueFolder::Load(line.catalogueFolder);
    if (!line.writeFolder.empty()) CatalogueFolder::Save(catalogue, line.writeFolder);
    ContentHost host(line.settings, std::move(catalogue));
    for (const std::string& fault : line.faults) host.SetFault(fault);
    host.Start(line.port);
    std::printf("listening on 127.0.0.1:%d\n", host.port());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop_signals, &signal);
    host.Stop();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "vitrina-content-host: %s\n", failure.what());
    return 1;
  }
  return 0;
}
