/*
 * Checks that a comma-joined fault text is parsed into the matching fields, that three body kinds
 * come back unchanged from Describe, and that malformed texts throw std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "host-common/Fault.h"

namespace vitrina::hostcommon {
namespace {

TEST(FaultTest, ReadsEveryItemAndRefusesUnknownOnes) {
  const Fault fault = Fault::Parse("status:500,code:404,error:1,body:truncated,delay:250,stall,drop,times:2");
  EXPECT_EQ(fault.httpStatus, 500);
  EXPECT_EQ(fault.replyCode, 404);
  EXPECT_EQ(fault.replyError, 1);
  EXPECT_EQ(fault.body, Fault::Body::Truncated);
  EXPECT_EQ(fault.delay, std::chrono::milliseconds(250));
  EXPECT_TRUE(fault.stall);
  EXPECT_TRUE(fault.drop);
  EXPECT_EQ(fault.times, 2);
  for (const char* body : {"body:malformed", "body:notpicture", "body:hugepicture"}) {
    EXPECT_EQ(Fault::Parse(body).Describe(), body);
  }
  // Covers an empty text, a name without its value, letters after a number, an unknown body kind,
  // an unknown item and a sign without digits.
  for (const char* bad : {"", "status", "status:5x", "body:broken", "explode", "delay:-"}) {
    EXPECT_THROW(Fault::Parse(bad), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace vitrina::hostcommon
