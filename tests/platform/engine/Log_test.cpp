#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace vitrina::engine {
namespace {

TEST(LogTest, MaskedValuesNeverReachTheSink) {
  LogCapture log;
  Log::MaskValues({"S3cr#t&x", "S3cr%23t%26x", ""});
  Log::Error("secret=S3cr#t&x tail, encoded S3cr%23t%26x, twice S3cr#t&xS3cr#t&x");
  // A value that holds another is masked whole, whatever order the values came in.
  Log::MaskValues({"ab", "xaby"});
  Log::Info("xaby ab");
  // A short value is masked where it stands alone, never inside a word.
  Log::MaskValues({"s"});
  Log::Info("starting with s, key=s&secret=s, cannot connect to server");
  Log::MaskValues({});
  Log::Info("S3cr#t&x");
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"secret=*** tail, encoded ***, twice ******", "*** ***",
                                                   "starting with ***, key=***&secret=***, cannot connect to server",
                                                   "S3cr#t&x"}));
}

}  // namespace
}  // namespace vitrina::engine
