"""Where the game's widgets are, read from the game itself: the `dump` of a headless run gives every
widget's tappable box, so a tool taps the middle of what it means and keeps no copy of the layout.
Standard library only.

Use: python3 tools/widgets.py TESELAS menu|game TYPE   prints "tap X Y" for the first visible widget of
     the type on the menu, or on level 1's game screen (entered by tapping Play)."""
import json
import os
import subprocess
import sys
import tempfile

ASSETS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "assets")


def states(program, assets, script, stored_level=None):
    """The state dumps of a headless run of the script, from a new installation or a stored level."""
    with tempfile.TemporaryDirectory(prefix="teselas-widgets-") as save:
        if stored_level is not None:
            with open(os.path.join(save, "niveles.ini"), "w", encoding="utf-8") as fh:
                fh.write(f"[niveles]\nactual = {stored_level}\nmonedas = 100\n")
        out = subprocess.run([program, "--headless", "--assets", assets, "--save-dir", save, "--script", "-",
                              "--events", "-"], input=script.encode(), capture_output=True, check=True, timeout=120)
    events = [json.loads(line) for line in out.stdout.decode().splitlines() if line]
    return [e for e in events if e["event"] == "state"]


def centre(state, widget_type):
    """The middle of the tappable box of the first visible widget of the type, in whole view pixels."""
    for w in state["widgets"]:
        if w["type"] == widget_type and w["visible"]:
            return round((w["left"] + w["right"]) / 2), round((w["top"] + w["bottom"]) / 2)
    raise LookupError(f"no visible {widget_type} on {state['screen']}")


def tap(at):
    return "tap %d %d" % at


def on_screen(program, assets, screen):
    """The state of the menu, or of level 1's game screen."""
    menu = states(program, assets, "wait 1\ndump\n")[0]
    if screen == "menu":
        return menu
    return states(program, assets, f"wait 1\n{tap(centre(menu, 'Jugar'))}\nwait 1\ndump\n")[0]


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[2] not in ("menu", "game"):
        sys.exit(__doc__)
    print(tap(centre(on_screen(sys.argv[1], ASSETS, sys.argv[2]), sys.argv[3])))
