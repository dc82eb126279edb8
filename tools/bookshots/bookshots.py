#!/usr/bin/env python3
"""Plays a book in the driven game and saves a picture of every shot, then contact sheets of them.

    tools/bookshots/bookshots.py SR0001BK0000 OUT [--size 540x960] [--route 1,2,use,l1,1] [--bin build/bin]

From a fresh profile it passes the first run as a new player would, opens the book from the library
and taps through it to the story's end, chapter after chapter: one picture per line, action and
choice, taken once the shot's camera move has settled, and one of each chapter's end. At each choice
it takes the option that --route names next (1 is the first; the first option when the route runs
out); in a closet it uses the outfit shown ("use", the default) or backs out ("back"); in a love
interest's look wizard "lN" shows the Nth next look before beginning. Without tickets for the next
chapter it waits for the free one. --chapters stops after that many chapters. OUT gets shot-NNN.png
and sheet-N.png (montage, twelve shots a sheet) and shots.txt, one line per shot: its number and the
text on screen. With --draw every frame is drawn, as on a phone, not only those of the pictures; the
game's peak resident memory is printed at the end either way.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile


def caption_of(screen, height):
    """The texts on screen below the top bar (whose clock changes every second)."""
    return " | ".join(e["text"] for e in screen["elements"] if e["text"] and e["rect"][1] > 0.07 * height)


class Driver:
    def __init__(self, program, profile, size, draw):
        self.draw = draw
        self.p = subprocess.Popen([program, "--profile", profile, "--seed", "1", "--size", size],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.width, self.height = (int(v) for v in size.split("x"))

    def do(self, **command):
        self.p.stdin.write(json.dumps(command) + "\n")
        self.p.stdin.flush()
        answer = json.loads(self.p.stdout.readline())
        if not answer.get("ok"):
            raise RuntimeError(f"{command}: {answer.get('error')}")
        return answer

    def step(self, seconds):
        return self.do(**{"do": "step", "seconds": seconds, "draw": self.draw})

    def tap(self, x, y):
        return self.do(**{"do": "tap", "x": x, "y": y})

    def screen(self):
        return self.do(**{"do": "screen"})

    def find(self, text=None, name=None):
        for e in self.screen()["elements"]:
            if (text is not None and e["text"] == text) or (name is not None and e["name"] == name):
                return e
        return None

    def press(self, text=None, name=None):
        e = self.find(text, name)
        if not e:
            raise RuntimeError(f"nothing to press: {text or name}")
        x, y, w, h = e["rect"]
        return self.tap(x + w / 2, y + h / 2)

    # Taps are given in the 540x960 layout's pixels and scaled to the screen.
    def tap_at(self, x, y):
        return self.tap(x * self.width / 540, y * self.height / 960)


def press_when_shown(d, text, seconds=10):
    for _ in range(int(seconds * 2)):
        if d.find(text=text):
            return d.press(text=text)
        d.step(0.5)
    raise RuntimeError(f"never shown: {text}")


def peak_megabytes(pid):
    """The most that the process has had resident, in MB (10^6 bytes), the software renderer included."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024 / 1e6
    return 0.0


