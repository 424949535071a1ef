/*
 * Builds the expected result of a content reply, and turns a reply into text so that two can be
 * compared as strings. Read parses the whole text at once, copies the reply's head and then maps
 * the items in order. Failures travel as exception pointers inside the ContentReply, and Describe
 * opens them again through What to get their messages.
 */
#include "checks/ContentReplyReference.h"

#include <exception>

#include "catalogue/wire/ContentMapping.h"
#include "catalogue/wire/VideoApiResponse.h"
#include "platform/net/JsonMapping.h"
#include "platform/store/DateTime.h"

namespace vitrina::fuzz {

namespace {

std::string What(const std::exception_ptr& failure) {
  if (!failure) return "";
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  }
}

}  // namespace

ContentReply ContentReplyReference::Read(std::string_view text, std::int32_t rubricId) {
  ContentReply reply;
  VideoApiResponse parsed;
  try {
    parsed = net::FromJson<VideoApiResponse>(text);
  } catch (...) {
    reply.parseFailure = std::current_exception();
    return reply;
  }
  reply.code = parsed.code;
  reply.error = parsed.error;
  reply.hasList = parsed.data.data.has_value();
  if (!reply.hasList) return reply;
  try {
    // i counts the items of the reply, so an item that maps to nothing leaves a gap: if item 1 of
    // 3 is skipped, the two videos are mapped with 0 and 2.
    for (std::size_t i = 0; i < parsed.data.data->size(); ++i) {
      if (auto video = MapContentItem((*parsed.data.data)[i], rubricId, static_cast<std::int32_t>(i))) {
        reply.songs.push_back(std::move(*video));
      }
    }
  } catch (...) {
    reply.failure = std::current_exception();
    reply.songs.clear();
  }
  return reply;
}

std::string ContentReplyReference::Describe(const ContentReply& reply) {
  std::string text = "code=" + std::to_string(reply.code) + " error=" + std::to_string(reply.error) +
                     " list=" + std::to_string(reply.hasList) + " failure=[" + What(reply.failure) + "] parse=[" +
                     What(reply.parseFailure) + "] songs:";
  for (const Video& v : reply.songs) {
    // The remainder after whole seconds is written apart, so dates that differ below a second give
    // different lines.
    text += " " + std::to_string(v.Id) + "/" + v.Title + "/" + store::FormatDateTime(v.UpdateDate) + "+" +
            std::to_string((v.UpdateDate.time_since_epoch() % std::chrono::seconds(1)).count()) + "us/" + v.VideoUrl +
            "/" + v.ImageUrl;
    for (const VideoRubricPair& pair : v.Pairs.value_or(std::vector<VideoRubricPair>{})) {
      text += "/" + std::to_string(pair.VideoId) + "@" + std::to_string(pair.RubricId) + ":" + std::to_string(pair.Order);
    }
  }
  return text;
}

}  // namespace vitrina::fuzz
