"""The benchmark table of scripts/bench.

Every row sets one figure of ours beside a reference, as a ratio
ours / reference (below 1: ours is smaller or faster). A row runs several
rounds; in each round both sides are measured back to back (or taking
turns) with the same statistic, and the table shows each side's median
over the rounds with its min–max, and the median and min–max of the
rounds' ratios. Whole process against whole process, unless the row's
title says what each side leaves out.

A row is of one of three kinds, named in its title so that the table says
what it compares:
- SIDE_BY_SIDE (the default): the reference is measured in the same round;
- BUDGET: the reference is a fixed figure (a frame, the fade's 16 frames,
  a whole core, a time allowed); the title says "fixed budget";
- FEATURE: the ratio says whether something is done at all, not how fast
  (the 8 GB hole); the title says "feature check" and the goal is on ours
  ("ours <= 50 ms").

Adding a row: write a function that takes the Bench context and returns one
round's (ours, reference) pair, and register it with @row. Example:

    @row("window", "peak RSS, window host at a menu", "MiB", goal="<= 0.10")
    def window_rss(bench):
        return measure_ours(bench), dosbox_waiting_rss(bench)

A row that yields several figures per round registers one function per
figure, or returns a dict {"label": (ours, reference)} with @rows, whose
titles map each label to (unit, goal) or (unit, goal, kind).
Public tools only: Google Benchmark in process, hyperfine, /usr/bin/time -v,
/proc, tmux, Debian's DOSBox and Pillow, Debian's chromium with
playwright-core and js-dos from npm (bench/web, from its lock file).
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import timeit
import traceback

FRAME_HZ = 70.086
FADE_MS = 16 * 1000 / FRAME_HZ  # 228.3 ms

SIDE_BY_SIDE, BUDGET, FEATURE = "side by side", "fixed budget", "feature check"

ROWS = []  # (name, {title: (unit, goal, kind)}, function, many)


def checked_titles(titles):
    """{title: (unit, goal, kind)}, each title naming its kind when it is not side by side."""
    checked = {}
    for title, row_facts in titles.items():
        unit, goal, kind = (tuple(row_facts) + (SIDE_BY_SIDE,))[:3]
        if kind not in (SIDE_BY_SIDE, BUDGET, FEATURE):
            raise ValueError("row %r: unknown kind %r" % (title, kind))
        if kind != SIDE_BY_SIDE and kind not in title:
            raise ValueError("row %r: a %s row says so in its title" % (title, kind))
        if kind == FEATURE and goal and not goal.startswith("ours "):
            raise ValueError("row %r: a feature check's goal is on ours (\"ours <= N\")" % title)
        checked[title] = (unit, goal, kind)
    return checked


def row(name, title, unit, goal="", kind=SIDE_BY_SIDE):
    def register(function):
        ROWS.append((name, checked_titles({title: (unit, goal, kind)}), function, False))
        return function
    return register


def rows(name, titles):
    """titles: {label: (unit, goal[, kind])}; the function returns {label: (ours, reference)}."""
    def register(function):
        ROWS.append((name, checked_titles(titles), function, True))
        return function
    return register


class Bench:
    def __init__(self, build, once):
        self.build = os.path.abspath(build)
        build = self.build
        self.once = once
        self.temp = tempfile.mkdtemp(prefix="reader-bench-")
        self.issue = os.path.join(build, "sample-issue")
        # The issue's facts (src/issue_facts) and the files the build made in
        # the sample issue, both written by its configure.
        lines = (line.rstrip("\n") for line in open(os.path.join(build, "issue_facts.env"), encoding="utf-8"))
        self.facts = dict(line.split("=", 1) for line in lines if "=" in line and not line.startswith("#"))
        with open(os.path.join(build, "sample-issue-files.txt"), encoding="utf-8") as listing:
            self.issue_files = [line.rstrip("\n") for line in listing if line.strip()]
        self.reader = os.path.join(build, "src", "reader")
        self.reader_text = os.path.join(build, "src", "reader_text")
        self.dos = os.path.join(self.temp, "dos")
        os.makedirs(self.dos)
        self.home = os.path.join(self.temp, "home")
        os.makedirs(self.home)
        self._write_dos_programs()
        self._cache = {}

    # -- the DOSBox side ------------------------------------------------------

    def _write_dos_programs(self):
        # QUIT.COM: mov ax,4C00h / int 21h. WAITKEY.COM: mov ah,0 / int 16h first.
        with open(os.path.join(self.dos, "QUIT.COM"), "wb") as f:
            f.write(bytes([0xB8, 0x00, 0x4C, 0xCD, 0x21]))
        with open(os.path.join(self.dos, "WAITKEY.COM"), "wb") as f:
            f.write(bytes([0xB4, 0x00, 0xCD, 0x16, 0xB8, 0x00, 0x4C, 0xCD, 0x21]))
        # No sound devices: the dummy drivers have nothing to play on.
        with open(os.path.join(self.dos, "bench.conf"), "w") as f:
            f.write("[midi]\nmpu401=none\nmididevice=none\n[sblaster]\nsbtype=none\n"
                    "[gus]\ngus=false\n[speaker]\npcspeaker=false\ntandy=off\n"
                    "[mixer]\nnosound=true\n")

    def dosbox_command(self, program):
        return ["dosbox", "-conf", os.path.join(self.dos, "bench.conf"), "-c", "mount c " + self.dos,
                "-c", "c:", "-c", program, "-c", "exit"]

    def dosbox_env(self):
        env = dict(os.environ, HOME=self.home, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        return env

    def start_dosbox_waiting(self):
        """DOSBox running WAITKEY.COM; returns the process once it waits."""
        process = subprocess.Popen(self.dosbox_command("WAITKEY.COM"), env=self.dosbox_env(),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   start_new_session=True)
        time.sleep(2.0)  # start-up is about 0.7 s; then it waits in the keyboard BIOS
        return process

    def dosbox_window_rss(self):
        """Peak RSS of DOSBox in a window on an Xvfb server of its own, once
        it waits for a key. A display where DOSBox's SDL 1.2 does not come up
        (seen after other rows had run, the cause not found) is left for the
        next free number."""
        # SDL 1.2 finds X by DISPLAY; naming its drivers (x11, or the dummy
        # audio one beside a real display) fails its start here.
        env = dict(self.dosbox_env())
        env.pop("SDL_VIDEODRIVER")
        env.pop("SDL_AUDIODRIVER")
        for number in range(150, 250):
            if os.path.exists("/tmp/.X%d-lock" % number):
                continue
            display = ":%d" % number
            xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
            try:
                for _ in range(100):
                    if subprocess.run(["xdpyinfo", "-display", display], capture_output=True).returncode == 0:
                        break
                    time.sleep(0.05)
                else:
                    continue
                env["DISPLAY"] = display
                dosbox = subprocess.Popen(self.dosbox_command("WAITKEY.COM"), env=env, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL, start_new_session=True)
                try:
                    time.sleep(2.0)
                    if dosbox.poll() is None:
                        return peak_rss_mib(dosbox.pid)
                finally:
                    stop(dosbox)
            finally:
                stop(xvfb)
        raise RuntimeError("DOSBox did not come up in a window on any display")

    # -- helpers --------------------------------------------------------------

    def issue_copy(self, name, article=None):
        """A fresh copy of the sample issue; `article` (a path) replaces DAT\\BEVEZET.DAT."""
        folder = os.path.join(self.temp, name)
        if os.path.exists(folder):
            shutil.rmtree(folder)
        # The files the build made, not what runs saved or printed beside them.
        for file in self.issue_files:
            os.makedirs(os.path.dirname(os.path.join(folder, file)), exist_ok=True)
            shutil.copyfile(os.path.join(self.issue, file), os.path.join(folder, file))
        if article is not None:
            target = os.path.join(folder, "DAT", "BEVEZET.DAT")
            os.remove(target)
            os.link(article, target)  # the 8 GB one stays sparse
        return folder

    def issue_paths(self, *folders):
        """The files the build made in the sample issue's FOLDERS (fact names)."""
        names = tuple(self.facts[folder] + "/" for folder in folders)
        return [os.path.join(self.issue, file) for file in self.issue_files if file.startswith(names)]

    def hyperfine(self, commands, runs, warmup=2, env=None, blocks=1):
        """Median seconds of each command (a list of argument lists).

        With blocks > 1 the commands take turns in that many blocks of
        runs / blocks runs each, and each median is over all its blocks: a
        change in the machine's load then falls on every command alike
        rather than on whichever ran at the time."""
        out = os.path.join(self.temp, "hyperfine.json")
        quoted = [" ".join(shell_quote(a) for a in c) for c in commands]
        per_block = max(runs // blocks, 1)
        subprocess.run(["hyperfine", "-N", "--style", "none", "--warmup", str(warmup), "--runs", str(per_block),
                        "--export-json", out] + quoted * blocks, check=True, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(out) as f:
            results = json.load(f)["results"]
        if blocks == 1:
            return [r["median"] for r in results]
        return [statistics.median(t for b in range(blocks) for t in results[b * len(commands) + i]["times"])
                for i in range(len(commands))]

    def google_benchmark(self, program, filter_, extra_env=None):
        """{name: result} of one run of a Google Benchmark program (EXTRA_ENV: variables to add)."""
        arguments = [os.path.join(self.build, "bench", program), "--benchmark_filter=" + filter_,
                     "--benchmark_format=json"]
        env = dict(os.environ, **(extra_env or {}))
        if self.once:
            arguments.append("--benchmark_min_time=0")
            env["READER_BENCH_ONCE"] = "1"
        result = subprocess.run(arguments, check=True, capture_output=True, text=True, env=env)
        data = json.loads(result.stdout)
        found = {}
        for b in data["benchmarks"]:
            if b.get("error_occurred"):
                raise RuntimeError(program + " " + b["name"] + ": " + b.get("error_message", "error"))
            found[b["name"]] = b
        return found

    def runs(self, normal):
        return 1 if self.once else normal


def shell_quote(argument):
    if re.fullmatch(r"[\w@%+=:,./-]+", argument):
        return argument
    return "'" + argument.replace("'", "'\\''") + "'"


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_rss_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError("no VmHWM for %d" % pid)


def time_v_rss_mib(command, env=None):
    """Peak RSS of a run, as /usr/bin/time -v reports it."""
    result = subprocess.run(["/usr/bin/time", "-v"] + command, capture_output=True, text=True, env=env)
    match = re.search(r"Maximum resident set size \(kbytes\): (\d+)", result.stderr)
    if not match:
        raise RuntimeError("no peak RSS from /usr/bin/time for " + " ".join(command))
    return int(match.group(1)) / 1024


def stop(process):
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    process.wait()


class Tmux:
    """The reader in a tmux window of 120 x 40 in 256 colours."""

    def __init__(self, bench, binary, name, keys_to_menu=()):
        self.socket = os.path.join(bench.temp, "socket-" + name)
        self.name = name
        issue = bench.issue_copy("tmux-" + name)
        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", "120", "-y", "40", "-s", name,
                  "env", "TERM=tmux-256color", "LANG=C.UTF-8", binary, "--issue=" + issue, "S")
        self.pid = int(self.tmux("list-panes", "-t", name, "-F", "#{pane_pid}").strip())

    def tmux(self, *arguments):
        result = subprocess.run(["tmux", "-S", self.socket] + list(arguments), capture_output=True, text=True)
        if result.returncode != 0:
            raise RuntimeError("tmux %s: %s" % (arguments[0], result.stderr.strip()))
        return result.stdout

    def screen(self):
        return self.tmux("capture-pane", "-p", "-t", self.name)

    def wait_for(self, text, seconds=10):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if text in self.screen():
                return time.monotonic()
            time.sleep(0.002)
        raise RuntimeError("tmux: %r never showed" % text)

    def wait_quiet(self, seconds=0.5):
        """Until the screen has not changed for `seconds`."""
        last, since = None, time.monotonic()
        while time.monotonic() - since < seconds:
            now = self.screen()
            if now != last:
                last, since = now, time.monotonic()
            time.sleep(0.02)

    def keys(self, *keys):
        self.tmux("send-keys", "-t", self.name, *keys)

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)