def first_run(d):
    press_when_shown(d, "Continue as guest", 20)
    d.step(2)
    press_when_shown(d, "Continue")
    d.step(6)
    press_when_shown(d, "Begin")
    d.step(3)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("book")
    ap.add_argument("out")
    ap.add_argument("--size", default="540x960")
    ap.add_argument("--route", default="")
    ap.add_argument("--bin", default=os.path.join(os.path.dirname(__file__), "..", "..", "build", "bin"))
    ap.add_argument("--limit", type=int, default=600)
    ap.add_argument("--chapters", type=int, default=0)
    ap.add_argument("--draw", action="store_true")
    args = ap.parse_args()
    route = [v.strip() for v in args.route.split(",") if v.strip()]
    os.makedirs(args.out, exist_ok=True)
    profile = tempfile.mkdtemp(prefix="bookshots-")
    d = Driver(os.path.join(args.bin, "halvarmoor-drive"), profile, args.size, args.draw)
    shots, captions = [], []
    try:
        first_run(d)
        d.press(name="OnLibraryButtonClicked")
        d.step(2)
        for _ in range(8):  # the book's tile may sit further down the shelves
            if d.find(name=args.book):
                break
            d.do(**{"do": "drag", "from": [d.width / 2, d.height * 0.7], "to": [d.width / 2, d.height * 0.35],
                    "seconds": 0.4})
            d.step(1)
        d.press(name=args.book)
        d.step(2)
        d.press(name="OnPlayBookButton")
        d.step(2)
        if d.screen().get("dialog"):  # the ad's prompt
            if d.find(name="cancel"):
                d.press(name="cancel")
            else:
                d.tap_at(170, 636)
        d.step(8)
        last = None
        chapters = 0

        def take(caption):
            name = os.path.join(args.out, "shot-%03d.png" % len(shots))
            d.do(**{"do": "shot", "file": name})
            shots.append(name)
            captions.append(caption)

        def menus():
            return d.screen().get("menus") or []

        while len(shots) < args.limit:
            # Wait for the next shot: the caption changes, then the camera settles and the text types out.
            for _ in range(12):
                screen = d.screen()
                caption = caption_of(screen, d.height)
                if caption != last:
                    break
                d.step(0.5)
            d.step(1.4)
            screen = d.screen()
            if screen["scene"] not in ("BookPlayer", "Subspace"):
                break
            caption = caption_of(screen, d.height)
            on = screen.get("menus") or []
            if "StoryEndMenu" in on:
                take(caption)
                break
            if "ChapterEndMenu" in on:
                take(caption)
                chapters += 1
                if args.chapters and chapters >= args.chapters:
                    break
                # Through the rewards to the next chapter's button, and a ticket for it. A book's last
                # chapter so far offers only the way back to the menu.
                last_chapter = False
                for _ in range(20):
                    if "ChapterEndMenu" not in menus():
                        break
                    buttons = [e for e in d.screen()["elements"] if e["control"] == "button"]
                    button = next((e for e in buttons if e["text"].startswith("Next chapter")), None)
                    if not button and any(e["text"] == "Main menu" for e in buttons):
                        last_chapter = True
                        break
                    if button:
                        x, y, w, h = button["rect"]
                        d.tap(x + w / 2, y + h / 2)
                    else:
                        d.tap_at(270, 600)
                    d.step(2)
                    if d.find(text="No tickets left"):
                        take(caption_of(d.screen(), d.height))
                        d.press(text="Cancel")
                        d.step(1)
                        take(caption_of(d.screen(), d.height))
                        d.step(1)
                        d.do(**{"do": "away", "seconds": 3700})
                        d.step(2)
                if last_chapter:
                    break
                d.step(8)
                last = None
                continue
            if "ClosetMenu" in on:
                way = route.pop(0) if route and route[0] in ("use", "back") else "use"
                take(caption)
                if way == "use":
                    d.press(text="Use")
                else:  # the arrow in the bar's corner
                    d.tap_at(30, 27)
                d.step(2)
                last = None
                continue
            if "CharacterWizard" in on and route and route[0].startswith("l"):
                for _ in range(int(route.pop(0)[1:])):
                    d.press(name="Right")
                    d.step(1.5)
                last = None
                continue
            if caption == last:
                break
            last = caption
            take(caption)
            # A line that moves on by itself does so now; the others wait for a tap.
            d.step(1.5)
            screen = d.screen()
            if caption_of(screen, d.height) != caption:
                continue
            # The look wizard and editor that a story may open: take what they offer and go on.
            screen_button = next((e for e in screen["elements"] if e["control"] == "button" and
                                  (e["text"] in ("Begin", "Choose", "Done", "Continue") or e["name"] == "OnSaveButton")),
                                 None)
            if screen_button:
                x, y, w, h = screen_button["rect"]
                d.tap(x + w / 2, y + h / 2)
                continue
            # The options of a choice: wide buttons between the top bar and the foot of the screen.
            options = [e for e in screen["elements"] if e["control"] == "button" and e["text"]
                       and 0.2 * d.height < e["rect"][1] < 0.9 * d.height and e["rect"][2] > 0.4 * d.width]
            options.sort(key=lambda e: e["rect"][1])
            if options:
                pick = int(route.pop(0)) if route and route[0].isdigit() else 1
                x, y, w, h = options[min(pick, len(options)) - 1]["rect"]
                d.tap(x + w / 2, y + h / 2)
            else:
                d.tap_at(270, 300)
        log = d.do(**{"do": "log"})["lines"]
        errors = [l["text"] for l in log if l["level"] in ("error", "exception", "assert")]
        peak = peak_megabytes(d.p.pid)
        d.do(**{"do": "quit"})
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    with open(os.path.join(args.out, "shots.txt"), "w") as f:
        for k, c in enumerate(captions):
            f.write("%03d %s\n" % (k, c))
        for e in errors:
            f.write("error: %s\n" % e)
    for k in range(0, len(shots), 12):
        subprocess.run(["montage", *shots[k:k + 12], "-tile", "6x2", "-geometry", "+4+4",
                        os.path.join(args.out, "sheet-%d.png" % (k // 12))], check=True)
    print(f"{len(shots)} shots, {chapters} chapters, {len(errors)} errors logged, peak memory {peak:.1f} MB")
    for e in errors:
        print("error:", e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
