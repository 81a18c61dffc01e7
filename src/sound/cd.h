#pragma once
// CD music from track files in the game folder: "cd/track02.ogg", "cd/track03.flac", ... in any
// format the sound decoder reads. The disc's track count is the highest track number present.
// The CD volume is the CD player's own gain in our mixer (0 silent ... 65535 full).
#include <string>
#include <string_view>
#include <vector>

namespace talemill {

struct EngineState;

// --- Rules (pure) -------------------------------------------------------------------------------

// The track a name in the "cd" folder stands for ("track07.ogg" or "TRACK7.flac" give 7; 1-99),
// or 0 when it is not a track file.
int CdTrackNumberOfName(std::string_view name);
// Paths (folder + "/" + name) by track number from a folder's names in byte order: the first
// name of a track wins. Index 0 is unused; the size is the track count + 1.
std::vector<std::string> CdTrackFilesFromNames(const std::string& folder, const std::vector<std::string>& names);
// The track that plays when the script asks for track n of a disc of `count` tracks: numbers past
// the last track are lowered to it; 0 when nothing plays (no tracks, or a disc of one track,
// which is the data track).
int CdTrackToPlay(int n, int count);
// The track number of a `play` name "*N" (the digits after the star; 0 when there are none).
int CdTrackOfPlayName(std::string_view name);
// A script volume in the CD's range: negative is 0, above 65535 is 65535.
int ClampCdVolume(int v);
// The CD player's gain for a volume, in hundredths of a decibel.
int CdVolumeMillibels(int v);
// The volume at step k (1-99) of a stop's fade from v.
int CdFadeStepVolume(int v, int k);

// --- The player ---------------------------------------------------------------------------------

// `play "*N"` (loop) and `playonce "*N"`: N 0 or less stops the CD.
void PlayCdTrack(EngineState& st, int n, bool loop);
// Stops the current track; with the fade-out time unless `withFade` is false or `cdfadeoff` is set.
void StopCd(EngineState& st, bool withFade);
bool IsCdPlaying(EngineState& st);
void SetCdVolume(EngineState& st, int v);
int CdVolume(const EngineState& st);
// The menu bar's CD switch. Off stops the sound but keeps the track; a looping track comes back
// within ten ticks of switching on.
void SetCdAudioOn(EngineState& st, bool on);
// Every timer tick: a looping track that does not sound is started again after ten ticks.
void CdTick(EngineState& st);
// The mixer reports the CD player's sound ended.
void CdTrackEnded(EngineState& st, unsigned serial);

}  // namespace talemill