def reach_menu(terminal, full):
    """The first menu; the full build shows its logo first, left with Enter."""
    if full:
        terminal.wait_quiet(0.5)
        terminal.keys("Enter")
    terminal.wait_for("uorvantine")
    terminal.wait_quiet(0.3)


# ---------------------------------------------------------------------------
# The rows.

STARTUP_ROWS = {
    "start-up to the first menu and out, reader_text (headless), whole process vs DOSBox's": ("ms", "<= 0.005"),
    "start-up to the first menu and out, reader with its logo (headless, on virtual time: leaves out the "
    "2 × 228 ms of fades), whole process vs DOSBox's": ("ms", "<= 0.005"),
    "start-up's own work, reader_text (headless): each side less an empty process's run": ("ms", "<= 0.005"),
    "an empty process (C++, linked like the reader), vs reader_text's whole start-up": ("ms", ""),
}


@rows("start-up", STARTUP_ROWS)
def startup(bench):
    """The reader and DOSBox each started, to a menu or a DOS program, and
    quit; the own work is each side's median less that of an empty process
    (bench/empty_process.cpp, linked like the reader)."""
    issue = bench.issue_copy("start-up")
    text = [bench.reader_text, "--host=headless", "--issue=" + issue, "--keys=Esc", "S"]
    full = [bench.reader, "--host=headless", "--issue=" + issue, "--keys=Enter Esc", "S"]
    empty = [os.path.join(bench.build, "bench", "empty_process")]
    ours_text, ours_full, nothing = bench.hyperfine([text, full, empty], runs=bench.runs(40),
                                                    blocks=bench.runs(4))
    dosbox = bench.hyperfine([bench.dosbox_command("QUIT.COM")], runs=bench.runs(3), warmup=1,
                             env=bench.dosbox_env())[0]
    names = list(STARTUP_ROWS)
    return {
        names[0]: (ours_text * 1e3, dosbox * 1e3),
        names[1]: (ours_full * 1e3, dosbox * 1e3),
        names[2]: (max(ours_text - nothing, 0) * 1e3, (dosbox - nothing) * 1e3),
        names[3]: (nothing * 1e3, ours_text * 1e3),
    }


