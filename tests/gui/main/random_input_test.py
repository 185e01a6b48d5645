#!/usr/bin/env python3
"""Seeded random keyboard and mouse input to the real program.

The program runs under a virtual X server on copies of bundled examples and
on a new project, one run after the other, and receives clicks, keys,
typed numbers and menu access keys as fast as a busy user gives them.  The
test fails when the program ends on a signal or with a sanitizer's report,
when it cannot be closed at the end of a run (a hang), or when a project
file given to it read-only changes: the program must refuse to save over it.

Every action goes to the log (--log), so a failure can be replayed with the
same seed.  Exit status 77 when xvfb-run or xdotool is missing (skipped).
"""
import argparse
import hashlib
import os
import random
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

SCREEN = (1280, 1024)

# Keys a user presses, with how often, beside typing numbers and clicking.
KEYS = (["Return"] * 6 + ["Tab"] * 4 + ["Escape"] * 4 + ["Up", "Down", "Left", "Right"] * 2 +
        ["shift+Tab", "BackSpace", "Delete", "space", "Home", "End", "Page_Down", "Page_Up",
         "ctrl+z", "ctrl+c", "ctrl+v", "ctrl+a", "ctrl+x", "F1", "n", "y"] +
        # Undo and redo, as often as a user trying things out presses them.
        ["ctrl+z"] * 2 + ["ctrl+shift+z", "ctrl+y"])
# Menu access keys: Alt with a letter opens a menu; a letter then picks an item.
MENU_LETTERS = "fedocgwh"
ITEM_LETTERS = "abcdefghilmnoprstuvwx"


