#pragma once
// Movies over the window. While one plays the window shows the movie's own picture: a copy of
// the screen with the movie's frames converted into their rectangle, so that the screen itself
// is untouched and comes back as it was when the movie ends. The sound goes through the mixer
// at the music volume. Frames fall due on the platform clock (the virtual clock headless).
#include <string>
#include <string_view>

namespace talemill {

struct EngineState;

struct MovieRequest {
  std::string name;
  bool click = false;  // a click ends it
  bool loop = false;   // at its end it starts again
  bool async = false;  // returns at once; the timer shows its frames
  bool wholeScreen = true;
  int x = 0, y = 0, width = 0, height = 0;  // when not the whole screen
};

enum class MovieResult {
  Played,      // played to its end, or ended by a click or a reset (or, async, started)
  Missing,     // no such file, and `noloaderror` is on (otherwise the load error box)
  Unplayable,  // the file is there but is not a movie this build can play
};

// Plays the movie; a synchronous one returns when it has ended. A movie still playing (async)
// is stopped first. Afterwards a pending click is cleared.
MovieResult PlayMovie(EngineState& st, const MovieRequest& req);
// Stops the async movie, if any (its temporary file removed); `reason` goes into the transcript.
void StopMovie(EngineState& st, std::string_view reason);
bool MoviePlaying(const EngineState& st);
// Every timer tick: an async movie shows its due frame, feeds its sound and loops or ends.
void MovieTick(EngineState& st);

}  // namespace talemill
