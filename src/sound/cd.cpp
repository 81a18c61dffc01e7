// CD music from track files: the track list, playing and stopping, the fade-out and the volume.
#include "sound/cd.h"

#include <algorithm>
#include <cmath>

#include "core/engine_state.h"
#include "core/hooks.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "sound/runtime.h"
#include "sound/sound_ops.h"

namespace talemill {

namespace {

// Plays numbered track files as if they were the tracks of a disc, through one mixer stream.
// PlayCdTrack stops the old track, looks the folder up on first need, lowers the number to one the
// disc has and starts the stream. cdTrack holds the track asked for and cdPlaying whether it
// sounds; CdTick uses the difference to start a looping track again. A stop with a fade blocks its
// caller, pumping window messages meanwhile.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

uint64_t Now(EngineState& st) { return st.platform ? st.platform->NowMs() : 0; }

void Sleep(EngineState& st, int ms) {
  if (st.platform && ms > 0) st.platform->SleepMs(ms);
}

// Waits `ms`, answering the window meanwhile; false when shutdown began.
bool WaitPumping(EngineState& st, int ms) {
  const uint64_t end = Now(st) + static_cast<uint64_t>(std::max(ms, 0));
  for (;;) {
    // Pumped before the shutdown test, so a shutdown begun by this message is seen in the same
    // round.
    PumpOneMessage(st, PumpVariant::C);
    if (ShuttingDown(st)) return false;
    const uint64_t now = Now(st);
    // Without a platform the clock stays at 0, and a positive wait would never end.
    if (now >= end || !st.platform) return true;
    Sleep(st, static_cast<int>(std::min<uint64_t>(end - now, 10)));
  }
}

std::string TrackLabel(const EngineState& st, int track) {
  const std::string& path = st.sound.cdTrackFiles[static_cast<size_t>(track)];
  const size_t slash = path.find_last_of('/');
  return "cd\\" + path.substr(slash == std::string::npos ? 0 : slash + 1);
}

// The 0-100 scale of the transcript, cut to whole numbers: volume 32767 of 65535 is 49 percent and
// gives 51.
int VolumeAttenuation(int v) { return 100 - ClampCdVolume(v) * 100 / kCdVolumeMax; }

// Looks the track files up once; the list stays until the next load or shutdown.
void OpenCdDevice(EngineState& st) {
  SoundState& s = st.sound;
  const std::optional<std::string> folder = platform::FindFile(st.shell.gameDir, "cd");
  s.cdTrackFiles.clear();
  if (folder && platform::IsDirectory(*folder)) {
    s.cdTrackFiles = CdTrackFilesFromNames(*folder, platform::ListFolder(*folder));
  }
  // Slot 0 is unused, so files for tracks 2 and 5 make a list of 6 and a count of 5.
  s.cdTrackCount = s.cdTrackFiles.empty() ? 0 : static_cast<int>(s.cdTrackFiles.size()) - 1;
  // Set even when no folder was found, so an empty disc is not searched for again at each play.
  s.cdDeviceOpen = true;
}

// Stops the sound at once, keeping the current track.
void SilenceCd(EngineState& st) {
  SoundState& s = st.sound;
  if (s.cdPlaying) LogSoundStop(st, "cd", s.cdFile, "stop");
  StopStream(st, Runtime(st).cd, kCdPlayer);
  s.cdPlaying = false;
}

void StartTrack(EngineState& st, int track, bool loop) {
  SoundState& s = st.sound;
  // A reference, so that clearing it below empties the slot in the list itself.
  std::string& path = s.cdTrackFiles[static_cast<size_t>(track)];
  if (path.empty()) return;  // a gap in the numbering is a silent track
  std::string bytes;
  std::unique_ptr<platform::AudioDecoder> decoder;
  if (platform::ReadWholeFile(path, bytes)) decoder = platform::OpenAudioDecoder(std::move(bytes));
  SetPlayerGain(st, kCdPlayer, CdVolumeMillibels(s.cdVolume));
  // A new serial for each start lets CdTrackEnded ignore a late report about an earlier stream.
  s.cdSerial = Runtime(st).nextSerial++;
  if (!StartStream(st, Runtime(st).cd, kCdPlayer, std::move(decoder), loop, s.cdSerial)) {
    // A track that cannot be read is left out, so the restart rule does not read it again.
    path.clear();
    return;
  }
  s.cdPlaying = true;
  s.cdFile = TrackLabel(st, track);
  LogSoundStart(st, "cd", s.cdFile, VolumeAttenuation(s.cdVolume), loop);
}

}  // namespace

int CdTrackNumberOfName(std::string_view name) {
  constexpr std::string_view kPrefix = "track";
  if (name.size() <= kPrefix.size()) return 0;
  for (size_t i = 0; i < kPrefix.size(); ++i) {
    if (Lower(name[i]) != kPrefix[i]) return 0;
  }
  size_t i = kPrefix.size();
  int n = 0;
  size_t digits = 0;
  // A third digit is read only to be refused below: "track100.ogg" ends with three digits and
  // gives 0.
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && digits < 3; ++i, ++digits) n = n * 10 + (name[i] - '0');
  // A dot and at least one more character must follow the digits, so "track07" and "track07." both
  // give 0.
  if (digits == 0 || digits > 2 || i + 1 >= name.size() || name[i] != '.') return 0;
  return (n >= 1 && n <= 99) ? n : 0;
}

std::vector<std::string> CdTrackFilesFromNames(const std::string& folder, const std::vector<std::string>& names) {
  std::vector<std::string> files;
  for (const std::string& name : names) {
    const int n = CdTrackNumberOfName(name);
    if (n == 0) continue;
    // Grows to the highest number met so far; numbers without a file stay as empty strings, which
    // StartTrack passes over.
    if (files.size() <= static_cast<size_t>(n)) files.resize(static_cast<size_t>(n) + 1);
    std::string& slot = files[static_cast<size_t>(n)];
    if (slot.empty()) slot = folder + "/" + name;
  }
  return files;
}

