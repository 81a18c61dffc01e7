/*
 * Stores and looks up the script's variables, arrays and aliases, all of which live in st.script.
 * Ordinary numeric writes go through SetNumVar, which reapplies the limits of every variable in
 * limitedVars, while SetNumVarUnlimited skips that step. Arrays and aliases are each kept in a
 * list with a separate index from number or name to list position, so entries are only appended,
 * and list and index must change together. ClearVariableDefinitions drops these definitions and
 * the limits but leaves the variables' values alone.
 */
#include "script/variables.h"

#include <algorithm>

#include "core/engine_state.h"
#include "core/fatal.h"
#include "core/sjis.h"

namespace talemill {

namespace {

// GetStrVar returns a reference, so an out-of-range number needs a string that outlives the call.
const std::string kEmpty;

bool InRange(int n) { return n >= 0 && n < kVariableCount; }

// Larger arrays are refused rather than left to exhaust memory.
constexpr int64_t kMaxArrayElements = int64_t{1} << 24;

}  // namespace

int GetNumVar(const EngineState& st, int n) { return InRange(n) ? st.script.numVars[n] : 0; }

void SetNumVar(EngineState& st, int n, int value) {
  if (!InRange(n)) return;
  st.script.numVars[n] = value;
  // All limited variables are clamped, not just n. A value that SetNumVarUnlimited left outside
  // its range is therefore pulled back by the next SetNumVar on any valid variable.
  if (!st.script.limitedVars.empty()) ApplyIntLimits(st);
}

void SetNumVarUnlimited(EngineState& st, int n, int value) {
  if (InRange(n)) st.script.numVars[n] = value;
}

const std::string& GetStrVar(const EngineState& st, int n) { return InRange(n) ? st.script.strVars[n] : kEmpty; }

void SetReturnNumber(EngineState& st, int value) { st.script.returnNumber = value; }

void SetStrVar(EngineState& st, int n, std::string_view text) {
  if (!InRange(n)) return;
  std::string& v = st.script.strVars[n];
  v.assign(text);
  TruncateSjis(v, kMaxStringBytes);
}

void ApplyIntLimits(EngineState& st) {
  ScriptState& s = st.script;
  for (int n : s.limitedVars) {
    int32_t& v = s.numVars[n];
    // The upper limit is applied first, so the lower one wins if the two are crossed: with lower
    // 10 and upper 5, a value of 7 becomes 5 and then 10.
    if (v > s.upperLimits[n]) v = s.upperLimits[n];
    if (v < s.lowerLimits[n]) v = s.lowerLimits[n];
  }
}

int ClampedGlobalBoundary(const EngineState& st) { return std::clamp(st.GlobalBoundary, 0, kVariableCount); }

void ResetLocalVariables(EngineState& st) {
  // The clamped boundary keeps the loop inside the variable arrays: a GlobalBoundary of 5000
  // clears all 4096 variables, and a negative one clears none.
  int boundary = ClampedGlobalBoundary(st);
  for (int i = 0; i < boundary; ++i) {
    st.script.numVars[i] = 0;
    st.script.strVars[i].clear();
  }
}

void CheckNumVarNumber(EngineState& st, int n) {
  if (!InRange(n)) FatalErrorF(st, "エラー", "数字変数の番号が範囲を超えています（0～4095 指定値%d）", n);
}

void CheckStrVarNumber(EngineState& st, int n) {
  if (!InRange(n)) FatalErrorF(st, "エラー", "文字列変数の番号が範囲を超えています（0～4095 指定値%d）", n);
}

void SetIntLimit(EngineState& st, int n, int lower, int upper) {
  ScriptState& s = st.script;
  s.lowerLimits[n] = lower;
  s.upperLimits[n] = upper;
  auto it = std::find(s.limitedVars.begin(), s.limitedVars.end(), n);
  // Only membership in limitedVars makes limits take effect, so removing n is enough. Other
  // negative upper limits, such as -2, work as real limits.
  if (upper == -1) {
    if (it != s.limitedVars.end()) s.limitedVars.erase(it);
  } else if (it == s.limitedVars.end()) {
    // Added only when absent, so setting limits again replaces the old ones without a second
    // entry.
    s.limitedVars.push_back(n);
  }
}

void DeclareArray(EngineState& st, int number, const int* maxima, int dimensions) {
  ScriptState& s = st.script;
  if (FindArray(st, number)) FatalError(st, "エラー", "配列変数の二重宣言です。");
  if (static_cast<int>(s.arrays.size()) >= kMaxArrays) FatalError(st, "エラー", "配列変数が多すぎます。");
  int64_t count = 1;
  for (int d = 0; d < dimensions; ++d) {
    if (maxima[d] < 0) {
      FatalErrorF(st, "エラー", "配列の大きさの指定が間違っています（第%d次元 最大値%d）", d + 1, maxima[d]);
    }
    // Each dimension holds its maximum plus one: maxima 9 and 4 give 10 * 5 = 50 elements. Testing
    // the limit after every factor keeps the 64-bit product from overflowing, since at most 2^24
    // is multiplied by at most 2^31.
    count *= int64_t{maxima[d]} + 1;
    if (count > kMaxArrayElements) FatalError(st, "エラー", "配列が大きすぎます。");
  }
  ScriptArray a;
  a.number = number;
  a.maxima.assign(maxima, maxima + dimensions);
  a.elements.assign(static_cast<size_t>(count), 0);
  // The size before push_back is the position the new array is about to take, so this line must
  // come first.
  s.arrayIndex.emplace(number, static_cast<int>(s.arrays.size()));
  s.arrays.push_back(std::move(a));
}

ScriptArray* FindArray(EngineState& st, int number) {
  auto it = st.script.arrayIndex.find(number);
  return it == st.script.arrayIndex.end() ? nullptr : &st.script.arrays[static_cast<size_t>(it->second)];
}

const ScriptArray* FindArray(const EngineState& st, int number) {
  auto it = st.script.arrayIndex.find(number);
  return it == st.script.arrayIndex.end() ? nullptr : &st.script.arrays[static_cast<size_t>(it->second)];
}

// The last subscript varies fastest. With maxima 9 and 4, subscripts 2 and 3 give 2 * 5 + 3 = 13.
// Missing subscripts count as 0, so 2 alone gives 10.
int ArrayOffset(const ScriptArray& a, const int* subscripts, int count) {
  int offset = 0;
  for (int d = 0; d < static_cast<int>(a.maxima.size()); ++d) {
    offset = offset * (a.maxima[static_cast<size_t>(d)] + 1) + (d < count ? subscripts[d] : 0);
  }
  return offset;
}

void DefineNumberAlias(EngineState& st, std::string_view name, int value) {
  ScriptState& s = st.script;
  std::string lower = AsciiLower(name);
  if (static_cast<int>(s.numAliases.size()) >= kMaxAliases) FatalError(st, "エラー", "数字エイリアスが多すぎます。");
  // The index refuses a name it already holds. Names are lowered first, so two spellings that
  // differ only in ASCII case count as a second definition.
  if (!s.numAliasIndex.Insert(lower, static_cast<int>(s.numAliases.size()))) {
    FatalErrorF(st, "エラー", "数字エイリアス%sが二重定義されています。", lower.c_str());
  }
  s.numAliases.push_back({lower, value});
}

void DefineStringAlias(EngineState& st, std::string_view name, std::string_view text) {
  ScriptState& s = st.script;
  std::string lower = AsciiLower(name);
  if (static_cast<int>(s.strAliases.size()) >= kMaxAliases) FatalError(st, "エラー", "文字列エイリアスが多すぎます。");
  if (!s.strAliasIndex.Insert(lower, static_cast<int>(s.strAliases.size()))) {
    FatalErrorF(st, "エラー", "文字列エイリアス%sが二重定義されています。", lower.c_str());
  }
  s.strAliases.push_back({lower, std::string(text)});
}

const NumberAlias* FindNumberAlias(const EngineState& st, std::string_view name, uint32_t hash) {
  int i = st.script.numAliasIndex.Find(name, hash);
  return i == NameTable::kMissing ? nullptr : &st.script.numAliases[static_cast<size_t>(i)];
}

const StringAlias* FindStringAlias(const EngineState& st, std::string_view name, uint32_t hash) {
  int i = st.script.strAliasIndex.Find(name, hash);
  return i == NameTable::kMissing ? nullptr : &st.script.strAliases[static_cast<size_t>(i)];
}

void ClearVariableDefinitions(EngineState& st) {
  ScriptState& s = st.script;
  s.numAliases.clear();
  s.numAliasIndex.Clear();
  s.strAliases.clear();
  s.strAliasIndex.Clear();
  s.arrays.clear();
  s.arrayIndex.clear();
  s.lowerLimits.fill(-1);
  s.upperLimits.fill(-1);
  // Emptying this list is what stops the limits from being applied; the -1 fill only resets the
  // stored bounds.
  s.limitedVars.clear();
}

}  // namespace talemill