RSS_ROWS = {
    "peak RSS, reader_text headless, menu and out": ("MiB", "<= 0.10"),
    "peak RSS, reader headless, logo, menu and out": ("MiB", "<= 0.10"),
    "peak RSS, reader_text in tmux at a menu": ("MiB", "<= 0.10"),
    "peak RSS, reader in tmux at a menu": ("MiB", "<= 0.10"),
    "peak RSS, reader in tmux, picture viewer": ("MiB", "<= 0.10"),
}


@rows("rss", RSS_ROWS)
def peak_rss(bench):
    dosbox = bench.start_dosbox_waiting()
    try:
        reference = peak_rss_mib(dosbox.pid)
    finally:
        stop(dosbox)
    issue = bench.issue_copy("rss")
    figures = {
        "peak RSS, reader_text headless, menu and out":
            time_v_rss_mib([bench.reader_text, "--host=headless", "--issue=" + issue, "--keys=Esc", "S"]),
        "peak RSS, reader headless, logo, menu and out":
            time_v_rss_mib([bench.reader, "--host=headless", "--issue=" + issue, "--keys=Enter Esc", "S"]),
    }
    for binary, label, full in ((bench.reader_text, "reader_text in tmux at a menu", False),
                                (bench.reader, "reader in tmux at a menu", True)):
        terminal = Tmux(bench, binary, "rss" + str(full))
        try:
            reach_menu(terminal, full)
            figures["peak RSS, " + label] = peak_rss_mib(terminal.pid)
            if full:
                terminal.keys("Down", "Down", "Down", "Enter", "Enter")  # the gallery's first picture
                terminal.wait_quiet(1.0)
                figures["peak RSS, reader in tmux, picture viewer"] = peak_rss_mib(terminal.pid)
        finally:
            terminal.close()
    return {label: (value, reference) for label, value in figures.items()}


CPU_ROWS = {
    "CPU while idle at a menu (tmux), per 10 s": ("s", "<= 0.01"),
    "CPU while idle in the picture viewer (tmux), per 10 s": ("s", "<= 0.01"),
}


@rows("idle-cpu", CPU_ROWS)
def idle_cpu(bench):
    """Both readers and DOSBox wait for a key over the same seconds."""
    seconds = 1 if bench.once else 10
    dosbox = bench.start_dosbox_waiting()
    menu = Tmux(bench, bench.reader, "idle-menu")
    viewer = Tmux(bench, bench.reader, "idle-viewer")
    try:
        reach_menu(menu, True)
        reach_menu(viewer, True)
        viewer.keys("Down", "Down", "Down", "Enter", "Enter")
        viewer.wait_quiet(1.0)
        before = [cpu_seconds(p) for p in (menu.pid, viewer.pid, dosbox.pid)]
        time.sleep(seconds)
        after = [cpu_seconds(p) for p in (menu.pid, viewer.pid, dosbox.pid)]
    finally:
        menu.close()
        viewer.close()
        stop(dosbox)
    used = [(a - b) * 10 / seconds for a, b in zip(after, before)]
    return {
        "CPU while idle at a menu (tmux), per 10 s": (used[0], used[2]),
        "CPU while idle in the picture viewer (tmux), per 10 s": (used[1], used[2]),
    }


