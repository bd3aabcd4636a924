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

import widgets

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Layout:
    """Where a player taps, read from the game's own widgets (see widgets.py)."""

    def __init__(self, program, assets, levels):
        menu = widgets.states(program, assets, "wait 1\ndump\n")[0]
        self.menu_play = widgets.centre(menu, "Jugar")
        self.tiles, self.slots = {}, {}
        for level in levels:
            n = len(levels[level]["answer"].strip())
            if n in self.slots:
                continue
            script = f"wait 1\n{widgets.tap(self.menu_play)}\nwait 1\ndump\n"
            game = widgets.states(program, assets, script, level)[0]
            self.slots[n] = {i: widgets.centre(game, f"Contenedor{i}") for i in range(1, n + 1)}
            self.tiles = {k: widgets.centre(game, f"L{k}") for k in range(1, 13)}
            self.hint = widgets.centre(game, "Biblia")
        script = f"wait 1\n{widgets.tap(self.menu_play)}\nwait 1\n{widgets.tap(self.hint)}\nwait 35\ndump\n"
        self.close_hint = widgets.centre(widgets.states(program, assets, script, 1)[0], "CerrarAyuda")
        # The answer screen, after the first level solved.
        first = min(levels)
        letters, used, taps = levels[first]["letters"].split(), set(), []
        for c in levels[first]["answer"].strip():
            k = next(k for k in range(1, 13) if k not in used and letters[k - 1] == c)
            used.add(k)
            taps.append(widgets.tap(self.tiles[k]))
        script = f"wait 1\n{widgets.tap(self.menu_play)}\nwait 1\n" + "\n".join(taps) + "\nwait 2\ndump\n"
        self.answer_play = widgets.centre(widgets.states(program, assets, script, first)[-1], "Jugar")


def read_levels(levels_ini, last):
    ini = configparser.ConfigParser(interpolation=None, delimiters=("=",))
    ini.read(levels_ini, encoding="utf-8")
    return {level: ini[str(level)] for level in range(1, last + 1)}


def script_for(layout, levels):
    lines = ["wait 2", "dump", widgets.tap(layout.menu_play), "wait 1"]
    for level, sec in levels.items():
        answer = sec["answer"].strip()
        letters = sec["letters"].split()
        n = len(answer)
        lines += ["dump"]
        if level % 5 == 0:
            # Back to the menu and in again: the same puzzle afresh.
            lines += ["back 3", "wait 1", widgets.tap(layout.menu_play), "wait 1"]
        if level % 3 == 1:
            lines += [widgets.tap(layout.hint), "wait 35", "dump", widgets.tap(layout.close_hint), "wait 12"]
        used = set()
        # A decoy into slot 1, then back to its tile.
        decoy = next(k for k in range(1, 13) if letters[k - 1] not in answer)
        lines += [widgets.tap(layout.tiles[decoy]), widgets.tap(layout.slots[n][1])]
        for c in answer:
            k = next(k for k in range(1, 13) if k not in used and letters[k - 1] == c)
            used.add(k)
            lines.append(widgets.tap(layout.tiles[k]))
        lines += ["wait 2", "dump", widgets.tap(layout.answer_play), "wait 1"]
    # The level after them is an end marker: the completion screen, its store link, then Back ends the game.
    lines += ["dump", widgets.tap(layout.answer_play), "wait 1", "back 1", "wait 1"]
    return "\n".join(lines) + "\n"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("teselas")
    p.add_argument("events")
    p.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    p.add_argument("--script-out")
    a = p.parse_args()
    levels = read_levels(os.path.join(a.assets, "levels.ini"), 20)
    script = script_for(Layout(a.teselas, a.assets, levels), levels)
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
