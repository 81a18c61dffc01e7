#!/usr/bin/env python3
"""Every example of the graphics, sound, archive and plug-in reference pages plays.

Each fenced block under a command's heading becomes a game folder of its own: a block that holds
`*define` is a whole script (a `*start` is added when it has none, and an `end` after it);
any other block is the start of the game block, after an empty define block. Every file the
block names in a quoted string gets a real file of its kind from the repository's test data,
a `.dll` the sample plug-in its command calls, and every label it jumps to an `end` of its own.
Then `talemill check` must find nothing to report, and the engine must play the folder headless
(a few clicks on the way) to its end or its time limit without an error box.

A sound of an extension the block registers with `soundpressplgin` is a wave file turned over
as the sample expansion plug-in expects it (every byte XOR 0x5A).

usage: reference_examples.py ENGINE SOURCE_DIR COMMAND_PLUGIN LAYER_PLUGIN EFFECT_PLUGIN EXPAND_PLUGIN
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

PAGES = ["graphics", "sound", "archive", "plugin"]

# A file of each kind the examples name, from the repository.
ASSETS = {
    "bmp": "demo/art/star.bmp",
    "jpg": "docs/manual/tutorial-game/bg/room.jpg",
    "jpeg": "docs/manual/tutorial-game/bg/room.jpg",
    "wav": "demo/se/chime.wav",
    "ogg": "demo/bgm/theme.ogg",
    "mp3": "tests/unit/sound/data/tone.mp3",
    "flac": "tests/games/sound/cd_tracks_play_and_stop/game/cd/track03.flac",
    "mpg": "tests/games/movie/mpegplay_to_end_and_click/game/op.mpg",
    "avi": "tests/games/movie/mpegplay_to_end_and_click/game/op.mpg",
    "gif": "tests/games/graphics/picture_tools/game/pic.gif",
}

TIMELINE = "".join(f"{t} click 5 5\n" for t in (100, 300, 600, 1500, 3000))


def midi_file():
    """One note: a Standard MIDI file small enough to write here."""
    track = bytes([0, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0, 0xFF, 0x2F, 0])
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, 96) + b"MTrk" + struct.pack(">I", len(track)) + track


def examples(page_text):
    """(heading, lines) of every fenced block that follows a level-3 heading."""
    heading, block, out = None, None, []
    for line in page_text.splitlines():
        if block is None and line.startswith("### "):
            heading = line[4:]
        if line.startswith("```"):
            if block is None:
                block = []
            else:
                if heading:
                    out.append((heading, block))
                block = None
            continue
        if block is not None:
            block.append(line)
    return out


def script_for(lines):
    text = "\n".join(lines)
    if "*define" in text:
        script = text + ("\n" if "*start" in text else "\n*start\n") + "end\n"
    else:
        script = "*define\ngame\n*start\n" + text + "\nend\n"
    defined = set(re.findall(r"^\*(\w+)", script, re.M))
    for label in re.findall(r"\*(\w+)", re.sub(r'"[^"]*"', "", text)):
        if label not in defined:
            script += f"*{label}\nend\n"
            defined.add(label)
    return script


def plugin_for(line, plugins):
    if "soundpressplgin" in line:
        return plugins["expand"]
    if "exec_dll" in line:
        return plugins["command"]
    if "setlayer" in line or "layermessage" in line:
        return plugins["layer"]
    return plugins["effect"]


def make_game(folder, lines, source, plugins):
    os.makedirs(folder)
    expanded = set(re.findall(r'soundpressplgin\s*"[^"|]*\|(\w+)"', "\n".join(lines)))
    for line in lines:
        for quoted in re.findall(r'"([^"]*)"', line):
            names = [re.sub(r"^<[^>]*>", "", part).split(";")[-1].split("/")[0] for part in quoted.split("|")]
            names += re.findall(r":m([^;/]+)", quoted)
            for name in names:
                m = re.search(r"\.([A-Za-z0-9]+)$", name)
                if not m:
                    continue
                path = os.path.join(folder, *name.split("\\"))
                os.makedirs(os.path.dirname(path), exist_ok=True)
                ext = m.group(1).lower()
                if ext == "mid":
                    with open(path, "wb") as f:
                        f.write(midi_file())
                elif ext == "dll":
                    shutil.copy(plugin_for(line, plugins), path)
                elif ext in expanded:
                    with open(os.path.join(source, ASSETS["wav"]), "rb") as f:
                        wave = f.read()
                    with open(path, "wb") as f:
                        f.write(bytes(b ^ 0x5A for b in wave))
                elif ext in ASSETS:
                    shutil.copy(os.path.join(source, ASSETS[ext]), path)
    with open(os.path.join(folder, "0.txt"), "wb") as f:
        f.write(script_for(lines).encode("cp932"))


def main():
    engine, source = sys.argv[1], sys.argv[2]
    plugins = {"command": sys.argv[3], "layer": sys.argv[4], "effect": sys.argv[5], "expand": sys.argv[6]}
    failures, count = [], 0
    with tempfile.TemporaryDirectory() as work:
        timeline = os.path.join(work, "timeline.txt")
        with open(timeline, "w") as f:
            f.write(TIMELINE)
        for page in PAGES:
            with open(os.path.join(source, "docs/manual/reference", page + ".md"), encoding="utf-8") as f:
                blocks = examples(f.read())
            for k, (heading, lines) in enumerate(blocks):
                count += 1
                where = f"{page}.md, {heading}, example {k}"
                game = os.path.join(work, f"{page}{k}")
                make_game(game, lines, source, plugins)
                check = subprocess.run([engine, "check", game], capture_output=True, text=True, timeout=60)
                if check.returncode != 0 or "no problems found" not in check.stdout + check.stderr:
                    failures.append(f"{where}: talemill check:\n{check.stdout}{check.stderr}")
                    continue
                transcript = os.path.join(game, "transcript.jsonl")
                run = subprocess.run([engine, "--headless", "--max-ms", "8000", "--timeline", timeline,
                                      "--transcript", transcript, game],
                                     capture_output=True, text=True, timeout=60)
                with open(transcript, encoding="utf-8") as f:
                    boxes = [line for line in f if '"kind":"box"' in line]
                if run.returncode != 0 or boxes:
                    failures.append(f"{where}: exit status {run.returncode}\n{run.stderr}{''.join(boxes)}")
    for failure in failures:
        print(failure)
    print(f"reference examples: {count} played, {len(failures)} failed")
    return 1 if failures or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
