/*
 * Reads a whole file as a secret, drops one final line break and refuses an empty result.
 */
#include "host-common/SecretFile.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vitrina::hostcommon {

std::string SecretFile::Read(const std::string& file, const std::string& option) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) throw std::invalid_argument(option + ": cannot read " + file);
  std::string secret = text.str();
  // "\n" goes before "\r", so "abc\r\n" becomes "abc", while "abc\n\n" keeps its first line break.
  if (secret.ends_with('\n')) secret.pop_back();
  if (secret.ends_with('\r')) secret.pop_back();
  if (secret.empty()) throw std::invalid_argument(option + ": " + file + " holds no secret");
  return secret;
}

}  // namespace vitrina::hostcommon
