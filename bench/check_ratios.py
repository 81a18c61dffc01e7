#!/usr/bin/env python3
"""Checks the speed goals on one Google Benchmark JSON run.

Each goal compares a measure with its baseline from the same run (ratios are stable on shared
machines where absolute times are not), or, where no baseline fits, with an absolute limit.
Goals whose measures are missing from the run are reported and skipped.
"""
import json
import sys

# (measure, baseline or None, limit, what is compared)
#   "time":       measure time / baseline time <= limit
#   "paired":     the counter "ratio" of a benchmark that times measure and baseline in turn
#                 (bench/paired.h) <= limit; `baseline` names the pair for the report
#   "info":       measure time / baseline time, reported only (the pair above is the goal; no limit)
#   "throughput": measure bytes_per_second / baseline bytes_per_second >= limit
#   "ns":         measure time in ns <= limit (absolute)
#   "ms":         measure time in ms <= limit (absolute)
GOALS = [
    ("BM_CrossfadeFrameVsMemcpy", "BM_CrossfadeFrame over BM_Memcpy", 2.5, "paired"),
    ("BM_CrossfadeFrame", "BM_Memcpy", None, "info"),
    ("BM_ComposeFullVsPixman", "BM_ComposeFull over BM_PixmanOver", 1.0, "paired"),
    ("BM_ComposeFull", "BM_PixmanOver", None, "info"),
    ("BM_ComposeSprites2HiddenVsComposeFull", "extended sprites loaded, none shown, over BM_ComposeFull", 1.05, "paired"),
    ("BM_RotateScaleSpriteVsPixmanAffineNearest", "BM_RotateScaleSprite over BM_PixmanAffineNearest", 1.0, "paired"),
    ("BM_RotateScaleSprite", "BM_PixmanAffineNearest", 1.0, "time"),
    ("BM_JpegLoad", "BM_TjDecompress", 1.1, "time"),
    ("BM_LabelTable", "BM_ScanNewlines", 5.0, "time"),
    ("BM_ReadNumber", None, 50, "ns"),
    ("BM_ScriptLoopVsLua", "BM_ScriptLoop over BM_LuaLoop", 3.0, "paired"),
    ("BM_ScriptLoop", "BM_LuaLoop", None, "info"),
    ("BM_ScriptLoopGameMode", "game mode (trap armed, save points on) over BM_ScriptLoop", 1.2, "paired"),
    ("BM_ScriptLoopReadHistoryVsPlain", "game mode with the read history on (kidokuskip) over BM_ScriptLoop", 1.25, "paired"),
    ("BM_ScriptLoopReadHistory", "BM_ScriptLoop", None, "info"),
    ("BM_GlyphUncached", "BM_FreeTypeRender72", 1.3, "time"),
    ("BM_GlyphCachedVsUncached", "BM_GlyphCached over BM_GlyphUncached", 0.05, "paired"),
    ("BM_GlyphCached", "BM_GlyphUncached", None, "info"),
    ("BM_LzssDecode", "BM_ZlibInflate", 1.3, "throughput"),
    ("BM_SpbDecode", "BM_ZlibInflateSpbSize", 1.0, "time"),
    ("BM_ArchiveLookupVsUnorderedMap", "BM_ArchiveLookup over BM_UnorderedMapLookup", 1.5, "paired"),
    ("BM_ArchiveLookup", "BM_UnorderedMapLookup", None, "info"),
    ("BM_Mix52", None, 10.0, "ms"),
    ("BM_MovieFrameVsAvcodecDecode", "BM_MovieFrame over BM_AvcodecDecode", 1.3, "paired"),
    ("BM_MovieFrame", "BM_AvcodecDecode", None, "info"),
    ("BM_SaveGameVsWriteFsyncRename", "BM_SaveGame over BM_WriteFsyncRename", 1.5, "paired"),
    ("BM_SaveGame", "BM_WriteFsyncRename", None, "info"),
    ("BM_LoadGame", None, 20.0, "ms"),
]


def load(path):
    """Each benchmark's median repetition. make bench runs every benchmark several times,
    interleaved in random order, so that spells of load on a shared machine fall on measure and
    baseline alike; the median is the run that the fewest such spells moved. A paired benchmark
    also gets the median of its repetitions' "ratio" counters. Pairs are the surer measure: a
    spell that falls on one run and not on the other cannot move their ratio."""
    with open(path) as f:
        data = json.load(f)
    reps = {}
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "aggregate":
            continue
        reps.setdefault(b.get("run_name", b["name"]).split("/")[0], []).append(b)
    runs = {}
    for name, bs in reps.items():
        bs.sort(key=to_ns)
        runs[name] = bs[(len(bs) - 1) // 2]
        ratios = sorted(b["ratio"] for b in bs if "ratio" in b)
        if ratios:
            runs[name] = dict(runs[name], ratio=ratios[(len(ratios) - 1) // 2])
    return runs


def to_ns(b):
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
    return b["real_time"] * scale


def main():
    runs = load(sys.argv[1])
    failed = 0
    for measure, baseline, limit, kind in GOALS:
        if measure not in runs or (baseline and kind != "paired" and baseline not in runs):
            print(f"skip  {measure}: not in this run")
            continue
        m = runs[measure]
        if kind == "paired":
            value = m["ratio"]
            ok = value <= limit
            text = f"{value:.3g}x, {baseline} timed in turn (at most {limit}x)"
        elif kind == "info":
            value = to_ns(m) / to_ns(runs[baseline])
            print(f"info  {measure}: {value:.2f}x {baseline}, run apart (the goal is the pair's ratio)")
            continue
        elif kind == "time":
            value = to_ns(m) / to_ns(runs[baseline])
            ok = value <= limit
            text = f"{value:.2f}x {baseline} (at most {limit}x)"
        elif kind == "throughput":
            value = m["bytes_per_second"] / runs[baseline]["bytes_per_second"]
            ok = value >= limit
            text = f"{value:.2f}x the throughput of {baseline} (at least {limit}x)"
        elif kind == "ns":
            value = to_ns(m)
            ok = value <= limit
            text = f"{value:.1f} ns (at most {limit} ns)"
        else:
            value = to_ns(m) / 1e6
            ok = value <= limit
            text = f"{value:.2f} ms (at most {limit} ms)"
        print(f"{'ok   ' if ok else 'FAIL '} {measure}: {text}")
        failed += not ok
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
