// Script interpreter speed: the label table against a plain newline scan of the same text, and
// one expression read.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/engine_state.h"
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
