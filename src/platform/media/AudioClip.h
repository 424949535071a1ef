#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vitrina::media {

// A short sound read from a WAV file, kept as the file's bytes for the audio backend to decode
// in the device's format. Immutable; shared by whoever plays it.
class AudioClip {
 public:
  // Reads and checks a WAV file. Throws std::runtime_error, naming the file, when it cannot be
  // read or is not a sound SDL can decode. The clip's name is the file name without its folder.
  static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& file);
  // The same from a WAV file's bytes; `name` goes into messages.
  static std::shared_ptr<const AudioClip> FromWav(std::string name, std::vector<std::uint8_t> bytes);

  const std::string& name() const { return name_; }
  const std::vector<std::uint8_t>& wav() const { return wav_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  double seconds() const { return seconds_; }

 private:
  AudioClip() = default;

  std::string name_;
  std::vector<std::uint8_t> wav_;
  int sampleRate_ = 0;
  int channels_ = 0;
  double seconds_ = 0;
};

}  // namespace vitrina::media
