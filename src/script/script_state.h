#pragma once
// The script subsystem's record of EngineState. Plain data; include only core headers here.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/name_table.h"
#include "core/strbuf.h"
#include "script/command_table.h"
#include "script/script_calls.h"
#include "talemill_version.h"

namespace talemill {

constexpr int kVariableCount = 4096;
constexpr int kMaxArrays = 4096;
constexpr int kMaxArrayDimensions = 20;
constexpr int kMaxAliases = 10000;
constexpr int kMaxLabels = 10000;
constexpr int kMaxTokenBytes = 254;    // a name read by ReadToken
constexpr int kTokenBufferBytes = 264;  // the longest name and a zero word after it
constexpr int kMaxStringBytes = 2047;  // a string argument or variable
constexpr int kMaxLiteralDigits = 18;
constexpr int kCallStackEntries = 1000;  // a subroutine frame counts 1, a `for` frame 4

struct NumberAlias {
  StrBuf name;  // lower case
  int value = 0;
};

struct StringAlias {
  StrBuf name;  // lower case
  StrBuf text;
};

struct ScriptArray {
  int number = 0;             // as written after `?`
  std::vector<int> maxima;    // declared maximum subscript of each dimension
  std::vector<int32_t> elements;  // row-major, zero-filled
};

struct LabelEntry {
  int offset = 0;  // where execution resumes after a jump to the label
  StrBuf name;     // lower case, without '*'
};

// Each frame says what pushed it, so that a command never takes a frame of the wrong kind.
enum class FrameKind : uint8_t {
  Subroutine,   // gosub and the script-routine calls of other subsystems
  UserCommand,  // a `defsub` command: `offset` is where its arguments begin
  TextGosub,    // the click-wait text routine: `return` resumes the interrupted wait
  ForLoop,
};

struct CallFrame {
  FrameKind kind = FrameKind::Subroutine;
  int offset = 0;    // return offset; for a loop, the offset after the `for` statement
  int variable = 0;  // loop variable number
  int end = 0;       // loop end value
  int step = 1;
  char waitMark = 0;  // TextGosub: '@' or '\\', the wait to resume
};

// One token of an expression being read (see expression.cpp). Left uninitialised on purpose:
// token buffers live on the stack of every expression read.
struct ExprToken {
  int32_t value;
  char kind;  // 'n' number, or + - * / % ( )
};

// The open CSV file (one at a time).
struct CsvFile {
  StrBuf name;           // as the script gave it; empty when no file is open
  std::string hostPath;
  bool writing = false;
  bool scrambled = false;
  bool temporaryCopy = false;  // taken out of the archives: deleted when closed
  bool atLineStart = false;    // writing: nothing written on the current line yet
  std::string bytes;           // reading: the whole file
  size_t readPos = 0;
  bool atEnd = false;          // a read has reached the end of the file
};

// Flags of the define block's option commands; all off at every start.
struct ScriptOptions {
  bool noLoadError = false;
  bool noDv = false;
  bool waveInSkip = false;  // mode_wave_demo
  bool useWheel = false;
  bool useEscSpace = false;
  bool ctrlAlt = false;
  bool errorSave = false;
  bool fileLog = false;
  bool labelLog = false;
  std::vector<int> windowChips;  // sprite numbers of the text window's parts
};

// The debug window's state: the trace text it shows and the log level.
struct ScriptDebug {
  bool windowOpen = false;
  bool stepMode = false;  // the window's step box
  int logLevel = 0;       // debuglog; 0 = no debuglog.txt
  StrBuf text;            // what the window's text box shows
};

struct ScriptState {
  ScriptCalls calls;  // what the subsystems above registered (script/script_calls.h)
  // Variables.
  std::array<int32_t, kVariableCount> numVars{};
  std::array<StrBuf, kVariableCount> strVars;
  std::array<int32_t, kVariableCount> lowerLimits{};
  std::array<int32_t, kVariableCount> upperLimits{};  // -1: no limits
  std::vector<int> limitedVars;                       // numbers whose upper limit is not -1

  std::vector<ScriptArray> arrays;  // declaration order
  std::unordered_map<int, int> arrayIndex;  // array number -> index in `arrays`

  std::vector<NumberAlias> numAliases;
  NameTable numAliasIndex;
  std::vector<StringAlias> strAliases;
  NameTable strAliasIndex;

  // Labels.
  std::vector<LabelEntry> labels;
  NameTable labelIndex;

  // Call stack.
  std::vector<CallFrame> frames;
  int callDepth = 0;  // in entries: 1 per subroutine frame, 4 per loop frame

  // Dispatch.
  // Every registered command, copied so that a dispatch reaches the handler in one load.
  std::vector<CommandDef> commands;
  NameTable commandIndex{1};                // name -> index in `commands`; sparse, looked up per statement
  std::vector<StrBuf> userCommands;         // `defsub` names, declaration order
  NameTable userCommandIndex;

  // The execution loop.
  bool defineMode = false;
  bool defineEnded = false;  // set by `game`

  CsvFile csv;
  ScriptOptions options;
  ScriptDebug debug;
  // The plug-in return registers read by `getret` (also written by other subsystems).
  int returnNumber = 0;
  StrBuf returnString;
  // The about box's texts (`versionstr`). The credit line names this build, the one
  // `talemill --version` prints, beside the script language's version above it.
  StrBuf versionText = "Talemill Version 2.82";
  StrBuf creditText = "Talemill script engine " TALEMILL_VERSION;

  // Scratch space reused by the readers, so that a statement allocates nothing.
  // The last name read, zero after it up to a multiple of eight bytes (see FindPadded).
  alignas(8) char token[kTokenBufferBytes] = {};
  int tokenLength = 0;
  uint32_t tokenHash = 0;
  std::vector<ExprToken> exprTokens;
  std::vector<int32_t> exprStack;
  int readDepth = 0;  // nesting of operands inside operands
};

}  // namespace talemill
