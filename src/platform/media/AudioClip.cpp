/*
 * Turns a WAV file into an immutable clip: Load reads the bytes and passes them to FromWav, which
 * decodes them once to check and measure them, then keeps only the encoded bytes.
 */
#include "platform/media/AudioClip.h"

#include <SDL.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vitrina::media {

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot read the sound file \"" + file.string() + "\".");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("Cannot read the sound file \"" + file.string() + "\".");
  return FromWav(file.filename().string(), std::move(bytes));
}

std::shared_ptr<const AudioClip> AudioClip::FromWav(std::string name, std::vector<std::uint8_t> bytes) {
  SDL_AudioSpec format{};
  Uint8* samples = nullptr;
  Uint32 length = 0;
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL close `source` itself, also when decoding fails.
  if (source == nullptr || SDL_LoadWAV_RW(source, 1, &format, &samples, &length) == nullptr) {
    throw std::runtime_error("The sound \"" + name + "\" is not a WAV sound that can be played: " + SDL_GetError());
  }
  const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(samples, &SDL_FreeWAV);
  const int frameBytes = format.channels * static_cast<int>(SDL_AUDIO_BITSIZE(format.format) / 8);
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->wav_ = std::move(bytes);
  clip->sampleRate_ = format.freq;
  clip->channels_ = format.channels;
  // `length` counts decoded bytes: 176400 bytes of 16-bit stereo at 44100 Hz are 4 bytes a frame,
  // so 44100 frames or 1 second. A zero rate or frame size gives 0 instead of a division by zero.
  clip->seconds_ = format.freq > 0 && frameBytes > 0 ? static_cast<double>(length) / frameBytes / format.freq : 0;
  return clip;
}

}  // namespace vitrina::media