int CdTrackToPlay(int n, int count) {
  if (n <= 0 || count <= 1) return 0;
  return std::min(n, count);
}

int CdTrackOfPlayName(std::string_view name) {
  int n = 0;
  for (size_t i = 1; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    // The cap keeps a long row of digits from overflowing: "*99999" runs 9, 99, 999, 1000, 1000.
    // It lies above any real track number.
    n = std::min(n * 10 + (name[i] - '0'), 1000);
  }
  return n;
}

int ClampCdVolume(int v) { return std::clamp(v, 0, kCdVolumeMax); }

int CdVolumeMillibels(int v) {
  const int c = ClampCdVolume(v);
  // The logarithm of 0 has no finite value, so silence is handled apart.
  if (c == 0) return kSilenceMillibels;
  // Twenty times the logarithm gives decibels, and 2000 gives hundredths: half volume, 32768,
  // comes to -602.
  const double mb = 2000.0 * std::log10(static_cast<double>(c) / kCdVolumeMax);
  return std::max(kSilenceMillibels, static_cast<int>(std::lround(mb)));
}

int CdFadeStepVolume(int v, int k) { return v * (100 - k) / 100; }

// Not a plain getter: it takes in the mixer's waiting notices first, so that a track that has just
// ended does not count as playing.
bool IsCdPlaying(EngineState& st) {
  SoundState& s = st.sound;
  if (!s.cdAudioOn || !s.cdDeviceOpen) return false;
  SyncMixer(st);
  DrainMixerNotices(st);
  return s.cdPlaying;
}

void StopCd(EngineState& st, bool withFade) {
  SoundState& s = st.sound;
  if (s.cdTrack < 0) {
    SilenceCd(st);
    return;
  }
  const bool sounding = IsCdPlaying(st);
  if (!withFade || !sounding || s.cdFadeOutMs <= 0 || CdFadeOffSet(st)) {
    SilenceCd(st);
    s.cdTrack = -1;
    return;
  }
  // Fade in 99 steps over the fade-out time, stop, and bring the volume back after a second.
  s.cdTrack = -1;
  const int v = s.cdVolume;
  // A fade of 2000 ms gives steps of 20 ms; below 100 ms this is 0 and the sleep is raised to 1
  // ms.
  const int stepMs = s.cdFadeOutMs / 100;
  for (int k = 1; k <= 99; ++k) {
    const uint64_t start = Now(st);
    SetPlayerGain(st, kCdPlayer, CdVolumeMillibels(CdFadeStepVolume(v, k)));
    // cdTrack is already -1, so a CdTick or StopCd reached from the pump neither restarts the
    // track nor begins a second fade.
    PumpOneMessage(st, PumpVariant::C);
    // Leaves the loop rather than the method, so the stream is still stopped and the gain put
    // back.
    if (ShuttingDown(st)) break;
    Sleep(st, std::max(1, stepMs - static_cast<int>(Now(st) - start)));
  }
  SilenceCd(st);
  if (!ShuttingDown(st)) WaitPumping(st, 1000);
  SetPlayerGain(st, kCdPlayer, CdVolumeMillibels(v));
}

void PlayCdTrack(EngineState& st, int n, bool loop) {
  SoundState& s = st.sound;
  if (n <= 0) {
    StopCd(st, true);
    return;
  }
  if (n == s.cdTrack && IsCdPlaying(st)) return;
  StopCd(st, true);
  // Keeps the number as asked, not as lowered: asking twice for 9 on a disc of five must match. It
  // is stored before the switch test so that CdTick can start it later.
  s.cdTrack = n;
  s.cdLoop = loop;
  s.cdRestartCounter = 0;
  if (!s.cdAudioOn) return;
  if (!s.cdDeviceOpen) OpenCdDevice(st);
  const int track = CdTrackToPlay(n, s.cdTrackCount);
  if (track == 0) return;
  StartTrack(st, track, loop);
}

void SetCdVolume(EngineState& st, int v) {
  st.sound.cdVolume = ClampCdVolume(v);
  SetPlayerGain(st, kCdPlayer, CdVolumeMillibels(st.sound.cdVolume));
}

int CdVolume(const EngineState& st) { return st.sound.cdVolume; }

void SetCdAudioOn(EngineState& st, bool on) {
  if (!on) SilenceCd(st);
  st.sound.cdAudioOn = on;
}

void CdTick(EngineState& st) {
  SoundState& s = st.sound;
  // With the CD switched off this test lets the counter go on turning, and PlayCdTrack returns
  // early each time.
  if (!s.cdLoop || s.cdTrack <= 0 || IsCdPlaying(st)) return;
  if (s.cdRestartCounter < 10) {
    ++s.cdRestartCounter;
    return;
  }
  s.cdRestartCounter = 0;
  const int fade = s.cdFadeOutMs;
  s.cdFadeOutMs = 0;
  // The number goes in by value, because StopCd sets cdTrack to -1 before PlayCdTrack stores it
  // again.
  PlayCdTrack(st, s.cdTrack, true);
  s.cdFadeOutMs = fade;
}

void CdTrackEnded(EngineState& st, unsigned serial) {
  SoundState& s = st.sound;
  if (!s.cdPlaying || serial != s.cdSerial) return;
  // cdTrack stays as it is, which lets CdTick restart a looping track.
  s.cdPlaying = false;
  LogSoundStop(st, "cd", s.cdFile, "end");
}

}  // namespace talemill
