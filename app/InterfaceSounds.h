#pragma once

#include <span>

namespace vitrina {

// The bytes of the interface sounds of assets/sounds, embedded at build time; the number in each
// name is the sound number SoundManager plays it under.
std::span<const unsigned char> InterfaceSound_0_tap();
std::span<const unsigned char> InterfaceSound_1_coin();
std::span<const unsigned char> InterfaceSound_2_blip();
std::span<const unsigned char> InterfaceSound_3_chime();
std::span<const unsigned char> InterfaceSound_4_page();

}  // namespace vitrina
