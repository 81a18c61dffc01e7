// Archive codecs and lookup beside their baselines: LZSS and SPB decoding against zlib's inflate
// producing the same bytes, and the archive index against a plain unordered_map.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <random>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/codecs.h"
#include "core/engine_state.h"
#include "core/surface.h"
#include "encoders.h"
#include "paired.h"
#include "platform/files.h"

namespace talemill {
namespace {

// A picture-like 24-bit image in the manner of a painted scene: a shaded sky, a lit round
// shape with a soft edge, a ground of fine texture, and the small noise of paint everywhere.
pack::Picture MakePicture(int w, int h) {
  pack::Picture pic{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)};
  std::mt19937 rng(1);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &pic.bgr[(static_cast<size_t>(y) * w + x) * 3];
      int b = 255 - y * 120 / h, g = 200 - y * 80 / h, r = 120 + x * 60 / w;
      double dx = x - w * 0.35, dy = y - h * 0.55;
      double d = std::sqrt(dx * dx + dy * dy) - h * 0.25;
      if (d < 0) {
        int shade = static_cast<int>(-d * 0.4);
        b = 60 + shade / 3, g = 90 + shade / 2, r = 200 + shade / 4;
      } else if (d < 2) {
        b = (b + 60) / 2, g = (g + 90) / 2, r = (r + 200) / 2;
      }
      int grain = static_cast<int>(rng() % 3) - 1;
      if (y > h * 3 / 4) grain = static_cast<int>(rng() % 9) - 4, b = 90, g = 130, r = 70;
      p[0] = static_cast<uint8_t>(std::clamp(b + grain, 0, 255));
      p[1] = static_cast<uint8_t>(std::clamp(g + grain, 0, 255));
      p[2] = static_cast<uint8_t>(std::clamp(r + grain, 0, 255));
    }
  }
  return pic;
}

std::string Raw(const pack::Picture& pic) { return std::string(pic.bgr.begin(), pic.bgr.end()); }

std::string Deflate(const std::string& raw) {
  uLongf size = compressBound(raw.size());
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 6);
  out.resize(size);
  return out;
}

void InflateLoop(benchmark::State& state, const std::string& raw) {
  const std::string packed = Deflate(raw);
  std::vector<uint8_t> out(raw.size());
  for (auto _ : state) {
    uLongf size = out.size();
    uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(packed.data()), packed.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * raw.size()));
}

// The shared machines' load comes and goes: each measure is the mean of a few runs.
constexpr int kRepetitions = 3;

constexpr int kLzssWidth = 1024, kLzssHeight = 683;  // about 2 MB
constexpr int kSpbWidth = 800, kSpbHeight = 600;

void BM_LzssDecode(benchmark::State& state) {
  const std::string raw = Raw(MakePicture(kLzssWidth, kLzssHeight));
  const std::string packed = pack::EncodeLzss(raw);
  std::vector<uint8_t> out(raw.size());
  for (auto _ : state) {
    DecodeLzss(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * raw.size()));
}
BENCHMARK(BM_LzssDecode)->Repetitions(kRepetitions);

void BM_ZlibInflate(benchmark::State& state) { InflateLoop(state, Raw(MakePicture(kLzssWidth, kLzssHeight))); }
BENCHMARK(BM_ZlibInflate)->Repetitions(kRepetitions);

void BM_SpbDecode(benchmark::State& state) {
  const pack::Picture pic = MakePicture(kSpbWidth, kSpbHeight);
  const std::string packed = pack::EncodeSpb(pic);
  Surface s;
  for (auto _ : state) {
    DecodeSpb(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), s);
    benchmark::DoNotOptimize(s.pixels.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pic.bgr.size()));
}
BENCHMARK(BM_SpbDecode)->Repetitions(kRepetitions);

// Inflate making as many bytes as the SPB picture holds.
void BM_ZlibInflateSpbSize(benchmark::State& state) { InflateLoop(state, Raw(MakePicture(kSpbWidth, kSpbHeight))); }
BENCHMARK(BM_ZlibInflateSpbSize)->Repetitions(kRepetitions);

constexpr int kIndexEntries = 50000;

std::vector<std::string> EntryNames() {
  std::vector<std::string> names;
  for (int i = 0; i < kIndexEntries; ++i) {
    names.push_back("cg\\chapter" + std::to_string(i % 40) + "\\scene" + std::to_string(i) + ".bmp");
  }
  return names;
}

// The order the names are asked for: shuffled, so neither side gains from memory order.
std::vector<std::string> QueryOrder(std::vector<std::string> names) {
  std::shuffle(names.begin(), names.end(), std::mt19937(9));
  return names;
}

// One look-up in the index of an archive of kIndexEntries entries, the names taken in turn.
struct ArchiveLookupWork {
  std::unique_ptr<EngineState> st = std::make_unique<EngineState>();
  std::vector<std::string> queries = QueryOrder(EntryNames());
  size_t i = 0;
  ArchiveLookupWork() {
    std::vector<pack::PackedEntry> entries;
    for (const std::string& n : EntryNames()) entries.push_back(pack::PackedEntry{n, 0, "", 0});
    const std::string folder = platform::MakeTempFolder();
    platform::WriteFileAtomic(folder + "/arc.tma", pack::WriteTma(entries));
    st->shell.gameDir = folder;
    st->archive.archivesOn = true;
    OpenArchiveSet(*st);
    platform::RemoveTree(folder);
  }
  void Step() {
    ArchiveHit hit;
    benchmark::DoNotOptimize(LookupArchive(*st, queries[i], hit));
    benchmark::DoNotOptimize(hit.entry.position);
    if (++i == queries.size()) i = 0;
  }
};

// The same look-ups in an unordered_map, the index's baseline.
struct MapLookupWork {
  std::unordered_map<std::string, ArchiveEntryInfo> map;
  std::vector<std::string> queries = QueryOrder(EntryNames());
  size_t i = 0;
  MapLookupWork() {
    for (const std::string& n : EntryNames()) map.try_emplace(n);
  }
  void Step() {
    auto it = map.find(queries[i]);
    benchmark::DoNotOptimize(it);
    benchmark::DoNotOptimize(it->second.position);
    if (++i == queries.size()) i = 0;
  }
};

void BM_ArchiveLookup(benchmark::State& state) { bench::RunSteps<ArchiveLookupWork>(state); }
BENCHMARK(BM_ArchiveLookup)->Repetitions(kRepetitions);

void BM_UnorderedMapLookup(benchmark::State& state) { bench::RunSteps<MapLookupWork>(state); }
BENCHMARK(BM_UnorderedMapLookup)->Repetitions(kRepetitions);

// The goal's measure: the two look-ups in turn, 256 of each a turn so that the clock reads weigh
// nothing beside them (see paired.h).
void BM_ArchiveLookupVsUnorderedMap(benchmark::State& state) {
  bench::RunPairedSteps<ArchiveLookupWork, MapLookupWork>(state, 256);
}
BENCHMARK(BM_ArchiveLookupVsUnorderedMap)->UseManualTime();

}  // namespace
}  // namespace talemill