@row("fade", "fade-out on the real clock, in process (headless), vs its fixed budget of 16 frames", "ms",
     goal="<= 1.07", kind=BUDGET)
def fade_headless(bench):
    result = bench.google_benchmark("fade", "FadeOnTheRealClock")
    only = next(iter(result.values()))
    return only["fade_wall_ms"], FADE_MS


TMUX_FADE_ROWS = {
    "fade-in of the logo in tmux, first to last frame, vs its fixed budget of 16 frames": ("ms", "<= 1.07", BUDGET),
    "fade-out of the logo in tmux, key to the text screen, vs its fixed budget of 16 frames":
        ("ms", "<= 1.07", BUDGET),
    "CPU of the fade-in in tmux, vs the fixed budget of its 16 frames": ("ms", "<= 0.05", BUDGET),
    "CPU of the fade-out in tmux, vs the fixed budget of its 16 frames": ("ms", "<= 0.10", BUDGET),
    "logo left in tmux, key to the last byte of the menu, vs the fixed budget of 16 frames":
        ("ms", "<= 1.07", BUDGET),
}


@rows("fade", TMUX_FADE_ROWS)
def fade_tmux(bench):
    """The full reader in tmux at 120 x 40 in 256 colours (bench/terminal_fade)."""
    result = next(iter(bench.google_benchmark("terminal_fade", "LogoFadesInTmux").values()))
    keys = ("fade_in_ms", "fade_out_ms", "fade_in_cpu_ms", "fade_out_cpu_ms", "dismiss_ms")
    return {title: (result[key], FADE_MS) for title, key in zip(TMUX_FADE_ROWS, keys)}


WINDOW_ROWS = {
    "fade-in of the logo in a window (Xvfb), paced frames, vs its fixed budget of 16 frames":
        ("ms", "<= 1.07", BUDGET),
    "fade-out of the logo in a window (Xvfb), paced frames, vs its fixed budget of 16 frames":
        ("ms", "<= 1.07", BUDGET),
    "CPU of the window at the question, cursor blinking, vs the fixed budget of a whole core over 10 s":
        ("s", "<= 0.01", BUDGET),
    "CPU of the window idle at a menu, vs the fixed budget of a whole core over 10 s": ("s", "<= 0.01", BUDGET),
    "peak RSS, reader in a window (Xvfb), vs DOSBox in a window": ("MiB", "<= 0.15"),
    "CPU of the logo's fade-out and the menu in a window at scale 2, vs the fixed budget of the fade's 16 frames":
        ("ms", "<= 0.044", BUDGET),
    "1,000 keys at 1 ms: the last key's frame to its picture's, vs the fixed budget of one frame":
        ("frames", "<= 2", BUDGET),
    "pixel renderer: a text frame, vs the fixed budget of one display frame (14.3 ms)": ("ms", "<= 0.035", BUDGET),
}