def tool_missing():
    return shutil.which("xvfb-run") is None or shutil.which("xdotool") is None


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class ProgramRun:
    """The program on one project (or on none), with its log."""

    def __init__(self, program, project, folder, env, log):
        self.program, self.project, self.folder, self.env, self.log = program, project, folder, env, log
        self.proc = None
        self.stderr_path = os.path.join(folder, "program.stderr")

    def start(self):
        args = [self.program] + ([self.project] if self.project else [])
        self.stderr = open(self.stderr_path, "ab")
        self.proc = subprocess.Popen(args, cwd=self.folder, env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=self.stderr, start_new_session=True)
        self.window = None
        for _ in range(100):
            if self.proc.poll() is not None:
                return
            r = xdo(["search", "--onlyvisible", "--pid", str(self.proc.pid), "--name", "RAMVEX"])
            if r.returncode == 0 and r.stdout.split():
                self.window = r.stdout.split()[0]
                return
            time.sleep(0.1)

    def failure(self):
        """A crash or a sanitizer's report, as text; None while all is well."""
        self.stderr.flush()
        with open(self.stderr_path, "rb") as f:
            text = f.read().decode("utf-8", "replace")
        for mark in ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"):
            if mark in text:
                return "sanitizer report:\n" + text[text.index(mark):][:4000]
        code = self.proc.poll()
        if code is not None and code < 0:
            return "the program ended on signal %d; its last words:\n%s" % (-code, text[-3000:])
        return None

    def windows(self):
        r = xdo(["search", "--onlyvisible", "--pid", str(self.proc.pid), ""])
        return r.stdout.split() if r.returncode == 0 else []

    def focus_top(self):
        """Gives the keyboard to the program's newest window, as a window
        manager does; without one, keys would go wherever the pointer is."""
        shown = self.windows()
        if shown:
            xdo(["windowfocus", shown[-1]])

    def window_names(self):
        return [xdo(["getwindowname", w]).stdout.strip() for w in self.windows()]

    def cpu_seconds(self):
        with open("/proc/%d/stat" % self.proc.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def responsive(self):
        """True when the program still answers the keyboard: a program
        that refuses to close because an entry is wrong (it shows the entry
        error again) is working as it should; one that spins or ignores
        Escape is not."""
        for _ in range(3):
            before = set(self.windows())
            cpu = self.cpu_seconds()
            self.focus_top()
            xdo(["key", "Escape"])
            time.sleep(1.0)
            if self.proc.poll() is not None or set(self.windows()) != before:
                return True
            if self.cpu_seconds() - cpu > 0.9:
                return False
        return False

    def close(self):
        """Closes the program as a user would; False when it does not go."""
        for attempt in range(8):
            if self.proc.poll() is not None:
                return True
            for key in ["Escape"] * 3 + ["ctrl+q"]:
                self.focus_top()
                xdo(["key", "--clearmodifiers", key])
                time.sleep(0.1)
            # "Do you want to save any changes?" is answered No.
            for _ in range(3):
                time.sleep(0.3)
                if self.proc.poll() is not None:
                    return True
                self.focus_top()
                xdo(["key", "n"])
        try:
            self.proc.wait(timeout=5)
            return True
        except subprocess.TimeoutExpired:
            return False

    def kill(self):
        if self.proc and self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
        self.stderr.close()


def xdo(args):
    try:
        return subprocess.run(["xdotool"] + args, capture_output=True, text=True, timeout=5)
    except subprocess.TimeoutExpired:
        return subprocess.CompletedProcess(args, 1, "", "timeout")


def random_action(rng):
    kind = rng.random()
    if kind < 0.35:
        x, y = rng.randrange(0, 1000), rng.randrange(0, 720)
        button = "1" if rng.random() < 0.9 else "3"
        clicks = "2" if rng.random() < 0.1 else "1"
        return ("click %d,%d button %s x%s" % (x, y, button, clicks),
                [["mousemove", str(x), str(y)], ["click", "--repeat", clicks, button]])
    if kind < 0.55:
        text = str(rng.randrange(0, 400))
        if rng.random() < 0.4:
            text += "." + str(rng.randrange(0, 100))
        if rng.random() < 0.05:
            text = rng.choice(["-5", "0", "1E999", "1e-120", "2*", "abc", "(3"])
        return ("type %s" % text, [["type", "--delay", "15", text]])
    if kind < 0.85:
        key = rng.choice(KEYS)
        return ("key %s" % key, [["key", "--clearmodifiers", key]])
    menu, item = rng.choice(MENU_LETTERS), rng.choice(ITEM_LETTERS)
    return ("menu alt+%s %s" % (menu, item), [["key", "--clearmodifiers", "alt+" + menu], ["key", item]])


def run_all(opts):
    rng = random.Random(opts.seed)
    work = tempfile.mkdtemp(prefix="ramvex-random-input-")
    log = open(opts.log, "w")
    failures = []
    # Outside programs (text editor, PDF viewer, help) are not started: a
    # stand-in answers for xdg-open.
    stub = os.path.join(work, "bin")
    os.makedirs(stub)
    with open(os.path.join(stub, "xdg-open"), "w") as f:
        f.write("#!/bin/sh\nexit 3\n")
    os.chmod(os.path.join(stub, "xdg-open"), 0o755)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=os.path.join(work, "config"),
               PATH=stub + os.pathsep + os.environ.get("PATH", ""), TMPDIR=os.path.join(work, "tmp"))
    os.makedirs(env["TMPDIR"])
    projects = list(opts.examples) + [None]
    seconds_each = opts.seconds / len(projects)
    try:
        for n, example in enumerate(projects):
            folder = os.path.join(work, "run%d" % n)
            os.makedirs(folder)
            project = None
            if example:
                project = os.path.join(folder, os.path.basename(example))
                shutil.copy(example, project)
                os.chmod(project, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
                before = digest(project)
            log.write("== run %d: %s, %.0f s\n" % (n, os.path.basename(example) + " (read-only)" if example else
                                                    "a new project", seconds_each))
            run = ProgramRun(opts.program, project, folder, env, log)
            run.start()
            if run.window is None:
                failures.append("run %d: no main window (%s)" % (n, run.failure() or "no window"))
                run.kill()
                continue
            end = time.time() + seconds_each
            actions = 0
            while time.time() < end:
                what = run.failure()
                if what:
                    failures.append("run %d after %d actions: %s" % (n, actions, what))
                    break
                if run.proc.poll() is not None:
                    # The user quit: start again on the same file.
                    log.write("   the program ended (status %d): started again\n" % run.proc.returncode)
                    run.start()
                    continue
                text, commands = random_action(rng)
                log.write("%6.2f %s\n" % (end - time.time(), text))
                if commands[0][0] != "mousemove":
                    run.focus_top()
                for c in commands:
                    xdo(c)
                actions += 1
                time.sleep(rng.choice([0.0, 0.01, 0.03, 0.08]))
            log.write("   %d actions\n" % actions)
            log.flush()
            closed = run.failure() is not None or run.close()
            if not closed and run.responsive():
                log.write("   the program stays open but answers the keyboard (an entry it refuses): ended\n")
                closed = True
            if not closed:
                # What the program was doing, for the one who reads the log.
                if shutil.which("gdb"):
                    r = subprocess.run(["gdb", "-p", str(run.proc.pid), "-batch", "-ex", "bt"],
                                       capture_output=True, text=True, timeout=60)
                    log.write("   the program's stack:\n" + r.stdout[-6000:])
                if shutil.which("xwd"):
                    subprocess.run(["sh", "-c", "xwd -root -silent > '%s.run%d.xwd'" % (opts.log, n)],
                                   timeout=10)
                failures.append("run %d: the program neither closes nor answers the keyboard; its windows: %s"
                                % (n, ", ".join(run.window_names())))
            what = run.failure()
            if what and not any(f.startswith("run %d " % n) for f in failures):
                failures.append("run %d: %s" % (n, what))
            run.kill()
            if project and digest(project) != before:
                failures.append("run %d: the read-only project %s was overwritten: the program must "
                                "refuse to save over a file without write permission" % (n, os.path.basename(project)))
    finally:
        log.close()
        if failures:
            # The runs' folders (settings, files, the program's output)
            # stay for the one who looks into the failure.
            print("runs kept in " + work)
        else:
            shutil.rmtree(work, ignore_errors=True)
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--seconds", type=float, default=120)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--log", required=True)
    parser.add_argument("examples", nargs="*")
    opts = parser.parse_args()
    if tool_missing():
        print("xvfb-run or xdotool missing: skipped")
        return 77
    if not os.environ.get("RAMVEX_UNDER_XVFB"):
        # One virtual X server for every run.
        env = dict(os.environ, RAMVEX_UNDER_XVFB="1")
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 %dx%dx24" % SCREEN, sys.executable] + sys.argv
        return subprocess.call(cmd, env=env)
    failures = run_all(opts)
    for f in failures:
        print("FAILED: " + f)
    print("action log: " + opts.log)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
