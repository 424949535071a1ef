/*
 * Turns the program's arguments into a filled-in HostCommandLine in two stages. A loop first
 * stores the options as they come, so their order does not matter; a repeated option replaces its
 * earlier value, while --fault adds to a list. Checks on how options combine run after the loop,
 * once all of them are known, and the secret file is read there too. main then uses the result to
 * choose the catalogue source and start the host.
 */
#include "content-host/HostCommandLine.h"

#include <stdexcept>

#include "host-common/OptionReader.h"
#include "host-common/SecretFile.h"

namespace vitrina::contenthost {

HostCommandLine HostCommandLine::Parse(const std::vector<std::string>& args) {
  HostCommandLine line;
  // HostSettings has this off by default; the command line turns it on unless --quiet is given.
  line.settings.echoLog = true;
  std::string secret_file;
  for (hostcommon::OptionReader options(args); options.Next();) {
    const std::string& option = options.option();
    if (option == "--help") {
      line.help = true;
    } else if (option == "--api-key") {
      line.settings.apiKey = options.Value();
    } else if (option == "--api-secret") {
      line.settings.apiSecret = options.Value();
    } else if (option == "--api-secret-file") {
      secret_file = options.Value();
    } else if (option == "--campaign") {
      line.settings.campaign = options.Value();
    } else if (option == "--asset-base") {
      line.settings.assetBase = options.Value();
    } else if (option == "--port") {
      line.port = static_cast<int>(options.WholeNumber(0, 65535));
    } else if (option == "--catalogue") {
      line.catalogueFolder = options.Value();
      // A loaded catalogue brings its own pictures. With --generate this stays empty, and
      // PictureRoutes then serves made covers only.
      line.settings.pictureFolder = line.catalogueFolder;
    } else if (option == "--generate") {
      line.generate = true;
    } else if (option == "--seed") {
      line.seed = static_cast<std::uint32_t>(options.WholeNumber(0, UINT32_MAX));
    } else if (option == "--videos-per-category") {
      line.videosPerCategory = static_cast<int>(options.WholeNumber(0, 100000));
    } else if (option == "--tiny-reply-mb") {
      line.tinyReplyMb = static_cast<int>(options.WholeNumber(0, 1024));
    } else if (option == "--write-catalogue") {
      line.writeFolder = options.Value();
    } else if (option == "--fault") {
      // Kept as raw text and handed on by main, so a malformed fault passes this parser.
      line.faults.push_back(options.Value());
    } else if (option == "--media") {
      line.settings.mediaFolder = options.Value();
    } else if (option == "--quiet") {
      line.settings.echoLog = false;
    } else {
      options.RejectUnknown();
    }
  }
  // Returns before the checks below, so --help works without the key, secret and catalogue that a
  // real run needs.
  if (line.help) return line;
  if (line.settings.apiKey.empty()) throw std::invalid_argument("--api-key is required");
  if (!secret_file.empty()) {
    if (!line.settings.apiSecret.empty()) throw std::invalid_argument("give either --api-secret or --api-secret-file");
    line.settings.apiSecret = hostcommon::SecretFile::Read(secret_file, "--api-secret-file");
  }
  // Tests the value rather than the option, so an empty --api-secret counts as missing.
  if (line.settings.apiSecret.empty()) throw std::invalid_argument("--api-secret or --api-secret-file is required");
  // Both sides are true when both sources are given and both false when neither is, so equality
  // rejects the two wrong cases at once.
  if (line.generate == !line.catalogueFolder.empty()) {
    throw std::invalid_argument("give either --catalogue DIR or --generate");
  }
  if (line.tinyReplyMb > 0 && !line.generate) throw std::invalid_argument("--tiny-reply-mb goes with --generate");
  return line;
}

// Category 59281 is also written out in main, where its tiny items are added, so the two must
// change together.
std::string HostCommandLine::Usage() {
  return "usage: vitrina-content-host --api-key KEY (--api-secret-file FILE | --api-secret SECRET)\n"
         "           (--catalogue DIR | --generate [--seed N] [--videos-per-category M] [--tiny-reply-mb S])\n"
         "           [--port N] [--campaign CMP] [--asset-base URL] [--write-catalogue DIR]\n"
         "           [--fault PATH[@CATEGORY]=ITEMS]... [--media DIR] [--quiet]\n"
         "Serves /Rubric/List.json and /Content/List.json on 127.0.0.1 (port 0: a free one) and\n"
         "prints \"listening on 127.0.0.1:PORT\" first. Pictures: the .jpg/.png files of the\n"
         "catalogue folder by relative path, and covers made on the fly under /covers/.\n"
         "With --media DIR: test media made with ffmpeg into DIR at the first start, served under\n"
         "/media/ and as every catalogue stream address under /streams/.\n"
         "--tiny-reply-mb S adds to the generated category 59281 at least S megabytes of tiny items\n"
         "(an id and nothing else), which the app reads and keeps none of.\n"
         "A fault PATH ending in * applies to every path it begins. Fault items: status:N code:N\n"
         "error:N body:malformed body:truncated body:notpicture body:hugepicture delay:MS stall\n"
         "drop times:N, joined by commas.\n"
         "The secret is best given in a file (its text, one final line break ignored): a command\n"
         "line can be read by every user of the machine.\n";
}

}  // namespace vitrina::contenthost
