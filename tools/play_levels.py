#!/usr/bin/env python3
"""Plays levels 1 to 20 headless from a new installation and keeps the event log. Standard library only.

Use: python3 tools/play_levels.py TESELAS EVENTS.jsonl [--assets DIR] [--script-out FILE]

The run taps what a player would: Play, a wrong tile given back through its slot, the hint popup
opened and closed, Back to the menu and Play again, then the answer's tiles; it dumps the whole state
on every game and answer screen. Two builds that behave alike write byte-identical logs, so
`cmp` of two logs is the check that a change kept every observable behaviour.
"""
import argparse
import configparser
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TILE_X = [50, 126, 202, 278, 354, 430]
TILE_Y = [622, 698]
MENU_PLAY = (240, 640)
ANSWER_PLAY = (240, 560)
HINT = (440, 160)
CLOSE_HINT = (290, 210)
ROW_Y = 540


def tile(k):
    return TILE_X[(k - 1) % 6], TILE_Y[(k - 1) // 6]


def slot_x(n, i):
    return 240 - 26 * (n - 1) + 52 * (i - 1)


def script_for(levels_ini, last=20):
    ini = configparser.ConfigParser()
    ini.read(levels_ini, encoding="utf-8")
    lines = ["wait 2", "dump", "tap %d %d" % MENU_PLAY, "wait 1"]
    for level in range(1, last + 1):
        sec = ini[str(level)]
        answer = sec["answer"].strip()
        letters = sec["letters"].split()
        n = len(answer)
        lines += ["dump"]
        if level % 5 == 0:
            # Back to the menu and in again: the same puzzle afresh.
            lines += ["back 3", "wait 1", "tap %d %d" % MENU_PLAY, "wait 1"]
        if level % 3 == 1:
            lines += ["tap %d %d" % HINT, "wait 35", "dump", "tap %d %d" % CLOSE_HINT, "wait 12"]
        used = set()
        # A decoy into slot 1, then back to its tile.
        decoy = next(k for k in range(1, 13) if letters[k - 1] not in answer)
        lines += ["tap %d %d" % tile(decoy), "tap %d %d" % (slot_x(n, 1), ROW_Y)]
        for c in answer:
            k = next(k for k in range(1, 13) if k not in used and letters[k - 1] == c)
            used.add(k)
            lines.append("tap %d %d" % tile(k))
        lines += ["wait 2", "dump", "tap %d %d" % ANSWER_PLAY, "wait 1"]
    # Level 21 is an end marker: the completion screen, its store link, then Back ends the game.
    lines += ["dump", "tap %d %d" % ANSWER_PLAY, "wait 1", "back 1", "wait 1"]
    return "\n".join(lines) + "\n"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("teselas")
    p.add_argument("events")
    p.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    p.add_argument("--script-out")
    a = p.parse_args()
    script = script_for(os.path.join(a.assets, "levels.ini"))
    if a.script_out:
        with open(a.script_out, "w", encoding="utf-8") as fh:
            fh.write(script)
    with tempfile.TemporaryDirectory(prefix="teselas-play-") as save:
        r = subprocess.run(
            [a.teselas, "--headless", "--assets", a.assets, "--save-dir", save, "--script", "-", "--events", a.events],
            input=script.encode(), timeout=600)
    if r.returncode != 0:
        sys.exit("teselas ended with status %d" % r.returncode)
    with open(a.events, encoding="utf-8") as fh:
        events = fh.read().count("\n")
    print("%d event lines in %s" % (events, a.events))


if __name__ == "__main__":
    main()
