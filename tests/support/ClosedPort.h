#pragma once

namespace vitrina::testing {

// A loopback port that nothing listens on: one a server had a moment ago and gave back.
int ClosedPort();

}  // namespace vitrina::testing
