#pragma once

#include <span>

namespace vitrina {

// The bytes of assets/channels.json, the live channel table shipped with the app, embedded at
// build time.
std::span<const unsigned char> ChannelsAsset();

}  // namespace vitrina
