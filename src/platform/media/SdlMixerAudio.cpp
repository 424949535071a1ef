/*
 * Plays clips through SDL_mixer: PlayOneShot gets a decoded chunk from ChunkFor, starts it on a
 * free channel, then sets that channel's volume. The destructor undoes Open in reverse order.
 */
#include "platform/media/SdlMixerAudio.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/engine/Log.h"
#include "platform/media/AudioClip.h"

namespace vitrina::media {

std::shared_ptr<SdlMixerAudio> SdlMixerAudio::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::Log::Info(std::string("The sound system cannot start: ") + SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    engine::Log::Info(std::string("The sound device cannot be opened: ") + Mix_GetError());
    // No object exists yet whose destructor would undo the init.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  return std::shared_ptr<SdlMixerAudio>(new SdlMixerAudio());
}

SdlMixerAudio::~SdlMixerAudio() {
  // Halted first, so that no channel still reads a chunk when the next line frees it; the chunks
  // go before the mixer closes.
  Mix_HaltChannel(-1);
  decoded_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Clips are matched by pointer, not by content. A failed decode is not kept, so the next play
// tries again.
Mix_Chunk* SdlMixerAudio::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
  for (const Decoded& d : decoded_) {
    if (d.clip == clip) return d.chunk.get();
  }
  const auto& wav = clip->wav();
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  if (chunk == nullptr) {
    engine::Log::Error("The sound \"" + clip->name() + "\" cannot be played: " + Mix_GetError());
    return nullptr;
  }
  decoded_.push_back({clip, std::unique_ptr<Mix_Chunk, decltype(&Mix_FreeChunk)>(chunk, &Mix_FreeChunk)});
  return chunk;
}

bool SdlMixerAudio::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) {
  Mix_Chunk* chunk = ChunkFor(clip);
  if (chunk == nullptr) return false;
  const int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) {
    engine::Log::Error("The sound \"" + clip->name() + "\" was dropped: " + Mix_GetError());
    return false;
  }
  // Set after the start, when the channel is known: 0.5 gives 64 of 128.
  Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  return true;
}

int SdlMixerAudio::playingChannels() const { return Mix_Playing(-1); }

}  // namespace vitrina::media
