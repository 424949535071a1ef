#pragma once

#include <string>

namespace vitrina::hostcommon {

// A secret given to a host in a file: a command line can be read by every user of the machine.
class SecretFile {
 public:
  // The whole text of `file` but one final line break ("\n" or "\r\n"). Throws
  // std::invalid_argument naming `option` and the file (never its text) when the file cannot be
  // read or holds no secret.
  static std::string Read(const std::string& file, const std::string& option);
};

}  // namespace vitrina::hostcommon
