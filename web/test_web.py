#!/usr/bin/python3
"""The web build in headless Chromium (make test-web).

Serves build-web/ on the loopback address, opens the page in a fresh browser profile and checks,
as a player would see it:
  boot      the game reaches its home screen (its own status line names the scene) with no error,
            and the screenshot is the game: many colours, a portrait picture between black bars;
  play      a tap starts the level and a few seconds of dragging steer the ball; frames go on and
            the picture is still the game;
  saves     the built-in bot plays one level (?autoplay=1): the record in the page's store gains
            a level, and after a reload (a new page, the store read back from IndexedDB) it is
            still there; a page put in the background writes its folder back to IndexedDB at
            once (it may be closed without another word); a damaged store is moved aside and the
            game starts afresh, as on the desktop.
Screenshots go to build-web/test-shots/. The load time to the first frame and the frame time
mid-run are printed and written to build-web/test-shots/figures.json.
Runs Debian's chromium and chromedriver (from PATH, or $CHROMIUM / $CHROMEDRIVER).
"""
import argparse
import base64
import io
import json
import os
import shutil
import sqlite3
import sys
import tempfile
import threading
import time

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from serve import make_server  # noqa: E402

WIDTH, HEIGHT = 540, 960  # the page's viewport: the desktop window's size


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def start_browser(profile):
    chromium = os.environ.get("CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    driver_path = os.environ.get("CHROMEDRIVER") or shutil.which("chromedriver")
    check(chromium and driver_path, "chromium and chromedriver are needed (scripts/install-web-deps)")
    options = Options()
    options.binary_location = chromium
    for arg in ("--headless=new", "--no-first-run", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-quic", "--disable-extensions", "--mute-audio",
                # No GPU here: WebGL 2 through Chromium's software renderer.
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                # Timers and frames keep their pace in a page nobody looks at.
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                f"--window-size={WIDTH},{HEIGHT}", f"--user-data-dir={profile}"):
        options.add_argument(arg)
    # Chromium refuses to start as root with its sandbox; a user's run keeps it.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(driver_path), options=options)
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": False})
    return driver


def status(driver):
    """The game's status line (frames, scene), its error if it stopped, and whether saves are written."""
    got = driver.execute_script(
        "var m = window.Module || {};"
        "return [m.numrollStatus || '', m.numrollError || '', m.numrollSaved || 0,"
        "        !!(m.numrollSync && m.numrollSync.running), m.numrollStorage || ''];")
    fields = dict(part.split("=", 1) for part in got[0].split()[1:] if "=" in part)
    return {"frames": int(fields.get("frames", 0)), "scene": fields.get("scene", ""), "error": got[1],
            "saved": got[2], "syncing": got[3], "storage": got[4]}


def wait_for(driver, what, predicate, timeout):
    deadline = time.monotonic() + timeout
    while True:
        s = status(driver)
        check(not s["error"], f"the game stopped while waiting for {what}: {s['error']}\n{console(driver)}")
        if predicate(s):
            return s
        if time.monotonic() > deadline:
            raise Failure(f"no {what} within {timeout} s (last status {s})\n{console(driver)}")
        time.sleep(0.1)


def console(driver):
    try:
        return "\n".join("  console: " + e["message"][:300] for e in driver.get_log("browser")[-25:])
    except Exception:  # the log is a help for reading failures, never a failure itself
        return ""


def screenshot(driver, path):
    png = driver.get_screenshot_as_png()
    with open(path, "wb") as f:
        f.write(png)
    return Image.open(io.BytesIO(png)).convert("RGB")


def check_is_the_game(image, name):
    """Not blank, not an error page: a colourful portrait picture with black bars beside it."""
    w, h = image.size
    check((w, h) == (WIDTH, HEIGHT), f"{name}: screenshot is {w}x{h}, not {WIDTH}x{HEIGHT}")
    # The 9:16 screen, centred: 540x960 is exactly 9:16, so it fills the page.
    small = image.resize((108, 192))
    colours = {}
    for pixel in small.getdata():
        key = tuple(c >> 3 for c in pixel)
        colours[key] = colours.get(key, 0) + 1
    most = max(colours.values()) / (108 * 192)
    check(len(colours) >= 150, f"{name}: only {len(colours)} colours: not the game's picture")
    check(most < 0.6, f"{name}: one colour covers {most:.0%} of the page")
    bright = sum(1 for p in small.getdata() if sum(p) > 120) / (108 * 192)
    check(bright > 0.5, f"{name}: the page is mostly dark ({bright:.0%} lit)")


def check_letterbox(driver, shots):
    """A wide page keeps the game portrait: black bars left and right, the picture between."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 960, "height": 540, "deviceScaleFactor": 1, "mobile": False})
    time.sleep(1.5)
    wide = screenshot(driver, os.path.join(shots, "wide.png"))
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": False})
    time.sleep(1.0)
    # The screen is 304x540 in the middle (x 328..632): bars at x < 320 and x > 640.
    for x in (20, 300, 660, 940):
        for y in (50, 270, 500):
            check(sum(wide.getpixel((x, y))) < 30, f"wide page: ({x},{y}) is {wide.getpixel((x, y))}, not a black bar")
    middle = [wide.getpixel((480, y)) for y in range(20, 540, 40)]
    check(sum(1 for p in middle if sum(p) > 120) >= len(middle) // 2, "wide page: the game is not between the bars")


def read_record(driver):
    """The level in the page's store (the game's settings.db, parsed here by SQLite), or None."""
    data = driver.execute_script(
        "try { var d = FS.readFile('/data/settings.db'); } catch (e) { return null; }"
        "var s = ''; for (var i = 0; i < d.length; i += 8192)"
        "  s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));"
        "return btoa(s);")
    if not data:
        return None
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "settings.db")
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        db = sqlite3.connect(path)
        try:
            row = db.execute("SELECT value FROM settings WHERE key = 'Data'").fetchone()
        finally:
            db.close()
    if not row or not row[0]:
        return None
    return json.loads(row[0])["level"]


def saved_files(driver):
    return driver.execute_script("try { return FS.readdir('/data'); } catch (e) { return []; }")


def settle_saves(driver):
    """Waits until every save so far has reached IndexedDB."""
    wait_for(driver, "the saves to reach IndexedDB", lambda s: not s["syncing"], 30)


def open_page(driver, base, query=""):
    driver.get(base + query)
    return time.monotonic()


def tap(driver, x, y):
    canvas = driver.find_element(By.ID, "canvas")
    ActionChains(driver).move_to_element_with_offset(canvas, x - WIDTH // 2, y - HEIGHT // 2).click().perform()


def play_a_bit(driver, seconds):
    canvas = driver.find_element(By.ID, "canvas")
    chain = ActionChains(driver, duration=120)
    chain.move_to_element_with_offset(canvas, 0, 200).click_and_hold()
    end = time.monotonic() + seconds
    step = 0
    while time.monotonic() < end:
        chain.move_by_offset(120 if step % 2 == 0 else -120, 0)
        chain.perform()
        chain = ActionChains(driver, duration=120)
        step += 1
    chain.release().perform()


def run(folder):
    shots = os.path.join(folder, "test-shots")
    os.makedirs(shots, exist_ok=True)
    server = make_server(folder, quiet=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/numroll.html"
    profile = tempfile.mkdtemp(prefix="numroll-web-test-")
    driver = start_browser(profile)
    results = []
    figures = {}

    def case(name, body):
        try:
            body()
            results.append((name, None))
            print(f"[ OK ] {name}", flush=True)
        except Failure as e:
            results.append((name, str(e)))
            print(f"[FAIL] {name}: {e}", flush=True)

    def boot():
        started = open_page(driver, base)
        first = wait_for(driver, "a first frame", lambda s: s["frames"] >= 1, 120)
        figures["load_to_first_frame_s"] = round(time.monotonic() - started, 2)
        check(first["storage"] == "ready", f"the page's IndexedDB folder is {first['storage']!r}")
        wait_for(driver, "the home screen", lambda s: s["scene"] == "Game" and s["frames"] > 30, 120)
        time.sleep(4)  # the boot's fade and the first screens
        check_is_the_game(screenshot(driver, os.path.join(shots, "boot.png")), "boot")
        check(read_record(driver) in (None, 0), f"a new profile starts at the first level, not {read_record(driver)}")
        check_letterbox(driver, shots)

    def play():
        before = status(driver)
        tap(driver, WIDTH // 2, HEIGHT * 2 // 3)  # "tap to start"
        play_a_bit(driver, 5)
        s1, t1 = status(driver), time.monotonic()
        time.sleep(3)
        s2, t2 = status(driver), time.monotonic()
        check(s2["frames"] > s1["frames"] > before["frames"], f"frames stopped: {before} {s1} {s2}")
        figures["frame_time_ms"] = round((t2 - t1) * 1000 / max(1, s2["frames"] - s1["frames"]), 1)
        check(s2["scene"] == "Game", f"the run left the game: {s2}")
        check_is_the_game(screenshot(driver, os.path.join(shots, "midrun.png")), "mid-run")

    def saves():
        before = read_record(driver) or 0
        figures["level_before_bot"] = before
        open_page(driver, base, "?autoplay=1&seed=7")
        wait_for(driver, "the bot's first frames", lambda s: s["frames"] > 10, 120)
        deadline = time.monotonic() + 300
        level = None
        while time.monotonic() < deadline:
            check(not status(driver)["error"], "the game stopped during the bot's level")
            level = read_record(driver)
            if level is not None and level > before:
                break
            time.sleep(1)
        check(level is not None and level > before, f"the bot's level did not reach the store (level {level})")
        figures["level_saved_by_bot"] = level
        settle_saves(driver)
        open_page(driver, base)  # a new page: the store comes back from IndexedDB
        wait_for(driver, "the home screen after the reload", lambda s: s["scene"] == "Game" and s["frames"] > 30, 120)
        check(read_record(driver) == level, f"after the reload the store holds level {read_record(driver)}, not {level}")
        time.sleep(3)
        check(read_record(driver) == level, "the game overwrote the saved level after the reload")
        screenshot(driver, os.path.join(shots, "reloaded.png"))

    def hidden_page_saves():
        open_page(driver, base)
        wait_for(driver, "the home screen", lambda s: s["scene"] == "Game" and s["frames"] > 30, 120)
        settle_saves(driver)
        # A file the page's folder holds and IndexedDB does not yet, as a save whose write-back had
        # not begun: a page in the background gets no more frames and may be closed at any moment.
        probe = f"unsaved-{int(time.time() * 1000)}"
        driver.execute_script("FS.writeFile('/data/' + arguments[0], 'kept');", probe)
        game = driver.current_window_handle
        driver.switch_to.new_window("tab")  # the game's tab is hidden now
        try:
            time.sleep(1)
            open_page(driver, base)  # a second page reads the folder back from IndexedDB
            wait_for(driver, "a first frame in the second tab", lambda s: s["frames"] >= 1, 120)
            files = saved_files(driver)
        finally:
            driver.close()
            driver.switch_to.window(game)
        check(probe in files, f"the hidden page did not write its folder back to IndexedDB: {files}")
        before = status(driver)
        time.sleep(2)
        after = status(driver)
        check(after["frames"] > before["frames"], f"the game did not go on when its tab came back: {before} {after}")

    def damaged_store():
        settle_saves(driver)
        driver.execute_script("FS.writeFile('/data/settings.db', 'this is not a database, it only sits where one was');"
                              "Module.numrollSync = {running: true, again: false};"
                              "FS.syncfs(false, function () { Module.numrollSync.running = false; });")
        settle_saves(driver)
        open_page(driver, base)
        wait_for(driver, "the home screen with a damaged store", lambda s: s["scene"] == "Game" and s["frames"] > 30, 120)
        files = saved_files(driver)
        check(any(f.startswith("settings.db.corrupt-") for f in files), f"the damaged store was not moved aside: {files}")
        check(read_record(driver) in (None, 0), f"a fresh store starts at the first level, not {read_record(driver)}")

    case("boot", boot)
    if results[-1][1] is None:
        case("play", play)
        case("saves", saves)
        case("hidden_page_saves", hidden_page_saves)
        case("damaged_store", damaged_store)
    driver.quit()
    server.shutdown()
    shutil.rmtree(profile, ignore_errors=True)

    with open(os.path.join(shots, "figures.json"), "w") as f:
        json.dump(figures, f, indent=2)
    for key, value in figures.items():
        print(f"{key}: {value}")
    failed = sum(1 for _, e in results if e)
    print(f"{len(results) - failed} passed, {failed} failed")
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", nargs="?", default="build-web")
    args = parser.parse_args()
    for name in ("numroll.html", "numroll.js", "numroll.wasm", "numroll.data"):
        if not os.path.exists(os.path.join(args.folder, name)):
            print(f"test-web: {args.folder}/{name} is missing: run make web", file=sys.stderr)
            return 1
    return run(args.folder)


if __name__ == "__main__":
    sys.exit(main())
