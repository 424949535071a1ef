#pragma once

#include <boost/json/error.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace vitrina {

// How the whole-text parser words a failed \u escape that a parser fed in pieces met.
//
// Boost.JSON reads a \u escape at once when at least 11 bytes of its piece follow the escape's
// "u", and byte by byte otherwise: an escape split between two pieces, or one near the end of the
// text. The two ways word two failures differently:
//   - a lone trailing surrogate ("\udc00"): at once "illegal leading surrogate", byte by byte
//     "illegal trailing surrogate";
//   - a leading surrogate followed by an escape that is not a trailing one ("\ud800\u0041"): at
//     once "illegal trailing surrogate", byte by byte "expected hex digit".
// The whole text's parser reads every escape at once but those in the text's last 10 bytes, so a
// failure of the byte-by-byte way gets the words (and offset) of the other when the text goes on
// far enough. Only the bytes' values decide; which way the fed parser took shows in the bytes
// before the failure (the words differ in where each way stops).
// One reader's: not thread-safe.
class EscapeFailureWording {
 public:
  struct Failure {
    std::size_t offset = 0;  // in the whole text
    boost::json::error_code error;
  };

  // The bytes given to the parser, in order; a failing piece up to where it failed.
  void Saw(std::string_view bytes);
  // The parser failed as `failure` says, the bytes before it given to Saw, with `after` bytes of
  // the text known past the failure: the failure in the whole text's words, as far as they are
  // known. When they depend on bytes still to come, More tells them.
  Failure Reword(Failure failure, std::size_t after);
  // `count` more bytes of the text came after a failure: its whole text's words, once they differ
  // from those Reword gave.
  std::optional<Failure> More(std::size_t count);
  // A new text begins.
  void Reset();

 private:
  // The last bytes given to Saw, oldest first: enough for two escapes.
  std::array<char, 11> recent_{};
  std::size_t recent_size_ = 0;
  std::optional<Failure> pending_;  // the words once pending_needs_ more bytes have come
  std::size_t pending_needs_ = 0;
};

}  // namespace vitrina