@rows("window", WINDOW_ROWS)
def window(bench):
    """The window host on Xvfb (bench/window) and the pixel renderer
    (bench/pixel_renderer). CPU against a whole core over the same time, the
    fades against 16 frames, RSS against DOSBox in a window of the same kind
    waiting for a key, the key flood's lag against one display frame."""
    # DOSBox first: after the window benchmark's servers, its SDL 1.2 here
    # cannot open a display of its own (a cause not found yet).
    reference_rss = bench.dosbox_window_rss()
    result = next(iter(bench.google_benchmark("window", "WindowHost").values()))
    text = bench.google_benchmark("pixel_renderer", "TextFrame")
    frame = next(iter(text.values()))
    text_ms = frame["cpu_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1}[frame["time_unit"]]
    figures = (
        (result["fade_in_paced_ms"], FADE_MS),
        (result["fade_out_paced_ms"], FADE_MS),
        (result["question_idle_cpu_pct"] / 10.0, 10.0),
        (result["menu_idle_cpu_pct"] / 10.0, 10.0),
        (result["peak_rss_mb"], reference_rss),
        (result["fade_out_cpu_ms"], FADE_MS),
        (result["key_flood_lag_frames"], 1.0),
        (text_ms, 1000 / FRAME_HZ),
    )
    return dict(zip(WINDOW_ROWS, figures))


WEB_ROWS = {
    "web page: bytes transferred, without the issue (js-dos 8.4.1)": ("KB", "<= 0.10"),
    "web page: bytes transferred, with the issue (js-dos 8.4.1 with its DOS program)": ("KB", ""),
    "web page: bytes before the first visible frame (js-dos 8.4.1: before its text)": ("KB", "<= 0.10"),
    "web page: navigation to the first visible frame (js-dos 8.4.1: to its text)": ("ms", "<= 0.20"),
    "web page: navigation to the first visible frame, vs an empty page's first frame (its floor)": ("ms", ""),
    "web page: navigation to the finished logo (js-dos 8.4.1: to its text)": ("ms", ""),
    "web page: CPU of the browser waiting at a menu, per 10 s (js-dos 8.4.1)": ("s", "<= 0.01"),
    "web page: the same CPU, vs the browser on an empty page (its floor)": ("s", ""),
}


def node_figures(bench, script, *arguments):
    """The JSON that bench/web/SCRIPT prints, run by node with ARGUMENTS."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "web", script)
    result = subprocess.run(["node", path] + list(arguments), capture_output=True, text=True,
                            env=dict(os.environ, HOME=bench.home))
    if result.returncode != 0:
        raise RuntimeError("%s exited with %d:\n%s" % (script, result.returncode,
                                                       (result.stdout + result.stderr).strip()[-3000:] or
                                                       "(no output)"))
    try:
        return json.loads(result.stdout)
    except json.JSONDecodeError as error:
        raise RuntimeError("%s printed no JSON (%s): %r" % (script, error, result.stdout[-2000:])) from error


@rows("web", WEB_ROWS)
def web_page(bench):
    """The page of scripts/web and js-dos from npm, each in a cold headless
    chromium, served from local files (bench/web/web_page.mjs). The first
    screens are each side's median of five cold starts a round, the sides
    taking turns."""
    site = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "build-web", "site")
    if not os.path.exists(os.path.join(site, "reader_web.wasm")):
        raise RuntimeError("the web page is not built (scripts/web builds it)")
    figures = node_figures(bench, "web_page.mjs", site, "1" if bench.once else "5", "1" if bench.once else "5")
    bytes_, visible, cpu = figures["bytes"], figures["firstVisibleMs"], figures["idleCpuPercent"]
    with_issue, before = figures["bytesWithIssue"], figures["bytesBeforeFirstScreen"]
    return {
        "web page: bytes transferred, without the issue (js-dos 8.4.1)": (bytes_[0] / 1e3, bytes_[1] / 1e3),
        "web page: bytes transferred, with the issue (js-dos 8.4.1 with its DOS program)":
            (with_issue[0] / 1e3, with_issue[1] / 1e3),
        "web page: bytes before the first visible frame (js-dos 8.4.1: before its text)":
            (before[0] / 1e3, before[1] / 1e3),
        "web page: navigation to the first visible frame (js-dos 8.4.1: to its text)": (visible[0], visible[1]),
        "web page: navigation to the first visible frame, vs an empty page's first frame (its floor)":
            (visible[0], visible[2]),
        "web page: navigation to the finished logo (js-dos 8.4.1: to its text)":
            (figures["finishedLogoMs"], visible[1]),
        "web page: CPU of the browser waiting at a menu, per 10 s (js-dos 8.4.1)": (cpu[0] / 10, cpu[1] / 10),
        "web page: the same CPU, vs the browser on an empty page (its floor)":
            (cpu[0] / 10, figures["emptyPageIdleCpuPercent"] / 10),
    }


def pillow_us(path, seconds=0.5):
    """Pillow's open and load of PATH: the mean time of a call over about
    SECONDS, the statistic Google Benchmark gives ours (its real_time over
    its 0.5 s minimum)."""
    from PIL import Image

    def load():
        with Image.open(path) as image:
            image.load()
    calls = 10
    took = timeit.timeit(load, number=calls)
    calls = max(int(seconds / max(took / calls, 1e-9)), 10)
    return timeit.timeit(load, number=calls) / calls * 1e6


PCX_ROWS = {
    "PCX, viewer: file to video memory and DAC at full colours, median of the six sample pictures, vs Pillow's "
    "open and load (its median of the same)": ("us", "<= 0.15"),
    "PCX, viewer: the whole showing on virtual time (leaves out the 2 × 228 ms of fades), both fades' DAC "
    "writes, the logo, vs Pillow's open and load": ("us", "<= 0.25"),
    "PCX, the tool's decoder: file to pixels and palette, the logo, vs Pillow's open and load": ("us", "<= 0.25"),
}


@rows("pcx", PCX_ROWS)
def pcx(bench):
    """Each of the sample's six pictures taken in turn, ours then Pillow's."""
    logo = os.path.join(bench.issue, bench.facts["READER_LOGO_PICTURE"])
    pictures = sorted(path for path in bench.issue_paths("READER_PICTURE_FOLDER") if path.endswith(".PCX"))
    if logo not in pictures or len(pictures) != 6:
        raise RuntimeError("the sample issue's pictures: %r" % pictures)
    seconds = 0.05 if bench.once else 0.5

    def us(b):
        return b["real_time"] * {"ns": 1e-3, "us": 1, "ms": 1e3}[b["time_unit"]]
    viewer, pillow = [], []
    for picture in pictures:
        filter_ = "." if picture == logo else "ViewerToFullColours"
        ours = bench.google_benchmark("pcx", filter_, {"PCX_BENCH_PICTURE": picture})
        viewer.append(us(ours["ViewerToFullColours/manual_time"]))
        pillow.append(pillow_us(picture, seconds))
        if picture == logo:
            logo_ours, logo_pillow = ours, pillow[-1]
    names = list(PCX_ROWS)
    return {
        names[0]: (statistics.median(viewer), statistics.median(pillow)),
        names[1]: (us(logo_ours["ViewerWholePath"]), logo_pillow),
        names[2]: (us(logo_ours["ToolDecoder"]), logo_pillow),
    }


def long_article(bench):
    path = os.path.join(bench.temp, "long-article.dat")
    if not os.path.exists(path):
        rng = random.Random(19970601)
        letters = b"abcdefghijklmnopqrstuvwxyz    "
        with open(path, "wb") as f:
            for _ in range(32767):
                f.write(bytes(rng.choice(letters) for _ in range(rng.randint(30, 43))) + b"\r\n")
    return path


def no_line_end(bench):
    path = os.path.join(bench.temp, "no-line-end.dat")
    if not os.path.exists(path):
        size = (8 if bench.once else 300) * 1000 * 1000
        block = bytes(b for b in os.urandom(1 << 20) if b not in (13, 26))
        with open(path, "wb") as f:
            written = 0
            while written < size:
                f.write(block[:size - written])
                written += min(len(block), size - written)
    return path


def sparse(bench):
    path = os.path.join(bench.temp, "sparse.dat")
    if not os.path.exists(path):
        with open(path, "wb") as f:
            f.truncate(8 << 30)
    return path


def article_runs(bench, name, article, runs=10, warmup=1, blocks=1):
    """Seconds of whole runs: the reader opening ARTICLE from the menu and
    closing it, the reader to the menu and out, wc -l on ARTICLE and wc -l
    on an empty file; the four take turns in BLOCKS blocks, so that a
    change in the machine's load falls on both sides alike."""
    issue = bench.issue_copy("article-" + name, article)
    base = [bench.reader_text, "--host=headless", "--issue=" + issue]
    empty = os.path.join(bench.temp, "empty.dat")
    open(empty, "wb").close()
    return bench.hyperfine(
        [base + ["--keys=Enter Esc Esc", "S"], base + ["--keys=Esc", "S"],
         ["wc", "-l", os.path.join(issue, "DAT", "BEVEZET.DAT")], ["wc", "-l", empty]],
        runs=bench.runs(runs), warmup=warmup, blocks=1 if bench.once else blocks)


ARTICLE_LINES_ROWS = {
    "article of 32,767 lines (1.26 MB) opened and closed, whole process vs wc -l's": ("ms", "<= 1.5"),
    "article of 32,767 lines: the work alone, each side less its own empty run (the reader to the menu and "
    "out; wc -l on an empty file)": ("ms", ""),
}


@rows("articles", ARTICLE_LINES_ROWS)
def article_lines(bench):
    opened, menu_only, wc, wc_empty = article_runs(bench, "lines", long_article(bench), runs=60, warmup=3, blocks=6)
    names = list(ARTICLE_LINES_ROWS)
    return {names[0]: (opened * 1e3, wc * 1e3),
            names[1]: (max(opened - menu_only, 0) * 1e3, max(wc - wc_empty, 0) * 1e3)}


@row("articles", "article of 300 MB without a line end opened and closed, whole process vs wc -l's", "ms",
     goal="<= 0.8")
def article_no_line_end(bench):
    opened, _, wc, _ = article_runs(bench, "no-line-end", no_line_end(bench), blocks=2)
    return opened * 1e3, wc * 1e3


@row("articles", "article of 8 GB, all of it a hole, opened and closed, whole process (a feature check: it "
     "skips the hole, where wc -l reads 8 GB of zeros)", "ms", goal="ours <= 50 ms", kind=FEATURE)
def article_sparse(bench):
    opened, _, wc, _ = article_runs(bench, "sparse", sparse(bench), runs=1, warmup=0)
    return opened * 1e3, wc * 1e3


def issue_tool(bench):
    return os.path.join(bench.build, "bin", "issue-tool")


def fresh_export(bench, name):
    """The folder NAME in the bench's temporary folder, holding a new issue-tool export of the sample issue."""
    out = os.path.join(bench.temp, name)
    shutil.rmtree(out, ignore_errors=True)
    subprocess.run([issue_tool(bench), "export", bench.issue, out], check=True)
    return out


@row("issue-tool", "issue-tool export of the sample issue to HTML, vs the fixed budget of 0.5 s", "ms", goal="<= 1",
     kind=BUDGET)
def export_html(bench):
    issue = bench.issue
    out = os.path.join(bench.temp, "export-site")
    (export,) = bench.hyperfine([[issue_tool(bench), "export", issue, out]],
                                runs=bench.runs(10))
    return export * 1e3, 500.0


@row("issue-tool", "exported site: the bytes of its pictures' PNGs, vs Pillow's PNGs of the same pixels (its "
     "defaults, zlib's level 6)", "KB", goal="<= 1.10")
def export_png_bytes(bench):
    """The export makes its PNGs for speed (zlib's level 2, run-length for the CGA picture); Pillow's at its
    defaults say what that costs in bytes."""
    import io
    from PIL import Image
    out = fresh_export(bench, "export-pictures")
    ours = pillow = 0
    for folder, _, files in os.walk(out):
        for name in files:
            if not name.endswith(".png"):
                continue
            path = os.path.join(folder, name)
            ours += os.path.getsize(path)
            with Image.open(path) as image:
                image.load()
                again = io.BytesIO()
                image.save(again, format="PNG")
                pillow += len(again.getvalue())
    if ours == 0:
        raise RuntimeError("the export made no PNG")
    return ours / 1e3, pillow / 1e3


def unpacked_texts(bench, into):
    """Every text of the sample issue (not the illustrated article's picture),
    unpacked by issue-tool unpack into the folder INTO as UTF-8 files."""
    unpacked = os.path.join(bench.temp, into)
    os.makedirs(unpacked, exist_ok=True)
    texts = []
    for packed in sorted(bench.issue_paths("READER_TEXT_FOLDER", "READER_ADVENTURE_FOLDER")):
        if os.path.basename(packed) == "KEPES.K2":
            continue
        text = os.path.join(unpacked, os.path.basename(packed) + ".txt")
        subprocess.run([issue_tool(bench), "unpack", packed, text], check=True)
        texts.append(text)
    return texts


@row("issue-tool", "issue-tool grep over the sample issue, vs grep -c on its unpacked texts", "ms", goal="<= 2")
def grep_ratio(bench):
    issue = bench.issue
    texts = unpacked_texts(bench, "unpacked")
    ours, grep = bench.hyperfine(
        [[issue_tool(bench), "grep", "orszem", issue, "--color=never"],
         ["grep", "-c", "-i", "őrszem"] + texts], runs=bench.runs(30))
    return ours * 1e3, grep * 1e3


def texts_bytes(bench):
    """The UTF-8 bytes of every text of the sample issue, as issue-tool unpack gives them."""
    return sum(os.path.getsize(text) for text in unpacked_texts(bench, "unpacked-sizes"))


@row("issue-tool", "exported site: the search index of the sample issue, vs the fixed budget of 1/4 of its texts",
     "KB", goal="<= 1", kind=BUDGET)
def export_index_size(bench):
    out = fresh_export(bench, "export-index")
    return os.path.getsize(os.path.join(out, "search-index.js")) / 1e3, texts_bytes(bench) / 4 / 1e3


EXPORT_SEARCH_ROWS = {
    "exported site: loading the search index in chromium (file://), vs the fixed budget of 50 ms": ("ms", "", BUDGET),
    "exported site: a search once the box's scripts are in, slowest of o, orok, sarkany, vs the fixed budget of "
    "50 ms": ("ms", "<= 1", BUDGET),
    "exported site: the same search asked the moment the index is in (its lines still to load), vs the fixed "
    "budget of 50 ms": ("ms", "", BUDGET),
}


@rows("issue-tool", EXPORT_SEARCH_ROWS)
def export_search(bench):
    """bench/web/export_search.mjs on a fresh export, each query in a page of its own."""
    figures = node_figures(bench, "export_search.mjs", fresh_export(bench, "export-search"), "o", "orok", "sarkany")
    names = list(EXPORT_SEARCH_ROWS)
    return {names[0]: (figures["indexLoadMs"], 50.0), names[1]: (figures["searchMs"], 50.0),
            names[2]: (figures["coldSearchMs"], 50.0)}


PTY_ROWS = {
    "bar move over a pty, bytes, vs the fixed budget of the whole menu screen's": ("B", "", BUDGET),
    "bar move over a pty, key to last byte, vs the fixed budget of one frame": ("ms", "<= 0.1", BUDGET),
}


@rows("pty", PTY_ROWS)
def pty(bench):
    over_pty = bench.google_benchmark("terminal_output", "BarMoveOverPty")
    moves = next(iter(over_pty.values()))
    in_process = bench.google_benchmark("terminal_output", "BarMove/1")["BarMove/1"]
    bytes_row, time_row = PTY_ROWS
    return {bytes_row: (moves["bytes_per_move"], in_process["bytes_menu_screen"]),
            time_row: (moves["ms_key_to_output"], 1000 / FRAME_HZ)}


PICTURE_DEPTHS = (("16", "16 colours"), ("256", "256 colours"), ("truecolor", "true colour"))
PICTURE_ROWS = {"terminal pictures as block symbols, %s, mean ΔE at 120 × 40, vs chafa" % label: ("ΔE", "<= 1")
                for _, label in PICTURE_DEPTHS}
CHROMA_ROW = "terminal pictures as block symbols, %s, mean chroma at 120 × 40, vs the fixed budget of the picture's"
# How colourful the pictures stay: their mean CIELAB chroma as drawn, against
# the picture's own (chafa's 16 colours give 70.4 where the pictures have 27.5).
PICTURE_ROWS.update({CHROMA_ROW % label: ("chroma", "near 1", BUDGET) for _, label in PICTURE_DEPTHS})


@rows("pictures", PICTURE_ROWS)
def picture_quality(bench):
    """The terminal host's block-symbol pictures of the sample issue's PCX
    files against chafa's at the same cells (bench/picture_quality.py)."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import picture_quality as quality
    cells = os.path.join(bench.build, "bench", "picture_cells")
    pictures = sorted(path for path in bench.issue_paths("READER_PICTURE_FOLDER") if path.endswith(".PCX"))
    if bench.once:
        pictures = pictures[:1]
    work = os.path.join(bench.temp, "pictures")
    os.makedirs(work, exist_ok=True)
    figures = {}
    for depth, label in PICTURE_DEPTHS:
        measured = [quality.measure(cells, picture, 40, 120, depth, work)[2:] for picture in pictures]
        figures["terminal pictures as block symbols, %s, mean ΔE at 120 × 40, vs chafa" % label] = (
            statistics.mean(m[0] for m in measured), statistics.mean(m[1] for m in measured))
        figures[CHROMA_ROW % label] = (
            statistics.mean(m[2][1] for m in measured), statistics.mean(m[2][0] for m in measured))
    return figures


# ---------------------------------------------------------------------------

def every_benchmark_once(bench):
    """Each benchmark program (bench/NAME.bench.cpp), every benchmark in it, once."""
    sources = os.path.dirname(os.path.abspath(__file__))
    failed = []
    for source in sorted(os.listdir(sources)):
        if not source.endswith(".bench.cpp"):
            continue
        program = source[:-len(".bench.cpp")]
        try:
            bench.google_benchmark(program, ".")
            print("benchmark %s: ran" % program, file=sys.stderr, flush=True)
        except (OSError, RuntimeError, subprocess.CalledProcessError, json.JSONDecodeError) as error:
            failed.append(program)
            print("benchmark %s: FAILED: %s" % (program, error), file=sys.stderr, flush=True)
    return failed


def describe(error):
    """An error's text, never empty: its type, and the output of a command that failed."""
    text = "%s: %s" % (type(error).__name__, error)
    if isinstance(error, subprocess.CalledProcessError):
        for stream in (error.stdout, error.stderr):
            if stream:
                text += "\n" + (stream if isinstance(stream, str) else stream.decode(errors="replace")).strip()[-2000:]
    return text


TABLE_HEAD = ["| figure | ours: median (min–max) | reference: median (min–max) | ratio: median (min–max) | goal |",
              "|---|---|---|---|---|"]


def spread(values, unit=""):
    """'median unit (min–max)' of a row's rounds; one figure when they agree."""
    unit = " " + unit if unit else ""
    low, middle, high = min(values), statistics.median(values), max(values)
    text = format_value(middle) + unit
    if format_value(low) != format_value(high):
        text += " (%s–%s)" % (format_value(low), format_value(high))
    return text


def verdict(goal, ratio, ours):
    """The goal with whether the median met it, and by how far it missed."""
    match = re.fullmatch(r"(ours )?<= ([0-9.]+)( \w+)?", goal)
    if not match:
        return goal
    figure = ours if match.group(1) else ratio
    limit = float(match.group(2))
    if figure <= limit:
        return goal + ": met"
    return goal + ": missed, %.2f× the goal" % (figure / limit if limit else float("inf"))


def table_line(title, row_facts, pairs):
    """One line of the table: each side's median and min–max over the rounds, and the rounds' ratios."""
    unit, goal, kind = row_facts
    ours = [o for o, _ in pairs]
    references = [r for _, r in pairs]
    # A round whose reference is nothing (a difference of two runs lost in
    # the noise of a loaded machine) has no ratio; the others still do.
    measured = [o / r for o, r in pairs if r > 0]
    ratios = measured or [float("inf")]
    reference = spread(references, unit)
    if kind == BUDGET:
        reference += ", fixed"
    if kind == FEATURE:
        ratio = "— (%s, not a speed ratio)" % FEATURE
    elif not measured:
        ratio = "none (the reference was 0 in every round)"
    elif len(measured) < len(pairs):
        ratio = "**%s** (%d of %d rounds: the others' reference was 0)" % (spread(measured), len(measured),
                                                                            len(pairs))
    else:
        ratio = "**%s**" % spread(ratios)
    judged = verdict(goal, statistics.median(ratios), statistics.median(ours))
    if not measured and kind != FEATURE and goal:
        judged = goal + ": not measured"
    return "| %s | %s | %s | %s | %s |" % (title, spread(ours, unit), reference, ratio, judged)


def format_value(value):
    if value == 0:
        return "0"
    if abs(value) >= 100:
        return "%.0f" % value
    if abs(value) >= 10:
        return "%.1f" % value
    if abs(value) >= 0.01:
        return "%.2f" % value
    return "%.2g" % value


ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PAGE = os.path.join(ROOT, "docs", "benchmarks.md")
PAGE_HEAD = os.path.join(ROOT, "bench", "benchmarks_head.md")


def machine():
    """The machine the table was measured on, in a few words."""
    model = "unknown CPU"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as f:
        memory = int(f.readline().split()[1]) / (1 << 20)
    return "%s, %d cores, %.0f GiB, Linux %s" % (model, os.cpu_count(), memory, os.uname().release)


def load_average():
    return "%.1f" % os.getloadavg()[0]


def write_page(path, table, footer, rounds, started, load_before):
    """The page: the fixed text of bench/benchmarks_head.md, then the table
    of this run with its date and machine. Written under a fresh name and
    renamed into place, so an interrupted run leaves the old page."""
    with open(PAGE_HEAD) as f:
        head = f.read()
    finished = time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())
    text = head.rstrip("\n") + "\n\n## The table\n\n"
    text += ("Made by `scripts/bench --runs %d` from %s to %s on %s; load average %s at the start, %s at "
             "the end.\n\n" % (rounds, started, finished, machine(), load_before, load_average()))
    text += "\n".join(table) + "\n\n" + footer + "\n"
    temporary = "%s.%d.tmp" % (path, os.getpid())
    descriptor = os.open(temporary, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW, 0o644)
    with os.fdopen(descriptor, "w") as f:
        f.write(text)
    os.replace(temporary, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--once", action="store_true")
    parser.add_argument("--page", help="the page to write the table into (default: docs/benchmarks.md when "
                        "every row runs without --once; otherwise no page)")
    parser.add_argument("only", nargs="*")
    options = parser.parse_args()
    page = options.page
    if page is None and not options.once and not options.only:
        page = PAGE
    started = time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())
    load_before = load_average()
    bench = Bench(options.build, options.once)
    rounds = 1 if options.once else options.runs
    failed = []
    try:
        if options.once:
            failed += every_benchmark_once(bench)
        table = []
        errors = []
        for name, titles, function, many in ROWS:
            if options.only and not any(o in name for o in options.only):
                continue
            samples = {title: [] for title in titles}
            try:
                for _ in range(rounds):
                    result = function(bench)
                    if not many:
                        result = {next(iter(titles)): result}
                    missing = set(titles) - set(result)
                    if missing:
                        raise RuntimeError("no figure for " + ", ".join(sorted(missing)))
                    for title, pair in result.items():
                        samples[title].append(pair)
            except Exception as error:  # a row that cannot run is a failure of the run
                failed.append(name)
                errors.append("row %s: FAILED: %s" % (name, describe(error)))
                print(errors[-1], file=sys.stderr, flush=True)
                traceback.print_exc(file=sys.stderr)
                continue
            for title, pairs in samples.items():
                line = table_line(title, titles[title], pairs)
                table.append(line)
                print(line, file=sys.stderr, flush=True)
        table = TABLE_HEAD + table
        footer = ("%d rounds a row; references: DOSBox %s, Pillow, wc -l, 16 frames at %.3f Hz, js-dos 8.4.1, "
                  "chafa %s." % (rounds, package_version("dosbox"), FRAME_HZ, package_version("chafa")))
        print("\n".join(table) + "\n\n" + footer)
        if page and not failed:
            write_page(page, table, footer, rounds, started, load_before)
            print("written: " + page, file=sys.stderr)
    finally:
        shutil.rmtree(bench.temp, ignore_errors=True)
    if failed:
        # Again at the end, where a long run's last lines are read.
        for error in errors:
            print(error, file=sys.stderr)
        print("scripts/bench: failed: " + ", ".join(failed), file=sys.stderr)
        sys.exit(1)


def package_version(package):
    try:
        out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True, text=True).stdout
        return out.strip() or "?"
    except OSError:
        return "?"


if __name__ == "__main__":
    main()
