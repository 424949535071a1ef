#include "checks/ContentReplyCheck.h"

#include <cstdint>
#include <vector>

#include "catalogue/wire/ContentReplyReader.h"
#include "checks/ContentReplyReference.h"

namespace vitrina::fuzz {

namespace {

constexpr std::int32_t kRubric = 59251;

std::size_t TakeByte(std::string_view& input) {
  const std::size_t byte = static_cast<unsigned char>(input.front());
  input.remove_prefix(1);
  return byte;
}

// The description with the offset of a syntax error left out: inside a \u escape, Boost.JSON's
// parser stops a byte or two later when it reads the escape byte by byte (as a piece's end makes
// it) than when it reads it at once.
std::string WithoutOffset(std::string text) {
  constexpr std::string_view kOffset = "at offset ";
  const std::size_t at = text.find(kOffset);
  if (at == std::string::npos) return text;
  const std::size_t digits = at + kOffset.size();
  std::size_t end = digits;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return text.replace(digits, end - digits, "N");
}

ContentReply ReadInPieces(ContentReplyReader& reader, std::string_view text, const std::vector<std::size_t>& pieces) {
  std::size_t at = 0;
  for (std::size_t n = 0; at < text.size(); ++n) {
    const std::size_t piece = pieces.empty() ? text.size() : pieces[n % pieces.size()];
    reader.Write(text.substr(at, piece));
    at += piece;
  }
  return reader.Finish();
}

}  // namespace

std::string ContentReplyCheck::Run(std::string_view input) {
  std::vector<std::size_t> pieces;
  if (!input.empty()) {
    for (std::size_t count = TakeByte(input) % 8; count > 0 && !input.empty(); --count) pieces.push_back(TakeByte(input) + 1);
  }
  const std::string expected = WithoutOffset(ContentReplyReference::Describe(ContentReplyReference::Read(input, kRubric)));
  ContentReplyReader reader(kRubric);
  const std::string read = WithoutOffset(ContentReplyReference::Describe(ReadInPieces(reader, input, pieces)));
  std::string cuts;
  for (std::size_t piece : pieces) cuts += " " + std::to_string(piece);
  if (read != expected) return "read in pieces of" + cuts + ":\n  reader: " + read + "\n  whole:  " + expected;
  const std::string again = WithoutOffset(ContentReplyReference::Describe(ReadInPieces(reader, input, {})));
  if (again != expected) return "read again after Finish:\n  reader: " + again + "\n  whole:  " + expected;
  return "";
}

}  // namespace vitrina::fuzz
