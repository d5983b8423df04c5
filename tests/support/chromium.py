"""Headless Chromium as every Python test starts it, and what the tests look
for in the pixels it renders: dark outlines, red ones, white paper.

A run has a fresh profile of its own, which is its HOME as well: what
Chromium keeps outside the profile (its certificate store in ~/.pki,
caches, settings) stays with that run, shared with no other.
"""
import math
import os
import shutil
import subprocess

NAMES = ("chromium", "chromium-browser", "google-chrome")
FLAGS = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--hide-scrollbars",
]
RUN_TIMEOUT_S = 120         # a single run: a screenshot, a dump of the DOM

# Colours, 0..255 a channel.
DARK_MAX = 110              # every channel at most this: a black line, antialiased
WHITE_MIN = 245             # every channel at least this: the paper
RED_MIN, RED_OTHER_MAX = 150, 100


def binary():
    """The Chromium on the PATH; None when there is none."""
    for name in NAMES:
        path = shutil.which(name)
        if path:
            return path
    return None


def own_home(folder):
    """The environment with HOME and the XDG folders in folder."""
    env = dict(os.environ)
    env["HOME"] = folder
    env["XDG_CONFIG_HOME"] = os.path.join(folder, ".config")
    env["XDG_CACHE_HOME"] = os.path.join(folder, ".cache")
    return env


def command(profile, *flags):
    """The command line of a headless Chromium with the profile folder
    profile and flags after the common ones."""
    args = [binary(), *FLAGS, "--user-data-dir=" + profile]
    if os.geteuid() == 0:
        args.append("--no-sandbox")     # Chromium's sandbox refuses to run as root
    return args + list(flags)


def run(profile, *flags):
    """One run of Chromium to its end (a screenshot, a dump of the DOM);
    returns the finished process, its outputs as text."""
    return subprocess.run(command(profile, *flags), stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          timeout=RUN_TIMEOUT_S, env=own_home(profile))


def dark(p):
    return max(p) <= DARK_MAX


def red(p):
    return p[0] >= RED_MIN and p[1] <= RED_OTHER_MAX and p[2] <= RED_OTHER_MAX


def white(p):
    return min(p) >= WHITE_MIN


def outline_share(px, size, cx, cy, r, test, points, reach):
    """The share of `points` places around the circle at (cx, cy) of radius
    r, in pixels of the image px of size `size`, that have a pixel passing
    test within reach pixels, across and down."""
    hits = 0
    for k in range(points):
        a = 2 * math.pi * k / points
        x, y = int(round(cx + r * math.cos(a))), int(round(cy + r * math.sin(a)))
        hits += any(0 <= x + dx < size[0] and 0 <= y + dy < size[1] and test(px[x + dx, y + dy])
                    for dx in range(-reach, reach + 1) for dy in range(-reach, reach + 1))
    return hits / points
