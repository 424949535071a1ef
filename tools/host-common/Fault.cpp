/*
 * Reads a fault from its comma-separated text and writes one out for the log. Parse walks the
 * items from left to right and throws std::invalid_argument at the first bad one; a later item
 * overwrites an earlier one of the same kind. Describe works from the fields alone, so its items
 * come in a fixed order, whatever order they were given in.
 */
#include "host-common/Fault.h"

#include <charconv>
#include <stdexcept>

namespace vitrina::hostcommon {

namespace {

// from_chars stops at the first character that is no digit, so "2x" is caught by the end test,
// while an empty or overflowing value is caught by the error test.
int Number(std::string_view item, std::string_view digits) {
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) {
    throw std::invalid_argument("fault item \"" + std::string(item) + "\" needs a whole number");
  }
  return value;
}

}  // namespace

Fault Fault::Parse(std::string_view text) {
  Fault fault;
  std::size_t start = 0;
  // For "status:503,times:2" (18 characters) the items begin at 0 and 11, and start = 19 then ends
  // the loop. Because start may equal the size, an empty text or a trailing comma yields an empty
  // item, which is refused as unknown.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(',', start), text.size());
    const std::string_view item = text.substr(start, end - start);
    const std::size_t colon = item.find(':');
    const std::string_view name = item.substr(0, colon);
    const std::string_view value = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
    if (name == "status") {
      fault.httpStatus = Number(item, value);
    } else if (name == "code") {
      fault.replyCode = Number(item, value);
    } else if (name == "error") {
      fault.replyError = Number(item, value);
    } else if (name == "body" && value == "malformed") {
      fault.body = Body::Malformed;
    } else if (name == "body" && value == "truncated") {
      fault.body = Body::Truncated;
    } else if (name == "body" && value == "notpicture") {
      fault.body = Body::NotPicture;
    } else if (name == "body" && value == "hugepicture") {
      fault.body = Body::HugePicture;
    } else if (name == "delay") {
      fault.delay = std::chrono::milliseconds(Number(item, value));
    } else if (item == "stall") {
      // The whole item is compared, so "stall:1" is refused; the same goes for drop.
      fault.stall = true;
    } else if (item == "drop") {
      fault.drop = true;
    } else if (name == "times") {
      fault.times = Number(item, value);
    } else {
      throw std::invalid_argument("unknown fault item \"" + std::string(item) + "\"");
    }
    start = end + 1;
  }
  return fault;
}

std::string Fault::Describe() const {
  std::string text;
  const auto add = [&text](const std::string& part) {
    if (!text.empty()) text.push_back(',');
    text.append(part);
  };
  if (httpStatus) add("status:" + std::to_string(*httpStatus));
  if (replyCode) add("code:" + std::to_string(*replyCode));
  if (replyError) add("error:" + std::to_string(*replyError));
  // Parse has no such item, so this text cannot be fed back to it.
  if (replacementBody) add("body:replaced");
  if (body == Body::Malformed) add("body:malformed");
  if (body == Body::Truncated) add("body:truncated");
  if (body == Body::NotPicture) add("body:notpicture");
  if (body == Body::HugePicture) add("body:hugepicture");
  if (delay.count() > 0) add("delay:" + std::to_string(delay.count()));
  if (stall) add("stall");
  if (drop) add("drop");
  return text;
}

}  // namespace vitrina::hostcommon
