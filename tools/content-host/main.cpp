/*
 * Starts the content host: parses the arguments, generates or loads a catalogue, optionally
 * enlarges and saves it, and hands it to a ContentHost to serve.
 */
#include <optional>
#include <utility>

#include "content-host/CatalogueFolder.h"
#include "content-host/CatalogueGenerator.h"
#include "content-host/ContentHost.h"
#include "content-host/HostCommandLine.h"
#include "host-common/HostMain.h"

using namespace vitrina::contenthost;
using vitrina::hostcommon::HostMain;

int main(int argc, char** argv) {
  const HostMain program("vitrina-content-host", HostCommandLine::Usage());
  HostCommandLine line;
  if (const std::optional<int> status = program.Parse(argc, argv, HostCommandLine::Parse, line)) return *status;
  HostMain::BlockStopSignals();
  return program.Run([&] {
    Catalogue catalogue = line.generate ? CatalogueGenerator::Generate(line.seed, line.videosPerCategory)
                                        : CatalogueFolder::Load(line.catalogueFolder);
    if (line.tinyReplyMb > 0) {
      // Parse has made sure of --generate here. For example, 3 MB becomes 3145728 bytes.
      CatalogueGenerator::AddTinyItems(catalogue, "59281", static_cast<std::size_t>(line.tinyReplyMb) * 1024 * 1024);
    }
    // Saved after the tiny items are added, so the folder contains them, and before the next line
    // moves the catalogue away.
    if (!line.writeFolder.empty()) CatalogueFolder::Save(catalogue, line.writeFolder);
    ContentHost host(line.settings, std::move(catalogue));
    HostMain::Serve(host, line.faults, line.port);
  });
}
