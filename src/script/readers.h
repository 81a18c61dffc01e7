#pragma once
// Argument readers. Every command handler reads its own arguments straight from the script
// text at ReadPos through these; each advances ReadPos past what it consumed (and, mostly, past
// the blanks after it). Blank means space and tab only. Errors end the run through FatalError.
#include <string>
#include <string_view>

namespace talemill {

struct EngineState;

char SkipBlanks(EngineState& st);           // the byte now at ReadPos, not consumed
char ReadComma(EngineState& st);            // blanks, ',', blanks; the byte after them
bool NextIsComma(EngineState& st);          // SkipBlanks() == ','; consumes nothing else
std::string ReadToken(EngineState& st);     // a name in lower case, blanks after it skipped
int ReadOperand(EngineState& st);           // one operand: literal, %var, ?array, alias
int ReadNumber(EngineState& st);            // a whole expression
std::string ReadString(EngineState& st);    // string terms joined by '+'
std::string ReadLabel(EngineState& st);     // label name without '*'
// '#' and six hex digits after blanks; a missing '#' is FatalError(title, missingHashMessage).
int ReadColour(EngineState& st, std::string_view missingHashMessage, std::string_view title);
// '%' and an operand: the numeric variable's number (checked to be 0 ... 4095). A missing '%'
// is FatalError(title, missingMessage).
int ReadNumVarRef(EngineState& st, std::string_view missingMessage, std::string_view title);
// '$' and an operand: the string variable's number (checked).
int ReadStrVarRef(EngineState& st, std::string_view missingMessage, std::string_view title);

}  // namespace talemill
