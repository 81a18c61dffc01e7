// The movie player: finding the file, the wait, the frames, the sound and the clean-up.
//   {"kind":"movie","event":"start","file":"op.mpg","loop":false,"async":false,"click":true}
//   {"kind":"movie","event":"end","file":"op.mpg","reason":"end|click|stop|reset"}
//   {"kind":"movie","event":"error","file":"bad.mpg","error":"..."} when it cannot be played
#include "sound/movie.h"

#include <algorithm>

#include "archive/archive.h"
#include "core/engine_state.h"
#include "core/fatal.h"
#include "core/hooks.h"
#include "platform/audio_decode.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "script/script_calls.h"
#include "script/work_cost.h"
#include "sound/runtime.h"
#include "sound/sound_ops.h"

namespace talemill {

namespace {

// The sound is decoded this far ahead of what the mixer plays (half a second).
constexpr int kAudioAheadFrames = kMixRate / 2;

uint64_t Now(EngineState& st) { return st.platform ? st.platform->NowMs() : 0; }

void Log(EngineState& st, std::vector<platform::TranscriptField> fields) {
  if (st.platform) st.platform->Transcript("movie", fields);
}

std::string NameUtf8(std::string_view name) { return platform::SoundNameToUtf8(name); }

// The host path of the movie: the file in the game folder, else a temporary file taken out of
// the archives (`temp` then names it). Empty when nothing holds the name.
std::string FindMovie(EngineState& st, std::string_view name, std::string& temp) {
  ChargeFileOpen(st);
  NoteFileLoaded(st, name);
  temp.clear();
  const std::optional<std::string> path = platform::FindFile(st.shell.gameDir, name);
  if (path && platform::IsRegularFile(*path)) return *path;
  std::string extracted;
  if (ExtractResource(st, name, extracted)) {
    temp = extracted;
    return extracted;
  }
  return {};
}

void RemoveTemp(MovieState& m) {
  if (!m.tempPath.empty()) platform::RemoveFile(m.tempPath);
  m.tempPath.clear();
}

// The movie's picture: the screen as it is, so that a movie in a rectangle shows over it.
void CopyScreenInto(EngineState& st, Surface& frame) {
  const Surface* screen = ShownScreen(st);
  if (screen && screen->width == frame.width && screen->height == frame.height && screen->bitsPerPixel == 24) {
    frame.pixels = screen->pixels;
  }
}

void ShowMovieFrame(EngineState& st) {
  if (!st.platform) return;
  st.platform->SetScreenSurface(&Runtime(st).movieFrame);
  st.platform->Present();
}

void FeedSound(EngineState& st) {
  SoundRuntime& rt = Runtime(st);
  if (!rt.movieStream || !rt.movie) return;
  std::vector<int16_t> buf(4096 * 2);
  for (;;) {
    const int n = std::min({rt.movie->AudioFramesQueued(), rt.movieStream->FreeFrames(), 4096});
    if (n <= 0) break;
    rt.movie->TakeAudio(buf.data(), n);
    rt.movieStream->Write(buf.data(), n);
  }
}

void StartSound(EngineState& st) {
  SoundRuntime& rt = Runtime(st);
  if (!rt.movie->HasAudio()) return;
  rt.movieStream = new SoundStream();
  // The movie's sound plays at the music volume.
  SetPlayerGain(st, kMoviePlayer, AttenuationToMillibels(st.sound.musicSetAttenuation));
  PostMix(st, MixCommand{MixCommand::Op::Load, kMoviePlayer, nullptr, rt.movieStream});
  MixCommand play{MixCommand::Op::Play, kMoviePlayer};
  play.serial = rt.nextSerial++;
  PostMix(st, play);
}

void StopSound(EngineState& st) {
  SoundRuntime& rt = Runtime(st);
  if (!rt.movieStream) return;
  rt.movieStream = nullptr;  // the mixer gives it back for freeing
  PostMix(st, MixCommand{MixCommand::Op::Stop, kMoviePlayer});
}

// The pass so far: how long it runs, by its frames and by its sound.
int64_t PassLengthMs(const SoundRuntime& rt, const MovieState& m) {
  const int64_t video = m.lastFrameMs < 0 ? 0 : m.lastFrameMs + rt.movie->FrameDurationMs();
  const int64_t audio = rt.movie->AudioFramesProduced() * 1000 / kMixRate;
  return std::max(video, audio);
}

bool CoversFrame(const MovieState& m, const Surface& frame) {
  return m.x <= 0 && m.y <= 0 && int64_t{m.x} + m.width >= frame.width && int64_t{m.y} + m.height >= frame.height;
}

// One turn of playback: frames that fell due, sound fed ahead, the end of a pass. False when
// the movie has ended.
bool MovieTurn(EngineState& st) {
  SoundRuntime& rt = Runtime(st);
  MovieState& m = st.sound.movie;
  platform::MovieDecoder& dec = *rt.movie;
  const bool more = dec.ReadAhead(kAudioAheadFrames);
  FeedSound(st);
  const int64_t now = static_cast<int64_t>(Now(st) - m.passStartMs);
  // Only the last frame that is due is converted; the ones it overtook are dropped.
  bool shown = false;
  for (;;) {
    if (dec.QueuedFrames() == 0 && !dec.ReadAhead(0)) break;
    if (dec.QueuedFrames() == 0 || dec.FrameTime(0) > now) break;
    if (dec.QueuedFrames() >= 2 && dec.FrameTime(1) <= now) {
      dec.DropFrame();
      continue;
    }
    m.lastFrameMs = dec.FrameTime(0);
    // Around an async movie's rectangle the game goes on drawing.
    if (m.async && !CoversFrame(m, rt.movieFrame)) CopyScreenInto(st, rt.movieFrame);
    dec.ShowFrame(rt.movieFrame, m.x, m.y, m.width, m.height);
    ChargeDecodedPixels(st, std::min(int64_t{m.width} * m.height, int64_t{rt.movieFrame.width} * rt.movieFrame.height));
    shown = true;
    m.passShowedSomething = true;
    break;
  }
  if (shown) ShowMovieFrame(st);
  if (dec.AudioFramesProduced() > 0) m.passShowedSomething = true;
  if (more || dec.QueuedFrames() > 0 || now < PassLengthMs(rt, m)) return true;
  // The pass is over. A pass that showed nothing and played nothing (a damaged file) is not
  // started again, or a looping movie would spin here for ever.
  const int64_t length = PassLengthMs(rt, m);
  if (!m.loop || !m.passShowedSomething || !dec.Rewind()) return false;
  m.passStartMs += static_cast<uint64_t>(length);
  m.lastFrameMs = -1;
  m.passShowedSomething = false;
  return true;
}

// Releases the movie: its sound, its decoder, its temporary file; the screen comes back.
void EndMovie(EngineState& st, std::string_view reason) {
  MovieState& m = st.sound.movie;
  if (!m.playing) return;
  SoundRuntime& rt = Runtime(st);
  StopSound(st);
  rt.movie.reset();
  RemoveTemp(m);
  if (st.platform) {
    st.platform->SetScreenSurface(ShownScreen(st));
    st.platform->Present();
  }
  Log(st, {{"event", "end"}, {"file", NameUtf8(m.file)}, {"reason", std::string(reason)}});
  m = MovieState{};
}

}  // namespace

bool MoviePlaying(const EngineState& st) { return st.sound.movie.playing; }

void StopMovie(EngineState& st, std::string_view reason) { EndMovie(st, reason); }

MovieResult PlayMovie(EngineState& st, const MovieRequest& req) {
  EndMovie(st, "stop");  // a new movie replaces the one that plays
  std::string temp;
  const std::string path = FindMovie(st, req.name, temp);
  if (path.empty()) {
    MissingSoundFile(st, req.name, LoadErrorsSilenced(st));
    return MovieResult::Missing;
  }
  platform::MovieLimits limits;
  limits.exact = !st.platform || st.platform->IsHeadless();
  std::string error;
  std::unique_ptr<platform::MovieDecoder> dec = platform::OpenMovieFile(path, limits, error);
  if (!dec) {
    if (!temp.empty()) platform::RemoveFile(temp);
    Log(st, {{"event", "error"}, {"file", NameUtf8(req.name)}, {"error", error}});
    ClearPendingClick(st);
    return MovieResult::Unplayable;
  }
  SoundRuntime& rt = Runtime(st);
  MovieState& m = st.sound.movie;
  m = MovieState{};
  m.playing = true;
  m.click = req.click;
  m.loop = req.loop;
  m.async = req.async;
  m.file = req.name;
  m.tempPath = temp;
  m.x = req.wholeScreen ? 0 : req.x;
  m.y = req.wholeScreen ? 0 : req.y;
  m.width = req.wholeScreen ? st.ScreenWidth : req.width;
  m.height = req.wholeScreen ? st.ScreenHeight : req.height;
  rt.movie = std::move(dec);
  Surface& frame = rt.movieFrame;
  frame.width = st.ScreenWidth, frame.height = st.ScreenHeight, frame.bitsPerPixel = 24;
  frame.stride = StrideFor(frame.width, 24);
  frame.pixels.assign(static_cast<size_t>(frame.stride) * static_cast<size_t>(frame.height), 0);
  if (!req.wholeScreen) CopyScreenInto(st, frame);
  Log(st, {{"event", "start"},
           {"file", NameUtf8(req.name)},
           {"loop", m.loop ? "true" : "false", true},
           {"async", m.async ? "true" : "false", true},
           {"click", m.click ? "true" : "false", true}});
  StartSound(st);
  m.passStartMs = Now(st);
  if (!MovieTurn(st)) {
    EndMovie(st, "end");
    ClearPendingClick(st);
    return MovieResult::Played;
  }
  if (m.async) return MovieResult::Played;
  ClearPendingClick(st);  // a click from before the movie does not end it
  std::string_view reason = "end";
  for (;;) {
    // One window message, or a short sleep when there is none.
    if (PumpOneMessage(st, PumpVariant::C) == 0 && st.platform) st.platform->SleepMs(5);
    if (!m.playing) return MovieResult::Played;  // shutdown released it meanwhile
    if (MovieMustEnd(st)) {
      reason = "reset";
      break;
    }
    if (m.click && TakeLeftClick(st)) {
      reason = "click";
      break;
    }
    if (!MovieTurn(st)) break;
    if (!st.platform) break;
  }
  EndMovie(st, reason);
  ClearPendingClick(st);
  return MovieResult::Played;
}

void MovieTick(EngineState& st) {
  if (!st.sound.movie.playing || !st.sound.movie.async || !Runtime(st).movie) return;
  if (!MovieTurn(st)) EndMovie(st, "end");
}

}  // namespace talemill
