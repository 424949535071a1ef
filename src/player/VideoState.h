#pragma once

namespace vitrina {

// The player's playback state, as the int values of its state machine's "state" parameter.
enum class VideoState { Loading = 0, Perpared = 1, Playing = 2, Paused = 3, Ended = 4, Error = 5 };

}  // namespace vitrina
