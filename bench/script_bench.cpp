// Script interpreter speed: the label table against a plain newline scan of the same text, and
// one expression read.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include <lua.hpp>

#include "core/engine_state.h"
#include "paired.h"
#include "script/command_table.h"
#include "script/commands.h"
#include "script/execute.h"
#include "script/labels.h"
#include "script/readers.h"

namespace talemill {
namespace {

// About 10 MB of script: 10,000 labels, each followed by lines of commands and text.
const std::string& LabelScript() {
  static const std::string text = [] {
    std::string s;
    s.reserve(10u << 20);
    const std::string body =
        "mov %1,%2+3 : add %4,5\n"
        "\x82\xb1\x82\xea\x82\xcd\x83\x65\x83\x58\x83\x67\x82\xcc\x95\xb6\x8f\xcd\x82\xc5\x82\xb7\x81\x42@\n"
        "  if %0 == 1 goto *label_1\n"
        "; a comment line that is a little longer than the others, to be skipped\n";
    int labels = 0;
    while (labels < 10000) {
      s += "*label_" + std::to_string(labels++) + "\n";
      for (int i = 0; i < 10; ++i) s += body;
    }
    while (s.size() < (10u << 20)) s += body;
    return s;
  }();
  return text;
}

void BM_ScanNewlines(benchmark::State& state) {
  const std::string& text = LabelScript();
  for (auto _ : state) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    int lines = 0;
    while (const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p))) {
      p = static_cast<const char*>(nl) + 1;
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ScanNewlines)->Unit(benchmark::kMillisecond);

void BM_LabelTable(benchmark::State& state) {
  auto st = std::make_unique<EngineState>();
  st->ScriptText = LabelScript();
  for (auto _ : state) {
    BuildLabelTable(*st);
    benchmark::DoNotOptimize(st->script.labels.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(st->ScriptText.size()));
}
BENCHMARK(BM_LabelTable)->Unit(benchmark::kMillisecond);

void BM_ReadNumber(benchmark::State& state) {
  auto st = std::make_unique<EngineState>();
  st->ScriptText = "%1+%2*3-(4 mod 3)\n";
  st->script.numVars[1] = 5;
  st->script.numVars[2] = 7;
  for (auto _ : state) {
    st->ReadPos = 0;
    benchmark::DoNotOptimize(ReadNumber(*st));
  }
}
BENCHMARK(BM_ReadNumber);

}  // namespace
}  // namespace talemill

// The script loop, per iteration, beside the same loop in Lua.
namespace talemill {
namespace {

constexpr int kLoopCount = 100000;

// An engine with the script loop loaded: `for %0=1 to N` / `if %0 mod 3 == 0 add %1,%0` / `next`.
std::unique_ptr<EngineState> LoopEngine() {
  auto st = std::make_unique<EngineState>();
  RegisterCommands(*st, ScriptCommands());
  st->ScriptText = "*define\nmov %1,0\nfor %0=1 to " + std::to_string(kLoopCount) +
                   "\nif %0 mod 3 == 0 add %1,%0\nnext\ngame\n";
  st->FileEndTable.fill(16777215);
  BuildLabelTable(*st);
  return st;
}

// A Lua state with the same loop loaded as a function on its stack.
lua_State* LoopChunk() {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  const std::string chunk = "x = 0 for i=1," + std::to_string(kLoopCount) + " do if i%3==0 then x=x+i end end";
  luaL_loadstring(L, chunk.c_str());
  return L;
}

void BM_ScriptLoop(benchmark::State& state) {
  auto st = LoopEngine();
  for (auto _ : state) {
    ExecuteScript(*st, ExecMode::Define);
    benchmark::DoNotOptimize(st->script.numVars[1]);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLoopCount);
}
BENCHMARK(BM_ScriptLoop)->Unit(benchmark::kMillisecond);

void BM_LuaLoop(benchmark::State& state) {
  lua_State* L = LoopChunk();
  for (auto _ : state) {
    lua_pushvalue(L, -1);
    lua_pcall(L, 0, 0, 0);
  }
  lua_close(L);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLoopCount);
}
BENCHMARK(BM_LuaLoop)->Unit(benchmark::kMillisecond);

// The goal's measure: the two loops in turn, each iteration timing one run of each (see paired.h).
void BM_ScriptLoopVsLua(benchmark::State& state) {
  auto st = LoopEngine();
  lua_State* L = LoopChunk();
  bench::RunPaired(
      state,
      [&] {
        ExecuteScript(*st, ExecMode::Define);
        benchmark::DoNotOptimize(st->script.numVars[1]);
      },
      [&] {
        lua_pushvalue(L, -1);
        lua_pcall(L, 0, 0, 0);
      });
  lua_close(L);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLoopCount);
}
BENCHMARK(BM_ScriptLoopVsLua)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talemill
