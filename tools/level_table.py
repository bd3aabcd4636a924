"""levels.ini as the tools read it: the levels, the naming rule of their pictures ([pictures]) and the
books their hint cards name ([books]). The game reads the same file (puzzle/LevelTable.cpp,
puzzle/LevelArt.cpp), so a level, a picture rule or a book is written down once. Standard library only.
"""
import configparser
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def _range(text):
    first, _, last = text.partition("-")
    return range(int(first), int(last or first) + 1)


class PictureRule:
    """Which images a level has, by its number n (the [pictures] section says it in words)."""

    def __init__(self, section):
        self.single = _range(section["single"])
        self.sets = _range(section["sets"])
        self.boards = [int(n) for n in section.get("board", "").split()]
        self.hint_frame = int(section["hint frame"])

    def covers(self, n):
        return n in self.single or n in self.sets

    def files(self, n):
        """(picture files, hint file) of level n without .svg; a picture set's frames are files of
        their own. ([], None) for a level the rule does not cover."""
        if n in self.single:
            return [f"spr_N{n}_1"], f"spr_N{n}_5"
        if n in self.sets:
            return [f"spr_N{n}.{k}" for k in range(self.hint_frame)], f"spr_N{n}.{self.hint_frame}"
        return [], None


class LevelTable:
    def __init__(self, assets=None):
        path = os.path.join(assets or os.path.join(ROOT, "assets"), "levels.ini")
        ini = configparser.ConfigParser(interpolation=None, delimiters=("=",), comment_prefixes=("#", ";"))
        ini.optionxform = str   # book names keep their capitals
        ini.read(path, encoding="utf-8")
        self.path = path
        self.levels = {int(s): ini[s] for s in ini.sections() if s.isdigit()}
        self.last = max(self.levels, default=0)
        self.rule = PictureRule(ini["pictures"])
        # the books a card may name, as it prints them
        self.books = list(ini["books"])

    def is_end_marker(self, n):
        return self.levels[n].get("end", "").strip() == "yes"
