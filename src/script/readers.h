#pragma once
// Argument readers. Every command handler reads its own arguments straight from the script
// text at ReadPos through these; each advances ReadPos past what it consumed (and, mostly, past
// the blanks after it). Blank means space and tab only. Errors end the run through FatalError.
#include <cstdint>
#include <string>
#include <string_view>

namespace talemill {

struct EngineState;
struct ScriptArray;

char SkipBlanks(EngineState& st);           // the byte now at ReadPos, not consumed
char ReadComma(EngineState& st);            // blanks, ',', blanks; the byte after them
bool NextIsComma(EngineState& st);          // SkipBlanks() == ','; consumes nothing else
std::string ReadToken(EngineState& st);     // a name in lower case, blanks after it skipped
int ReadOperand(EngineState& st);           // one operand: literal, %var, ?array, alias
int ReadNumber(EngineState& st);            // a whole expression
// A whole expression that is a coordinate, size or count: kept within ±kCoordinateLimit.
int ReadCoordinate(EngineState& st);
// ReadNumber's one-pass shortcut alone (readers_number.cpp, like ReadNumber; the full reader is
// FullReadNumber in expression.h): false, having reported nothing, for an expression it leaves
// to the full reader (ReadPos may then have moved; ReadNumber puts it back).
bool FastReadNumber(EngineState& st, int& value);
std::string ReadString(EngineState& st);    // string terms joined by '+'
std::string ReadLabel(EngineState& st);     // label name without '*'
// '#' and six hex digits after blanks; a missing '#' is FatalError(title, missingHashMessage).
int ReadColour(EngineState& st, std::string_view missingHashMessage, std::string_view title);
// '%' and an operand: the numeric variable's number (checked to be 0 ... 4095). A missing '%'
// is FatalError(title, missingMessage).
int ReadNumVarRef(EngineState& st, std::string_view missingMessage, std::string_view title);
// '$' and an operand: the string variable's number (checked).
int ReadStrVarRef(EngineState& st, std::string_view missingMessage, std::string_view title);

// ReadToken without a copy: the name lies in the script record's token buffer until the next
// token is read (its hash in st.script.tokenHash).
std::string_view ReadTokenView(EngineState& st);

// An array reference after its '?': the array number and up to 20 subscripts.
struct ArrayRef {
  int number = 0;
  int count = 0;
  int subscripts[20] = {};
};
ArrayRef ReadArrayRef(EngineState& st);
// Checks that the array exists, that the reference has as many subscripts as the array has
// dimensions (or one less, when `allowWholeLastDimension`), and that each is in range.
ScriptArray& CheckArrayRef(EngineState& st, const ArrayRef& ref, bool allowWholeLastDimension = false);
// '?' already consumed: a checked reference to one element.
int32_t& ReadArrayElement(EngineState& st);

// The six hexadecimal digits at `pos` as 0xRRGGBB.
int ParseColour(EngineState& st, int pos);

}  // namespace talemill
