// The movie commands: `mpegplay`, `mpegplay2`, `movie`, `avi` and `swf`.
#include <string>

#include "core/engine_state.h"
#include "core/fatal.h"
#include "script/readers.h"
#include "script/variables.h"
#include "sound/commands.h"
#include "sound/movie.h"

namespace talemill {

namespace {

MovieRequest ReadNameAndClick(EngineState& st) {
  MovieRequest req;
  req.name = ReadString(st);
  ReadComma(st);
  req.click = ReadNumber(st) != 0;
  return req;
}

void CmdMpegPlay(EngineState& st, const CommandDef&) { PlayMovie(st, ReadNameAndClick(st)); }

void CmdMpegPlay2(EngineState& st, const CommandDef&) {
  const int var = ReadNumVarRef(st, "mpegplay2の第一引数は数字変数です。", "構文エラー");
  ReadComma(st);
  const MovieRequest req = ReadNameAndClick(st);
  // 1 when the movie played, 0 when it could not be played (a missing file under
  // `noloaderror` included): the script learns of it instead of waiting on nothing.
  SetNumVar(st, var, PlayMovie(st, req) == MovieResult::Played ? 1 : 0);
}

void CmdAvi(EngineState& st, const CommandDef&) {
  const MovieRequest req = ReadNameAndClick(st);
  if (PlayMovie(st, req) == MovieResult::Unplayable) {
    const std::string name = req.name;
    FatalErrorF(st, "AVI Error 1", "%sを再生できません。", name.c_str());
  }
}

// The option words after `movie`'s file name.
void ReadMovieOption(EngineState& st, MovieRequest& req) {
  const std::string word = ReadToken(st);
  if (word == "pos" || word == "position") {
    ReadComma(st);
    req.x = ReadNumber(st);
    ReadComma(st);
    req.y = ReadNumber(st);
    ReadComma(st);
    req.width = ReadNumber(st);
    ReadComma(st);
    req.height = ReadNumber(st);
    req.wholeScreen = false;
  } else if (word == "click") {
    req.click = true;
  } else if (word == "loop") {
    req.loop = true;
  } else if (word == "async") {
    req.async = true;
  } else {
    FatalError(st, "エラー", "movie命令に与えるパラメータが間違っています。");
  }
}

void CmdMovie(EngineState& st, const CommandDef&) {
  const char c = SkipBlanks(st);
  if (c == 's' || c == 'S') {
    if (ReadToken(st) != "stop") FatalError(st, "エラー", "movie命令への指定が間違っています。");
    StopMovie(st, "stop");
    return;
  }
  MovieRequest req;
  req.name = ReadString(st);
  while (NextIsComma(st)) {
    ReadComma(st);
    ReadMovieOption(st, req);
  }
  // A rectangle with no area shows nothing: the whole screen is meant.
  if (!req.wholeScreen && (req.width <= 0 || req.height <= 0)) req.wholeScreen = true;
  PlayMovie(st, req);
}

void CmdSwf(EngineState&, const CommandDef&) {}

const CommandDef kCommands[] = {
    {"mpegplay", CmdMpegPlay}, {"mpegplay2", CmdMpegPlay2}, {"movie", CmdMovie},
    {"avi", CmdAvi},           {"swf", CmdSwf},
};

}  // namespace

CommandSpan MovieCommands() { return CommandSpan(kCommands); }

}  // namespace talemill
