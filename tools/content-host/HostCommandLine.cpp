#include "content-host/HostCommandLine.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "host-common/Fault.h"

namespace vitrina::contenthost {

namespace {

long long WholeNumber(const std::string& option, const std::string& text, long long low, long long high) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    throw std::invalid_argument(option + " needs a whole number from " + std::to_string(low) + " to " +
                                std::to_string(high) + ", not \"" + text + "\"");
  }
  return value;
}

// The secret held by `file`: its whole text but one final line break.
std::string SecretFromFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) throw std::invalid_argument("--api-secret-file: cannot read " + file);
  std::string secret = text.str();
  if (secret.ends_with('\n')) secret.pop_back();
  if (secret.ends_with('\r')) secret.pop_back();
  if (secret.empty()) throw std::invalid_argument("--api-secret-file: " + file + " holds no secret");
  return secret;
}

}  // namespace

HostCommandLine HostCommandLine::Parse(const std::vector<std::string>& args) {
  HostCommandLine line;
  line.settings.echoLog = true;
  std::string secret_file;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(option + " needs a value");
      return args[++i];
    };
    if (option == "--help") {
      line.help = true;
    } else if (option == "--api-key") {
      line.settings.apiKey = value();
    } else if (option == "--api-secret") {
      line.settings.apiSecret = value();
    } else if (option == "--api-secret-file") {
      secret_file = value();
    } else if (option == "--campaign") {
      line.settings.campaign = value();
    } else if (option == "--asset-base") {
      line.settings.assetBase = value();
    } else if (option == "--port") {
      line.port = static_cast<int>(WholeNumber(option, value(), 0, 65535));
    } else if (option == "--catalogue") {
      line.catalogueFolder = value();
      line.settings.pictureFolder = line.catalogueFolder;
    } else if (option == "--generate") {
      line.generate = true;
    } else if (option == "--seed") {
      line.seed = static_cast<std::uint32_t>(WholeNumber(option, value(), 0, UINT32_MAX));
    } else if (option == "--videos-per-category") {
      line.videosPerCategory = static_cast<int>(WholeNumber(option, value(), 0, 100000));
    } else if (option == "--write-catalogue") {
      line.writeFolder = value();
    } else if (option == "--fault") {
      line.faults.push_back(value());
    } else if (option == "--media") {
      line.settings.mediaFolder = value();
    } else if (option == "--quiet") {
      line.settings.echoLog = false;
    } else {
      throw std::invalid_argument("unknown option " + option);
    }
  }
  if (line.help) return line;
  if (line.settings.apiKey.empty()) throw std::invalid_argument("--api-key is required");
  if (!secret_file.empty()) {
    if (!line.settings.apiSecret.empty()) throw std::invalid_argument("give either --api-secret or --api-secret-file");
    line.settings.apiSecret = SecretFromFile(secret_file);
  }
  if (line.settings.apiSecret.empty()) throw std::invalid_argument("--api-secret or --api-secret-file is required");
  if (line.generate == !line.catalogueFolder.empty()) {
    throw std::invalid_argument("give either --catalogue DIR or --generate");
  }
  return line;
}

std::string HostCommandLine::Usage() {
  return "usage: vitrina-content-host --api-key KEY (--api-secret-file FILE | --api-secret SECRET)\n"
         "           (--catalogue DIR | --generate [--seed N] [--videos-per-category M])\n"
         "           [--port N] [--campaign CMP] [--asset-base URL] [--write-catalogue DIR]\n"
         "           [--fault PATH[@CATEGORY]=ITEMS]... [--media DIR] [--quiet]\n"
         "Serves /Rubric/List.json and /Content/List.json on 127.0.0.1 (port 0: a free one) and\n"
         "prints \"listening on 127.0.0.1:PORT\" first. Pictures: the .jpg/.png files of the\n"
         "catalogue folder by relative path, and covers made on the fly under /covers/.\n"
         "With --media DIR: test media made with ffmpeg into DIR at the first start, served under\n"
         "/media/ and as every catalogue stream address under /streams/.\n"
         "A fault PATH ending in * applies to every path it begins. Fault items: status:N code:N\n"
         "error:N body:malformed body:truncated body:notpicture body:hugepicture delay:MS stall\n"
         "drop times:N, joined by commas.\n"
         "The secret is best given in a file (its text, one final line break ignored): a command\n"
         "line can be read by every user of the machine.\n";
}

}  // namespace vitrina::contenthost
