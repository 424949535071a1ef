// The SDL_mixer functions the sound backend uses, each forwarding to SDL_mixer, which is opened at
// the first call instead of at the program's start: SDL_mixer brings its decoders with it (one of
// them fills sine tables when it loads), which cost every start, a sync-only run included, about
// 4 ms of CPU time.
//
// When SDL_mixer cannot be opened, Mix_OpenAudio fails with the reason in SDL_GetError (which
// Mix_GetError is), and the other calls fail or do nothing. Any thread, as SDL_mixer's own.

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#include "platform/media/LazyLibrary.h"

namespace {

// SDL_mixer's file name, the same for every 2.x release.
const vitrina::media::LazyLibrary& Library() {
  static const vitrina::media::LazyLibrary library("libSDL2_mixer-2.0.so.0");
  return library;
}

}  // namespace

extern "C" {

int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
  static auto* const fn = Library().Symbol<decltype(Mix_OpenAudio)>("Mix_OpenAudio");
  if (fn == nullptr) {
    const std::string& why = Library().error();
    return SDL_SetError("SDL_mixer could not be loaded: %s", why.empty() ? "Mix_OpenAudio is missing" : why.c_str());
  }
  return fn(frequency, format, channels, chunksize);
}

void Mix_CloseAudio(void) {
  static auto* const fn = Library().Symbol<decltype(Mix_CloseAudio)>("Mix_CloseAudio");
  if (fn != nullptr) fn();
}

int Mix_AllocateChannels(int numchans) {
  static auto* const fn = Library().Symbol<decltype(Mix_AllocateChannels)>("Mix_AllocateChannels");
  return fn != nullptr ? fn(numchans) : 0;
}

Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
  static auto* const fn = Library().Symbol<decltype(Mix_LoadWAV_RW)>("Mix_LoadWAV_RW");
  if (fn != nullptr) return fn(src, freesrc);
  if (src != nullptr && freesrc != 0) SDL_RWclose(src);
  SDL_SetError("SDL_mixer could not be loaded");
  return nullptr;
}

void Mix_FreeChunk(Mix_Chunk* chunk) {
  static auto* const fn = Library().Symbol<decltype(Mix_FreeChunk)>("Mix_FreeChunk");
  if (fn != nullptr) fn(chunk);
}

int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
  static auto* const fn = Library().Symbol<decltype(Mix_PlayChannel)>("Mix_PlayChannel");
  return fn != nullptr ? fn(channel, chunk, loops) : SDL_SetError("SDL_mixer could not be loaded");
}

int Mix_Volume(int channel, int volume) {
  static auto* const fn = Library().Symbol<decltype(Mix_Volume)>("Mix_Volume");
  return fn != nullptr ? fn(channel, volume) : 0;
}

int Mix_HaltChannel(int channel) {
  static auto* const fn = Library().Symbol<decltype(Mix_HaltChannel)>("Mix_HaltChannel");
  return fn != nullptr ? fn(channel) : 0;
}

int Mix_Playing(int channel) {
  static auto* const fn = Library().Symbol<decltype(Mix_Playing)>("Mix_Playing");
  return fn != nullptr ? fn(channel) : 0;
}

}  // extern "C"
