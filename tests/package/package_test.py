#!/usr/bin/env python3
"""The Debian package as a user gets it.

Makes the package with `cpack -G DEB` from the build folder into a temporary folder,
then checks what it holds: desktop-file-validate on its desktop entries, appstreamcli
on its AppStream metadata, update-mime-database on its MIME package, lintian on the .deb
(no errors). As root, on a machine where no quorvel package is installed yet, it then
installs the package with apt-get, starts the installed /usr/bin/quorvel on a virtual X
display until its game window shows, installs a skin with it (into the per-user folder,
as the program folder belongs to the package), purges the package and checks that
nothing of it is left. The machine is left as it was, also when a check fails.

Usage: package_test.py BUILD_FOLDER         (exit code 77: cpack or dpkg-deb missing)
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e_common  # noqa: E402  the settings file the end-to-end scripts start the program with

SKIP = 77
failures = []


def check(cond, what):
    print(("ok    " if cond else "FAIL  ") + what, flush=True)
    if not cond:
        failures.append(what)


def have(tool):
    return shutil.which(tool) is not None


def run(argv, **kw):
    return subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kw)


def make_package(build, out):
    r = run(["cpack", "-G", "DEB", "-B", out], cwd=build)
    if r.returncode != 0:
        print(r.stdout)
    debs = glob.glob(os.path.join(out, "quorvel_*.deb"))
    check(r.returncode == 0 and len(debs) == 1, "cpack -G DEB makes one quorvel_*.deb")
    return debs[0] if debs else None


def check_contents(deb, root):
    name = os.path.basename(deb)
    arch = run(["dpkg", "--print-architecture"]).stdout.strip()
    check(name.endswith("_%s.deb" % arch) and name.startswith("quorvel_"),
          "file name quorvel_<version>_%s.deb (%s)" % (arch, name))
    run(["dpkg-deb", "-x", deb, root])
    depends = run(["dpkg-deb", "-f", deb, "Depends"]).stdout
    check("libc6" in depends and "libqt6widgets6" in depends and "qt6-qpa-plugins" in depends
          and "qt6-translations-l10n" in depends and "libseccomp2" in depends,
          "dependencies found by dpkg-shlibdeps and named: " + depends.strip())
    for path in ["usr/lib/quorvel/quorvel", "usr/lib/quorvel/quorvel.qai",
                 "usr/lib/quorvel/Data/quorvel.dat", "usr/lib/quorvel/Data/English.qlg",
                 "usr/lib/quorvel/Skins/Midnight.qsk",
                 "usr/share/applications/quorvel.desktop",
                 "usr/share/mime/packages/quorvel.xml",
                 "usr/share/icons/hicolor/48x48/apps/quorvel.png",
                 "usr/share/icons/hicolor/256x256/apps/quorvel.png",
                 "usr/share/icons/hicolor/32x32/mimetypes/application-x-quorvel-skin.png",
                 "usr/share/doc/quorvel/copyright",
                 "usr/lib/quorvel/quorvel-aihost",
                 "usr/include/quorvel/QuorvelAI.h",
                 "usr/share/doc/quorvel/examples/greedy.c"]:
        check(os.path.isfile(os.path.join(root, path)), "package holds /" + path)
    # A module author needs no source tree: the help's example builds against the shipped
    # header as the help says.
    if have("gcc"):
        built = subprocess.run(["gcc", "-O2", "-shared", "-fPIC", "-fvisibility=hidden",
                                "-I", os.path.join(root, "usr/include/quorvel"),
                                os.path.join(root, "usr/share/doc/quorvel/examples/greedy.c"),
                                "-o", os.path.join(root, "greedy.qai")],
                               capture_output=True, text=True)
        check(built.returncode == 0, "the example module builds against the shipped header " +
              built.stderr.strip())
    launcher = os.path.join(root, "usr/bin/quorvel")
    check(os.path.islink(launcher) and
          os.path.realpath(launcher) == os.path.join(os.path.realpath(root), "usr/lib/quorvel/quorvel"),
          "/usr/bin/quorvel leads to the program folder")
    desktop = open(os.path.join(root, "usr/share/applications/quorvel.desktop")).read()
    check("Categories=Game;BoardGame;" in desktop, "desktop entry in Game;BoardGame;")

    entries = sorted(glob.glob(os.path.join(root, "usr/share/applications/*.desktop")))
    if have("desktop-file-validate"):
        for e in entries:
            r = run(["desktop-file-validate", e])
            check(r.returncode == 0 and "error" not in r.stdout.lower(),
                  "desktop-file-validate %s %s" % (os.path.basename(e), r.stdout.strip()))
    else:
        check(False, "desktop-file-validate is installed (tools/setup.sh)")
    metainfo = glob.glob(os.path.join(root, "usr/share/metainfo/*.metainfo.xml"))
    check(len(metainfo) == 1, "one AppStream metainfo file")
    if metainfo and have("appstreamcli"):
        r = run(["appstreamcli", "validate", "--no-net", "--explain", metainfo[0]])
        check(r.returncode == 0, "appstreamcli validate --no-net\n" + r.stdout)
    if have("update-mime-database"):
        mime = tempfile.mkdtemp(prefix="quorvel-mime-")
        try:
            os.makedirs(os.path.join(mime, "packages"))
            shutil.copy(os.path.join(root, "usr/share/mime/packages/quorvel.xml"),
                        os.path.join(mime, "packages"))
            r = run(["update-mime-database", mime])
            globs = open(os.path.join(mime, "globs2")).read() if r.returncode == 0 else ""
            check(r.returncode == 0 and "application/x-quorvel-skin:*.qsk" in globs and
                  "application/x-quorvel-ai-module:*.qai" in globs,
                  "update-mime-database reads the MIME package " + r.stdout.strip())
        finally:
            shutil.rmtree(mime, ignore_errors=True)


def check_lintian(deb):
    if not have("lintian"):
        check(False, "lintian is installed (tools/setup.sh)")
        return
    r = run(["lintian", "--tag-display-limit", "0", deb])
    errors = [l for l in r.stdout.splitlines() if l.startswith("E:")]
    print(r.stdout)
    check(not errors, "lintian reports no errors")


def start_xvfb():
    if not have("Xvfb"):
        return None, None
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp"], pass_fds=[write],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    return xvfb, ":" + number.decode().strip()


def program_env(home, display):
    env = dict(os.environ)
    for k in ("QT_QPA_PLATFORM", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS"):
        env.pop(k, None)
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"), SDL_AUDIODRIVER="dummy",
               QTWEBENGINE_DISABLE_SANDBOX="1")
    if display:
        env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb")
    else:
        env["QT_QPA_PLATFORM"] = "offscreen"
    return env


def write_settings(home, language):
    e2e_common.write_settings(os.path.join(home, "config"),
                              e2e_common.settings_text(language=language))


# ---- answering the program's message boxes on the virtual display -------------------

def xdotool(xenv, *args, timeout=10):
    try:
        return run(["xdotool"] + [str(a) for a in args], env=xenv, timeout=timeout).stdout
    except subprocess.TimeoutExpired:
        return ""


def message_boxes(xenv):
    """The ids of the visible windows called "Quorvel" (the program's message boxes)."""
    return xdotool(xenv, "search", "--onlyvisible", "--name", "^Quorvel$").split()


def visible_windows(xenv):
    """Every visible window: id, name and geometry, one line each."""
    lines = []
    for wid in xdotool(xenv, "search", "--onlyvisible", "--name", "").split():
        name = xdotool(xenv, "getwindowname", wid).strip()
        geometry = " ".join(xdotool(xenv, "getwindowgeometry", "--shell", wid).split()[1:])
        lines.append("  %s %r %s" % (wid, name, geometry))
    return lines or ["  (none)"]


def screenshot(xenv, path):
    if not have("import"):
        return "(no screenshot: ImageMagick's import is not installed)"
    try:
        r = run(["import", "-window", "root", path], env=xenv, timeout=30)
    except subprocess.TimeoutExpired:
        return "(no screenshot: import did not finish)"
    return path if r.returncode == 0 else "(no screenshot: %s)" % r.stdout.strip()


def answer_boxes(proc, xenv, steps, seconds=120):
    """Answers the message boxes of `proc` in order. Each step is (what, before, ready):
    the step's box is the next "Quorvel" window that shows, and `ready()` says whether
    `before`, what must hold when that box shows, does. Return is typed into each box
    once, with the box focused, and the box must close then. Returns None, or what went
    wrong."""
    answered = set()
    for what, before, ready in steps:
        new = []

        def shown():
            new[:] = [w for w in message_boxes(xenv) if w not in answered]
            return bool(new) or proc.poll() is not None

        try:
            e2e_common.wait_until(shown, "the %s box" % what, seconds, step=0.2)
        except e2e_common.Failure:
            pass
        if not new:
            return "the %s box did not show (the program %s)" % (
                what, "ended" if proc.poll() is not None else "still runs")
        if len(new) > 1:
            return "the %s box: %d boxes showed at once" % (what, len(new))
        box = new[0]
        answered.add(box)
        if not ready():
            return "the %s box showed, but not with %s" % (what, before)

        def focused():
            # A box that is listed may not be viewable yet; focusing it then fails.
            xdotool(xenv, "windowfocus", "--sync", box, timeout=3)
            return xdotool(xenv, "getwindowfocus").strip() == box

        try:
            e2e_common.wait_until(focused, "the %s box's focus" % what, 10, step=0.3)
        except e2e_common.Failure:
            return "the %s box did not take the focus" % what
        xdotool(xenv, "key", "Return")
        try:
            e2e_common.wait_until(lambda: box not in message_boxes(xenv), "the %s box to close" % what, 10)
        except e2e_common.Failure:
            return "the %s box stayed open after Return" % what
    return None


def install_skin_from_desktop(home, display, build):
    """`quorvel /install_skin FILE` as the file manager starts it: the question, answered
    Yes with Enter; the copy into the per-user skins folder; the result, closed with
    Enter; then the program ends."""
    skin = os.path.join(home, "Opened.qsk")
    shutil.copy("/usr/lib/quorvel/Skins/Midnight.qsk", skin)
    installed = os.path.join(home, "data/Quorvel/Skins/Opened.qsk")
    xenv = dict(os.environ, DISPLAY=display)
    log_path = os.path.join(home, "install_skin.log")
    problem, report = "the program did not start", ""
    with open(log_path, "w") as log:
        proc = subprocess.Popen(["/usr/bin/quorvel", "/install_skin", skin],
                                env=program_env(home, display), cwd=home,
                                stdout=log, stderr=subprocess.STDOUT)
        try:
            problem = answer_boxes(proc, xenv, [
                ("question", "no copy yet", lambda: not os.path.exists(installed)),
                ("result", "the copy in $XDG_DATA_HOME/Quorvel/Skins",
                 lambda: os.path.isfile(installed)),
            ])
            if problem is None:
                try:
                    proc.wait(timeout=30)
                except subprocess.TimeoutExpired:
                    problem = "the program did not end after the result box"
            if problem is None and proc.returncode != 0:
                problem = "the program ended with %d" % proc.returncode
            if problem is None and not os.path.isfile(installed):
                problem = "no copy in $XDG_DATA_HOME/Quorvel/Skins"
            if problem is None and os.path.exists("/usr/lib/quorvel/Skins/Opened.qsk"):
                problem = "a copy in the program folder"
            if problem is not None:
                shot = screenshot(xenv, os.path.join(build, "package_install_skin.png"))
                report = "\n".join(
                    ["", "  what failed: " + problem,
                     "  return code: %s" % proc.poll(),
                     "  windows present:"] + visible_windows(xenv) +
                    ["  screenshot: " + shot])
        finally:
            if proc.poll() is None:
                proc.kill()
            proc.wait()
    if problem is not None:
        with open(log_path) as log:
            output = log.read().strip()
        report += "\n  program output:\n" + (output or "  (none)")
    check(problem is None,
          "/install_skin copies into $XDG_DATA_HOME/Quorvel/Skins, not the program folder" +
          report)


def check_installed(deb, build):
    listing = run(["dpkg-deb", "-c", deb]).stdout.splitlines()
    paths = []
    for line in listing:
        p = line.split(None, 5)[5].split(" -> ")[0]
        p = "/" + p.lstrip("./")
        if p != "/":
            paths.append(p.rstrip("/"))
    existed = {p for p in paths if os.path.lexists(p)}
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    r = run(["apt-get", "install", "-y", "--no-install-recommends", os.path.abspath(deb)], env=env)
    installed = run(["dpkg-query", "-W", "-f=${Status}", "quorvel"]).stdout
    check(r.returncode == 0 and "install ok installed" in installed,
          "apt-get install ./quorvel_*.deb" + ("" if r.returncode == 0 else "\n" + r.stdout))
    try:
        if "install ok installed" not in installed:
            return
        home = tempfile.mkdtemp(prefix="quorvel-home-")
        xvfb, display = start_xvfb()
        try:
            check(os.path.realpath("/usr/bin/quorvel") == "/usr/lib/quorvel/quorvel",
                  "installed launcher leads to /usr/lib/quorvel/quorvel")
            # The game window on the virtual display.
            write_settings(home, "English")
            env = program_env(home, display)
            env["QUORVEL_REPORT_STARTUP"] = "1"
            try:
                p = run(["/usr/bin/quorvel"], env=env, timeout=120, cwd=home)
                shown = p.returncode == 0 and "QUORVEL_STARTUP" in p.stdout
                out = p.stdout
            except subprocess.TimeoutExpired as e:
                shown, out = False, "no game window within 120 s: %s" % e.output
            check(shown, "installed quorvel reaches its game window on %s%s" %
                  (display or "the offscreen platform", "" if shown else "\n" + out))
            # A skin opened from the desktop goes to the user's folder, after the question
            # and before the result, each answered with Enter (a person is needed: on the
            # offscreen platform nobody can answer).
            if display and have("xdotool"):
                write_settings(home, "English")
                install_skin_from_desktop(home, display, build)
            else:
                print("skip  /install_skin: no display and xdotool to answer its question")
        finally:
            if xvfb:
                xvfb.terminate()
                xvfb.wait()
            shutil.rmtree(home, ignore_errors=True)
    finally:
        r = run(["apt-get", "purge", "-y", "quorvel"], env=env)
        check(r.returncode == 0, "apt-get purge quorvel")
        left = [p for p in paths if p not in existed and os.path.lexists(p)]
        check(not left, "nothing of the package is left behind " + " ".join(left[:10]))
        check(not os.path.exists("/usr/lib/quorvel"), "/usr/lib/quorvel is gone")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    if not have("cpack") or not have("dpkg-deb"):
        print("SKIP: cpack or dpkg-deb is not installed")
        return SKIP
    work = tempfile.mkdtemp(prefix="quorvel-package-")
    try:
        deb = make_package(build, work)
        if deb:
            check_contents(deb, os.path.join(work, "root"))
            check_lintian(deb)
            if os.geteuid() != 0 or not have("apt-get"):
                print("SKIP: installing the package needs root and apt-get")
            elif "install ok installed" in run(["dpkg-query", "-W", "-f=${Status}", "quorvel"]).stdout:
                print("SKIP: a quorvel package is installed on this machine already; "
                      "not touching it")
            else:
                check_installed(deb, build)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
