#!/usr/bin/python3
"""The page in the browser, eulersolver.html, in headless Chromium through Selenium: its narration
byte for byte against the native eulersolver's for the same file name, on the examples and on
random graphs, opened, typed, picked and shared; the step-through and eulerdraw's refusals; bad
links; hostile names; no request; running out of memory; Stop; a long narration; the layouts.

Usage: page_test.py PAGE EULERSOLVER EULERDRAW SOURCE_DIR SCREENSHOT_DIR [CHROMIUM CHROMEDRIVER]
"""
import base64
import functools
import http.server
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import zlib

from PIL import Image, ImageStat
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import headlesschromium  # noqa: E402

PAGE, EULERSOLVER, EULERDRAW, SOURCE_DIR, SCREENSHOT_DIR = (os.path.abspath(argument) for argument in sys.argv[1:6])
CHROMIUM, CHROMEDRIVER = sys.argv[6:8] if len(sys.argv) > 7 else ("/usr/bin/chromium", "/usr/bin/chromedriver")
EXAMPLES = os.path.join(SOURCE_DIR, "examples")
URL = "file://" + PAGE

# The bytes of the last run's narration, and of the file it ran.
LAST_RUN = """
const run = window.eulerPage.lastRun;
const text = (bytes) => { let s = ""; for (const b of bytes) s += String.fromCharCode(b); return btoa(s); };
return run && {name: run.name, output: text(run.output), file: text(run.file), status: run.status,
               messages: run.messages};
"""


def example(name):
    with open(os.path.join(EXAMPLES, name), "rb") as graph:
        return graph.read()


def native(name, data, program=None):
    """What eulersolver writes when the user types `name` and a file of that name holds `data`; or
    what `program` with the file's name after it writes and tells, and its status."""
    with tempfile.TemporaryDirectory() as directory:
        if name and "/" not in name and name not in (".", ".."):
            with open(os.path.join(directory, name), "wb") as graph:
                graph.write(data)
        if program:
            ran = subprocess.run(program + [name], cwd=directory, capture_output=True)
            return ran.stdout, ran.stderr.decode(), ran.returncode
        return subprocess.run([EULERSOLVER], input=name.encode() + b"\n", cwd=directory, capture_output=True,
                              check=True).stdout


# Random graphs of several kinds, small and seeded: every name is a word of the graph file's syntax
# or a stray byte, every list an order the walk depends on.
def random_graph(chooser, kind):
    vertices = chooser.randint(1, 9)
    if kind == "names":
        pool = ['"New York"', '"a b"', "1.5", "v.2", "-", ",", "M\xfcnchen", "v_1", "\u00e9t\u00e9", '"q"', "x" * 40,
                "A", "a", '"<b>"', "#", "\u2028"]
        names = chooser.sample(pool, min(vertices, len(pool)))
    else:
        names = ["v%d" % k for k in range(vertices)]
    lists = {name: [] for name in names}
    for _ in range(chooser.randint(0, 3 * len(names))):
        a, b = chooser.choice(names), chooser.choice(names)
        if a == b and kind not in ("loops", "names"):
            continue
        repeats = 2 if kind == "loops" and chooser.random() < 0.3 else 1
        for _ in range(repeats):
            lists[a].append(b)
            if kind != "one_sided" or chooser.random() < 0.3:
                lists[b].append(a)
    if kind == "even":  # close every odd vertex's degree in pairs, so that many have a circuit
        odd = [name for name in names if len(lists[name]) % 2]
        for a, b in zip(odd[::2], odd[1::2]):
            lists[a].append(b)
            lists[b].append(a)
    for name in names:
        chooser.shuffle(lists[name])
    rows = [name + chooser.choice([" : ", ":", " ", "\t:\t"]) + " ".join(lists[name]) for name in names]
    count = str(len(rows))
    text = [count] + rows
    if kind == "bad_lines":
        count = chooser.choice([str(len(rows) - 1), str(len(rows) + 3), "x", "", "-2", "99999999999"])
        text = [count] + rows
        for _ in range(chooser.randint(1, 3)):
            text.insert(chooser.randint(1, len(text)), chooser.choice(["", "   ", ":", "a : : b", "::", '"unclosed']))
    ending = chooser.choice(["\n", "\r\n"]) if kind == "bad_lines" else "\n"
    data = ending.join(text).encode() + chooser.choice([ending.encode(), b""])
    if kind == "bad_lines" and chooser.random() < 0.5:
        at = chooser.randint(0, len(data))
        data = data[:at] + chooser.choice([b"\xff", b"\x00", b"\xc3", b"\x80\x80"]) + data[at:]
    return data


KINDS = ["even", "odd", "one_sided", "loops", "bad_lines", "names"]
FILE_NAMES = ["g.txt", "graph", "\u00fcber.txt", "<b>x.txt", "it's \"q\".txt", "a b.txt", "-n", "x" * 40 + ".txt",
              ".hidden", "v1.2.3"]


def native_in_a_fresh_directory(name, data, program=None):
    """What eulersolver given the name `name`, or `program` with `name` after it, writes, tells and
    returns in a fresh directory where the file `name` holds `data`, if the name can be written
    there without leaving it (no directory is made for it)."""
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.realpath(os.path.join(directory, name))
        if name and not os.path.isabs(name) and os.path.dirname(path) == os.path.realpath(directory):
            try:
                with open(path, "xb") as graph:
                    graph.write(data)
            except OSError:
                pass  # too long a name, or a directory's: no file
        if program:
            ran = subprocess.run(program + [name], cwd=directory, capture_output=True)
        else:
            ran = subprocess.run([EULERSOLVER], input=name.encode() + b"\n", cwd=directory, capture_output=True)
        return ran.stdout, ran.stderr.decode(), ran.returncode


def random_graphs(count, seed=2026):
    chooser = random.Random(seed)
    return [("%s-%d" % (KINDS[k % len(KINDS)], k), chooser.choice(FILE_NAMES), random_graph(chooser, KINDS[k % len(KINDS)]))
            for k in range(count)]


def eulerian_graph(edges, seed):
    """One closed walk over `edges` edges through edges/5 vertices: every degree even, connected,
    and a narration of some megabytes with many walks stitched in."""
    chooser = random.Random(seed)
    count = max(3, edges // 5)
    walk = [0]
    for _ in range(edges - 1):
        vertex = chooser.randrange(count)
        while vertex == walk[-1]:
            vertex = chooser.randrange(count)
        walk.append(vertex)
    while walk[-1] == 0:
        walk[-1] = chooser.randrange(1, count)
    lists = [[] for _ in range(count)]
    for k in range(edges):
        a, b = walk[k], walk[(k + 1) % edges]
        lists[a].append(b)
        lists[b].append(a)
    return ("%d\n" % count + "".join("v%d : %s\n" % (k, " ".join("v%d" % n for n in neighbours))
                                     for k, neighbours in enumerate(lists))).encode()


def svg_centres(svg):
    """The centres of the vertices of a picture that eulerdraw -T svg drew, by node."""
    found = re.findall(r'<title>v(\d+)</title>\s*<ellipse[^>]* cx="([-0-9.]+)" cy="([-0-9.]+)"', svg)
    return {int(node): (float(x), float(y)) for node, x, y in found}


def link_fragment(payload):
    """The fragment of a link to `payload` (the name, a line feed, the file), as the page makes it."""
    deflate = zlib.compressobj(wbits=-15)
    packed = deflate.compress(payload) + deflate.flush()
    return "#graph=" + base64.urlsafe_b64encode(packed).decode().rstrip("=")


class PageInChromium(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.directory = tempfile.TemporaryDirectory()
        cls.downloads = os.path.join(cls.directory.name, "downloads")
        os.makedirs(cls.downloads)
        cls.browser = headlesschromium.start(CHROMIUM, CHROMEDRIVER, 1366, 768)
        cls.browser.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": cls.downloads})
        cls.viewport(1366, 768)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.directory.cleanup()

    @classmethod
    def viewport(cls, width, height):
        headlesschromium.set_viewport(cls.browser, width, height)

    def load(self, fragment=""):
        """Opens the page afresh, drops the logs so far, and waits for the run it starts with."""
        self.browser.get("about:blank")
        self.browser.get_log("browser")
        self.browser.get_log("performance")
        self.browser.get(URL + fragment)
        self.wait_for_runs()

    def wait_for_runs(self, seconds=60):
        """Until every run asked for has ended, the narration and the drawing."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.browser.execute_script(
                    "return window.eulerPage && eulerPage.started > 0 && eulerPage.finished === eulerPage.started"):
                return
            time.sleep(0.02)
        self.fail("the page did not finish its run: " + self.text("status"))

    def text(self, element_id):
        return self.browser.execute_script("return document.getElementById(arguments[0]).textContent", element_id)

    def last_run(self):
        run = self.browser.execute_script(LAST_RUN)
        for key in ("output", "file"):
            run[key] = base64.b64decode(run[key])
        return run

    def open_file(self, name, data):
        """Opens a file of that name and those bytes through the page's file input, and waits for its run."""
        folder = tempfile.mkdtemp(dir=self.directory.name)
        path = os.path.join(folder, name)
        with open(path, "wb") as graph:
            graph.write(data)
        started = self.browser.execute_script("return eulerPage.started")
        self.browser.find_element(By.ID, "open").send_keys(path)
        deadline = time.monotonic() + 30
        while self.browser.execute_script("return eulerPage.started") == started and time.monotonic() < deadline:
            time.sleep(0.01)
        self.wait_for_runs()

    def errors(self):
        return [entry for entry in self.browser.get_log("browser") if entry["level"] == "SEVERE"]

    def steps_position(self):
        """The position that eulerdraw's page in the frame shows, read inside the frame."""
        self.browser.switch_to.frame(self.browser.find_element(By.ID, "steps"))
        try:
            return self.browser.execute_script("return document.getElementById('position').textContent")
        finally:
            self.browser.switch_to.default_content()

    def test_every_example_narrates_as_eulersolver_does_and_steps_through(self):
        self.load()
        for name in sorted(os.listdir(EXAMPLES)):
            with self.subTest(example=name):
                Select(self.browser.find_element(By.ID, "examples")).select_by_value(name)
                self.wait_for_runs()
                expected = native(name, example(name))
                run = self.last_run()
                self.assertEqual((run["name"], run["status"]), (name, 0))
                self.assertEqual(run["output"], expected)
                self.assertEqual(self.text("narration"), expected.decode("utf-8", "replace"))
                self.assertRegex(self.steps_position(), r"^Step 1 of \d+$")
        self.assertEqual(self.errors(), [])

    def test_random_graphs_narrate_as_eulersolver_does(self):
        self.load()
        differ = []
        graphs = random_graphs(200)
        for label, name, data in graphs:
            self.open_file(name, data)
            run = self.last_run()
            if (run["name"], run["file"], run["output"]) != (name, data, native(name, data)):
                differ.append((label, name, data))
        self.assertEqual(differ, [], "%d of %d differ" % (len(differ), len(graphs)))
        self.assertEqual(self.errors(), [])

    def test_an_edited_graph_and_name_run_again(self):
        self.load()
        graph = self.browser.find_element(By.ID, "graph")
        graph.clear()
        graph.send_keys("3\nx : y z\ny : z x\nz : x y")
        name = self.browser.find_element(By.ID, "name")
        name.clear()
        name.send_keys("mine.txt")
        self.assertEqual(self.text("kept"), "Edited: the text is the file, in UTF-8.")
        graph.send_keys(Keys.CONTROL, Keys.ENTER)
        self.wait_for_runs()
        self.assertEqual(self.last_run()["output"], native("mine.txt", b"3\nx : y z\ny : z x\nz : x y"))
        # Once more, with a vertex more, by the button.
        graph.send_keys(Keys.ENTER, "w")
        self.browser.find_element(By.ID, "run").click()
        self.wait_for_runs()
        self.assertEqual(self.last_run()["output"], native("mine.txt", b"3\nx : y z\ny : z x\nz : x y\nw"))

    def test_a_shared_link_opens_on_the_same_file_byte_for_byte(self):
        # Carriage returns and a byte that is not UTF-8, which the editor cannot show as they are.
        data = b"3\r\nA : B C\r\nB : A \xff C\r\nC : A B\r\n"
        name = "\u00fcber \"quoted\".txt"
        self.load()
        self.open_file(name, data)
        self.assertIn("Run uses the file's own bytes", self.text("kept"))
        self.browser.find_element(By.ID, "share").click()
        for _ in range(100):
            link = self.browser.find_element(By.ID, "link").get_attribute("value")
            if link:
                break
            time.sleep(0.02)
        self.assertTrue(link.startswith(URL + "#graph="), link)
        self.browser.get("about:blank")
        self.browser.get(link)
        self.wait_for_runs()
        self.assertEqual(self.browser.find_element(By.ID, "name").get_attribute("value"), name)
        self.assertEqual(self.browser.find_element(By.ID, "graph").get_attribute("value"),
                         data.decode("utf-8", "replace").replace("\r\n", "\n"))
        run = self.last_run()
        self.assertEqual((run["file"], run["output"]), (data, native(name, data)))
        self.assertTrue(self.browser.find_element(By.ID, "notice").get_attribute("hidden"))

    def test_a_bad_link_says_why_and_the_page_works(self):
        cut = ("This link is cut short or damaged: its graph ends too soon or is changed. Copy the whole link, to its "
               "last character (mail programs may break a long link into lines).")
        cases = [
            ("#step=3", "This link does not open a graph: it does not end in #graph= and a graph."),
            ("#graph=a!b", "This link is cut short or damaged: its graph holds \u201c!\u201d, which a link made by this page "
                           "never holds there."),
            ("#graph=A", cut),
            ("#graph=", cut),
            ("#graph=AAAAAAAA", cut),
            (link_fragment(b"no name here" * 9)[:-8], cut),
            (link_fragment(b"no line feed"), "This link is cut short or damaged: its graph has no file name."),
        ]
        for link, message in cases:
            with self.subTest(link=link):
                self.load(link)
                self.assertEqual(self.text("notice"), message + " The page shows an example instead.")
                self.assertEqual(self.last_run()["output"], native("stitches.txt", example("stitches.txt")))
                self.assertEqual(self.errors(), [])

    def test_a_link_with_what_mail_and_sentences_add_or_cut_short(self):
        name, data = "cities list.txt", example("cities.txt")
        whole = link_fragment(name.encode() + b"\n" + data)
        self.assertGreater(len(whole), 80)
        cut = "This link is cut short or damaged: its graph ends too soon or is changed."
        cases = [
            (whole + ".", None), (whole + ">", None), (whole + ").", None), (whole + '"', None), (whole + "%20", None),
            # A mail program's line of 76 characters, and the cuts of every length after four of them.
            (whole[:76], cut), (whole[:77], cut), (whole[:78], cut), (whole[:79], cut), (whole[:76] + ".", cut),
        ]
        for link, message in cases:
            with self.subTest(link=link[-12:], length=len(link)):
                self.load(link)
                run = self.last_run()
                if message is None:
                    self.assertTrue(self.browser.find_element(By.ID, "notice").get_attribute("hidden"))
                    self.assertEqual((run["name"], run["file"], run["output"]), (name, data, native(name, data)))
                    # The link as the page makes it, to copy again.
                    self.assertEqual(self.browser.execute_script("return location.hash"), whole)
                else:
                    self.assertTrue(self.text("notice").startswith(message), self.text("notice"))
                    self.assertEqual(run["name"], "stitches.txt")
                self.assertEqual(self.errors(), [])

    def test_characters_that_steer_the_display_are_shown_escaped(self):
        # The bidirectional controls, a zero-width space, a C0 and a C1 control, a tag; and é, which shows as itself.
        cases = [("\u202e", "\\u202E"), ("\u2067", "\\u2067"), ("\u200b", "\\u200B"), ("\x1b", "\\x1B"),
                 ("\x85", "\\u0085"), ("\U000e0041", "\\uE0041"), ("\xe9", "\xe9")]
        self.load()
        self.browser.find_element(By.ID, "tab-narration").click()
        for character, escape in cases:
            with self.subTest(escape=escape):
                name = "report" + character + "txt.exe"
                vertex = "Alice" + character + "exe.gpj"
                data = ("2\n%s : Bob Bob\nBob : %s %s\n" % (vertex, vertex, vertex)).encode()
                self.browser.execute_script("""
                    document.getElementById("name").value = arguments[0];
                    document.getElementById("graph").value = arguments[1];
                    document.getElementById("graph").dispatchEvent(new Event("input"));
                    document.getElementById("run").click();""", name, data.decode())
                self.wait_for_runs()
                expected = native(name, data)
                self.assertIn(character.encode(), expected)
                self.assertEqual(self.last_run()["output"], expected)
                shown = expected.decode().replace(character, escape)
                self.assertEqual(self.text("narration"), shown)
                self.assertTrue(self.text("steps-info").startswith("eulerdraw's page of report%stxt.exe, drawn in" % escape))
                self.assertRegex(self.steps_position(), r"^Step 1 of \d+$")
                info = self.text("narration-info")
                if character == "\xe9":
                    self.assertEqual(info, "%d lines, exactly as eulersolver wrote them." % expected.count(b"\n"))
                    continue
                # What is copied is what eulersolver wrote.
                copied = self.browser.execute_script("""
                    const narration = document.getElementById("narration");
                    document.getSelection().selectAllChildren(narration);
                    const transfer = new DataTransfer();
                    narration.dispatchEvent(new ClipboardEvent("copy", {clipboardData: transfer, bubbles: true, cancelable: true}));
                    return transfer.getData("text/plain");""")
                self.assertEqual(copied, expected.decode())
                count = expected.decode().count(character)
                self.assertTrue(info.endswith("; %d characters that would reorder or hide text are shown as a marked "
                                              "escape, such as \\u202E, and copied as written." % count), info)
                self.assertEqual(self.browser.execute_script(
                    "return [...document.querySelectorAll('#narration .escape')].map((e) => e.textContent)"),
                    [escape] * count)
        self.assertEqual(self.errors(), [])

    def test_file_names_are_taken_as_the_programs_take_them(self):
        data = example("stitches.txt")  # the editor's, as the page opens
        long_name = "x" * 300 + ".txt"
        cases = [
            # name, what the page adds after the narration's counts (None: nothing), a step-through
            ("-n", None, True), ("--help", None, True), ("-T", None, True), ("--", None, True),
            ("./triangle.txt", None, True), ("it's \"q\".txt", None, True),
            ("/tmp/session-output", "names one in another directory: name it without a /.", False),
            ("../tmp/session-input", "names one in another directory: name it without a /.", False),
            ("/session", "names one in another directory: name it without a /.", False),
            ("a/b.txt", "names one in another directory: name it without a /.", False),
            (".", ". names a directory, not a file.", False),
            ("triangle.txt/", "names a directory, not a file.", False),
            (long_name, "is longer than file systems take a file's name (255 bytes).", False),
        ]
        self.load()
        for name, note, drawn in cases:
            with self.subTest(name=name[:20]):
                self.browser.execute_script(
                    "document.getElementById('name').value = arguments[0]; document.getElementById('run').click()", name)
                self.wait_for_runs()
                run = self.last_run()
                output, _, status = native_in_a_fresh_directory(name, data)
                self.assertEqual((run["name"], run["output"], run["status"]), (name, output, status))
                self.assertTrue(self.text("status").startswith("eulersolver: "), self.text("status"))
                if note:
                    self.assertTrue(self.text("status").endswith(note), self.text("status"))
                else:
                    self.assertTrue(self.text("status").endswith(" ms."), self.text("status"))
                _, message, status = native_in_a_fresh_directory(name, data, [EULERDRAW, "-T", "html", "--"])
                drawing = self.browser.execute_script("return eulerPage.lastDrawing")
                # Where the name finds no file, the reason eulerdraw gives is the module's file system's.
                self.assertEqual((drawing["status"], drawing["messages"].rsplit(": ", 1)[0]),
                                 (status, message.rsplit(": ", 1)[0]))
                if drawn:
                    self.assertRegex(self.steps_position(), r"^Step 1 of \d+$")
                else:
                    self.assertEqual(self.text("refused"), drawing["messages"].strip())
        # No name at all: eulersolver would read no graph, and the page says what is missing.
        for name in ["", "   "]:
            with self.subTest(name=repr(name)):
                self.browser.execute_script(
                    "document.getElementById('name').value = arguments[0]; document.getElementById('run').click()", name)
                self.wait_for_runs()
                self.assertEqual(self.text("status"), "The file has no name: type one above, which eulersolver asks for "
                                                      "before it reads the graph.")
        self.assertEqual(self.errors(), [])

    def test_a_large_paste_is_taken_as_a_file(self):
        data = eulerian_graph(60000, 9)
        self.assertGreater(len(data), 300 * 1024)
        self.load()
        graph = self.browser.find_element(By.ID, "graph")
        paste = """
            const graph = document.getElementById("graph");
            graph.value = arguments[1];
            graph.setSelectionRange(arguments[2], arguments[3]);
            const transfer = new DataTransfer();
            transfer.setData("text/plain", arguments[0]);
            return graph.dispatchEvent(new ClipboardEvent("paste", {clipboardData: transfer, bubbles: true, cancelable: true}));"""
        # A small paste is the editor's to take in.
        self.assertTrue(self.browser.execute_script(paste, "2\nx y\ny x\n", "", 0, 0))
        # A large one, with carriage returns as a clipboard may have them, between two parts of the editor's text.
        pasted = data.decode().replace("\n", "\r\n")
        self.assertFalse(self.browser.execute_script(paste, pasted, "before\nafter\n", 6, 7))
        whole = b"before" + data + b"after\n"
        self.assertTrue(graph.get_attribute("readOnly"))
        self.assertTrue(graph.get_attribute("value").startswith("before" + data.decode()[:1000]))
        self.assertLess(len(graph.get_attribute("value")), 70 * 1024)
        self.assertEqual(self.text("kept"), "Pasted, %s bytes: the editor shows its beginning, read-only. Run runs all "
                                            "of it, byte for byte." % format(len(whole), ","))
        self.browser.find_element(By.ID, "run").click()
        self.wait_for_runs()
        run = self.last_run()
        self.assertEqual((run["file"], run["output"]), (whole, native("stitches.txt", whole)))
        self.assertEqual(self.errors(), [])

    def test_a_narration_past_what_the_page_keeps_shows_its_beginning_and_counts_all(self):
        data = eulerian_graph(6000, 11)  # over eulerdraw's limits, which refuses it at once
        expected = native("long.txt", data)
        bound = 50000
        self.assertGreater(len(expected), 3 * bound)
        kept = expected[:expected.rindex(b"\n", 0, bound) + 1]
        lines = expected.count(b"\n") + (0 if expected.endswith(b"\n") else 1)
        self.load()
        self.browser.execute_script("eulerPage.limitNarration(arguments[0])", bound)
        self.open_file("long.txt", data)
        self.assertEqual(self.last_run()["output"], kept)
        status = self.text("status")
        self.assertTrue(status.startswith("eulersolver: %s lines, %s bytes in " % (format(lines, ","), format(len(expected), ","))),
                        status)
        self.assertTrue(status.endswith(" ms, more than the page keeps: the Narration shows its first 50,000 bytes."), status)
        self.browser.find_element(By.ID, "tab-narration").click()
        self.assertEqual(self.text("narration-info"),
                         "The narration is longer than this page keeps (50,000 bytes): here are its first %s lines of %s "
                         "lines, %s bytes, exactly as eulersolver wrote them. For all of it, run eulersolver itself, the "
                         "native program, on this file." % (format(kept.count(b"\n"), ","), format(lines, ","),
                                                             format(len(expected), ",")))
        self.assertEqual(self.text("narration"), kept.decode())
        self.browser.find_element(By.ID, "save-narration").click()
        saved = os.path.join(self.downloads, "long-narration-beginning.txt")
        for _ in range(200):
            if os.path.exists(saved):
                break
            time.sleep(0.05)
        with open(saved, "rb") as narration:
            self.assertEqual(narration.read(), kept)
        # With the page's own bound, the next file is whole again.
        self.browser.execute_script("eulerPage.limitNarration(0)")
        self.open_file("long.txt", data)
        self.assertEqual(self.last_run()["output"], expected)
        Select(self.browser.find_element(By.ID, "examples")).select_by_value("cities.txt")
        self.wait_for_runs()
        self.assertEqual(self.last_run()["output"], native("cities.txt", example("cities.txt")))
        self.assertTrue(self.text("narration-info").endswith(", exactly as eulersolver wrote them."))
        self.assertEqual(self.errors(), [])

    def test_hostile_names_are_only_text(self):
        names = ['"<img src=x onerror=alert(1)>"', "</script><script>alert(2)</script>", "\"'", "<!--"]
        data = ("4\n" + "\n".join("%s : %s %s" % (names[k], names[(k + 1) % 4], names[(k + 3) % 4])
                                  for k in range(4)) + "\n").encode()
        name = "<b>\"'&amp;.txt"
        self.load()
        self.browser.execute_script("window.alerted = 0; window.alert = () => { window.alerted += 1; };")
        self.open_file(name, data)
        self.assertEqual(self.last_run()["output"], native(name, data))
        # The page's own eight scripts: the page's, the two parts that it unpacks with the two that say
        # each is in, the workers', the examples and the About dialog's.
        self.assertEqual(self.browser.execute_script(
            "return [document.querySelectorAll('img, b').length, document.querySelectorAll('script').length, window.alerted]"),
            [0, 8, 0])
        self.assertIn(names[0], self.text("narration"))
        self.assertIn(name, self.text("steps-info"))
        self.assertRegex(self.steps_position(), r"^Step 1 of \d+$")
        self.assertEqual(self.errors(), [])

    def test_no_request_leaves_the_page(self):
        self.load()
        for name in ["koenigsberg.txt", "two_triangles.txt"]:
            Select(self.browser.find_element(By.ID, "examples")).select_by_value(name)
            self.wait_for_runs()
        self.browser.find_element(By.ID, "about-open").click()
        self.browser.find_element(By.ID, "about-close").click()
        self.browser.find_element(By.ID, "share").click()
        self.browser.find_element(By.ID, "tab-narration").click()
        self.browser.find_element(By.ID, "save-narration").click()
        self.browser.find_element(By.ID, "tab-steps").click()
        self.browser.find_element(By.ID, "save-svg").click()
        time.sleep(1)
        # The page's file, and the blob: URLs of its workers and downloads, made from its own text.
        urls = [entry["message"].split('"url":"', 1)[1].split('"', 1)[0] for entry in self.browser.get_log("performance")
                if '"Network.requestWillBeSent"' in entry["message"]]
        self.assertEqual([url for url in urls if url != URL and not url.startswith("blob:null/")], [])
        self.assertIn(URL, urls)
        self.assertEqual(self.browser.execute_script(
            "return performance.getEntriesByType('resource').map((entry) => entry.name)"), [])
        self.assertEqual(self.errors(), [])

    def test_downloads_hold_the_narration_and_the_picture(self):
        self.load()
        Select(self.browser.find_element(By.ID, "examples")).select_by_value("cities.txt")
        self.wait_for_runs()
        self.browser.find_element(By.ID, "tab-narration").click()
        self.browser.find_element(By.ID, "save-narration").click()
        self.browser.find_element(By.ID, "tab-steps").click()
        self.browser.find_element(By.ID, "save-svg").click()
        wanted = {"cities-narration.txt", "cities.svg"}
        for _ in range(200):
            if wanted <= set(os.listdir(self.downloads)):
                break
            time.sleep(0.05)
        with open(os.path.join(self.downloads, "cities-narration.txt"), "rb") as saved:
            self.assertEqual(saved.read(), native("cities.txt", example("cities.txt")))
        with open(os.path.join(self.downloads, "cities.svg"), encoding="utf-8") as saved:
            picture = saved.read()
        self.assertIn("<svg", picture)
        self.assertIn("New York", picture)

    def drawn_centres(self):
        """The centres of the vertices in the drawing of eulerdraw's page in the frame, by node."""
        self.browser.switch_to.frame(self.browser.find_element(By.ID, "steps"))
        try:
            centres = self.browser.execute_script("""
                return [...document.querySelectorAll("g.node")].map((node) => {
                  const shape = node.querySelector("ellipse");
                  return [node.id.slice(1), +shape.getAttribute("cx"), +shape.getAttribute("cy")];
                });""")
        finally:
            self.browser.switch_to.default_content()
        return {int(node): (x, y) for node, x, y in centres}

    def assert_same_places(self, centres, expected):
        """The vertices lie as in `expected`, from the first one's, within a point: pictures may be moved whole."""
        self.assertEqual(sorted(centres), sorted(expected))
        first, expected_first = centres[min(centres)], expected[min(expected)]
        for node in expected:
            for axis in (0, 1):
                self.assertAlmostEqual(centres[node][axis] - first[axis], expected[node][axis] - expected_first[axis],
                                       delta=1, msg="v%d" % node)

    def test_positions_saved_on_either_side_draw_the_same_picture_on_the_other(self):
        self.load()
        graphs = [(name, example(name)) for name in sorted(os.listdir(EXAMPLES))]
        with open(os.path.join(SOURCE_DIR, "tests", "data", "forty", "forty.txt"), "rb") as forty:
            graphs.append(("forty.txt", forty.read()))
        for name, data in graphs:
            with self.subTest(graph=name):
                if name in os.listdir(EXAMPLES):
                    Select(self.browser.find_element(By.ID, "examples")).select_by_value(name)
                    self.wait_for_runs()
                else:
                    self.open_file(name, data)
                # The page's own layout, saved, drawn by eulerdraw.
                saved = base64.b64decode(self.browser.execute_script("""
                    const bytes = eulerPage.lastDrawing.positions; let s = "";
                    for (const b of bytes) s += String.fromCharCode(b); return btoa(s);"""))
                page_places = self.drawn_centres()
                with tempfile.TemporaryDirectory() as directory:
                    for file_name, content in [(name, data), ("page.pos", saved)]:
                        with open(os.path.join(directory, file_name), "wb") as written:
                            written.write(content)
                    ran = subprocess.run([EULERDRAW, "-T", "svg", "-p", "page.pos", name], cwd=directory,
                                         capture_output=True, check=True)
                    self.assert_same_places(svg_centres(ran.stdout.decode()), page_places)
                    # eulerdraw's layout, saved, drawn by the page.
                    ran = subprocess.run([EULERDRAW, "-T", "svg", "--save-positions", "native.pos", name],
                                         cwd=directory, capture_output=True, check=True)
                    native_places = svg_centres(ran.stdout.decode())
                    started = self.browser.execute_script("return eulerPage.started")
                    self.browser.find_element(By.ID, "open-positions").send_keys(os.path.join(directory, "native.pos"))
                    deadline = time.monotonic() + 30
                    while self.browser.execute_script("return eulerPage.started") == started and time.monotonic() < deadline:
                        time.sleep(0.01)
                    self.wait_for_runs()
                self.assertIn("its vertices where native.pos puts them", self.text("steps-info"))
                self.assert_same_places(self.drawn_centres(), native_places)
        self.assertEqual(self.errors(), [])

    def test_a_graph_over_the_drawing_limit_is_narrated_and_refused_a_drawing(self):
        data = eulerian_graph(6000, 7)
        self.load()
        self.open_file("big.txt", data)
        self.assertEqual(self.last_run()["output"], native("big.txt", data))
        refused = self.browser.find_element(By.ID, "refused")
        self.assertTrue(refused.is_displayed())
        _, message, status = native("big.txt", data, [EULERDRAW, "-T", "html"])
        self.assertNotEqual(status, 0)
        self.assertEqual(refused.text, message.strip())
        self.assertFalse(self.browser.find_element(By.ID, "steps").is_displayed())
        # A graph within it is drawn again.
        Select(self.browser.find_element(By.ID, "examples")).select_by_value("triangle.txt")
        self.wait_for_runs()
        self.assertRegex(self.steps_position(), r"^Step 1 of \d+$")

    def test_a_long_narration_keeps_only_the_lines_in_view(self):
        data = eulerian_graph(100000, 1)
        expected = native("random.txt", data)
        self.load()
        self.open_file("random.txt", data)
        self.assertEqual(self.last_run()["output"], expected)
        self.browser.find_element(By.ID, "tab-narration").click()
        view = self.browser.execute_script("""
            const scroll = document.getElementById("narration-scroll");
            const rows = () => document.getElementById("narration").textContent.split("\\n");
            const first = rows();
            scroll.scrollTop = scroll.scrollHeight;
            scroll.dispatchEvent(new Event("scroll"));
            return {first: first.slice(0, 3), rows: first.length, last: rows().filter((row) => row !== "").pop()};""")
        lines = expected.decode().split("\n")
        self.assertEqual(view["first"], lines[:3])
        self.assertLess(view["rows"], 100)
        self.assertEqual(view["last"], [line for line in lines if line][-1])
        # The editor shows the file's beginning, read-only, until asked for all of it.
        graph = self.browser.find_element(By.ID, "graph")
        shown = graph.get_attribute("value")
        self.assertTrue(graph.get_attribute("readOnly"))
        self.assertTrue(shown.endswith("\u2026\n") and data.decode().startswith(shown[:-2]), shown[-100:])
        self.browser.find_element(By.ID, "edit-all").click()
        self.assertEqual((graph.get_attribute("value"), graph.get_attribute("readOnly")), (data.decode(), None))
        self.assertFalse(self.browser.find_element(By.ID, "edit-all").is_displayed())

    def test_stop_ends_a_run_and_the_page_answers_meanwhile(self):
        self.load()
        path = os.path.join(self.directory.name, "long.txt")
        with open(path, "wb") as graph:
            graph.write(eulerian_graph(400000, 3))
        self.browser.find_element(By.ID, "open").send_keys(path)
        # The run begins once the file is read, in the same task that says so on the button.
        while True:
            started, button = self.browser.execute_script(
                "return [eulerPage.started, document.getElementById('run').textContent]")
            if started == 2:
                break
            time.sleep(0.01)
        self.assertEqual(button, "Running…")
        begun = time.monotonic()
        self.assertEqual(self.browser.execute_script("return 6 * 7"), 42)
        self.assertLess(time.monotonic() - begun, 1, "the page waits for nothing while the worker runs")
        self.browser.find_element(By.ID, "stop").click()
        self.assertEqual((self.text("status"), self.text("run")), ("Stopped.", "Run"))
        self.assertEqual(self.browser.execute_script("return eulerPage.lastRun.name"), "stitches.txt")
        Select(self.browser.find_element(By.ID, "examples")).select_by_value("triangle.txt")
        self.wait_for_runs()
        self.assertEqual(self.last_run()["output"], native("triangle.txt", example("triangle.txt")))

    def test_a_drawing_tells_its_progress_stops_and_keeps_to_its_time(self):
        # 3,000 edges, which Graphviz in the browser lays out for longer than the page's 20 s.
        path, data = os.path.join(self.directory.name, "hard.txt"), eulerian_graph(3000, 7)
        with open(path, "wb") as graph:
            graph.write(data)
        self.load()
        for limit, ending in [(None, "stop"), (1500, "time")]:
            with self.subTest(ending=ending):
                if limit:
                    self.browser.execute_script("eulerPage.limitDrawing(arguments[0])", limit)
                self.browser.find_element(By.ID, "open").send_keys(path)
                # While the layout goes on, the narration is whole and the bar says which layout, how long.
                deadline = time.monotonic() + 30
                while not (self.browser.execute_script("return eulerPage.lastRun.name") == "hard.txt" and
                           self.text("steps-info").startswith("Drawing, layout 1 (")):
                    self.assertLess(time.monotonic(), deadline, self.text("steps-info"))
                    time.sleep(0.02)
                self.assertRegex(self.text("steps-info"), r"^Drawing, layout 1 \(\w+\): \d+\.\d s of at most %s s\u2026$" %
                                 ("20.0" if limit is None else "1.5").replace(".", "\\."))
                self.assertEqual(self.last_run()["output"], native("hard.txt", data))
                if ending == "stop":
                    self.browser.find_element(By.ID, "stop").click()
                    self.assertRegex(self.text("steps-info"), r"^Stopped: no drawing \(it was at layout 1 \(\w+\)\)\.$")
                else:
                    self.wait_for_runs()
                    self.assertRegex(self.text("refused"), r"^No drawing: laying this graph out took longer than 1\.5 s, "
                                     r"the page's limit \(it was at layout 1 \(\w+\)\)\. ")
                self.assertEqual(self.browser.execute_script("return eulerPage.finished === eulerPage.started"), True)
                self.assertEqual(self.text("run"), "Run")
        # A graph that the time allows is drawn again, by a fresh worker.
        self.browser.execute_script("eulerPage.limitDrawing(0)")
        Select(self.browser.find_element(By.ID, "examples")).select_by_value("koenigsberg.txt")
        self.wait_for_runs()
        self.assertRegex(self.steps_position(), r"^Step 1 of \d+$")
        self.assertEqual(self.errors(), [])

    def test_running_out_of_memory_tells_the_programs_message_and_run_works_again(self):
        data = eulerian_graph(300000, 5)
        self.load()
        # Workers with a cap of 24 MiB, which the reading of this graph passes, and a small graph does not.
        self.browser.execute_script("eulerPage.limitMemory(24 << 20)")
        self.open_file("big.txt", data)
        run = self.last_run()
        self.assertEqual((run["status"], run["messages"]), (3, "eulersolver: out of memory while reading big.txt\n"))
        self.assertTrue(native("big.txt", data).startswith(run["output"]))
        self.assertTrue(self.text("status").endswith(
            ", then it stopped with status 3: eulersolver: out of memory while reading big.txt"), self.text("status"))
        Select(self.browser.find_element(By.ID, "examples")).select_by_value("koenigsberg.txt")
        self.wait_for_runs()
        self.assertEqual(self.last_run()["output"], native("koenigsberg.txt", example("koenigsberg.txt")))
        self.assertRegex(self.steps_position(), r"^Step 1 of \d+$")
        self.assertEqual(self.errors(), [])

    def test_a_file_dropped_on_the_editor_runs(self):
        self.load()
        self.browser.execute_script("""
            const transfer = new DataTransfer();
            transfer.items.add(new File([new Uint8Array([50, 10, 120, 32, 121, 10, 121, 32, 120, 10])], "dropped.txt"));
            document.getElementById("graph").dispatchEvent(new DragEvent("drop", {dataTransfer: transfer,
              bubbles: true, cancelable: true}));""")
        for _ in range(100):
            if self.browser.execute_script("return eulerPage.started") == 2:
                break
            time.sleep(0.02)
        self.wait_for_runs()
        run = self.last_run()
        self.assertEqual((run["name"], run["file"]), ("dropped.txt", b"2\nx y\ny x\n"))
        self.assertEqual(run["output"], native("dropped.txt", b"2\nx y\ny x\n"))

    def test_about_tells_the_versions_and_the_licences(self):
        self.load()
        self.browser.find_element(By.ID, "about-open").click()
        about = self.browser.find_element(By.ID, "about")
        self.assertTrue(about.is_displayed())
        versions = [item.text for item in about.find_elements(By.CSS_SELECTOR, "#versions li")]
        self.assertEqual(len(versions), 2, versions)
        self.assertRegex(" ".join(versions), r"eulersolver and eulerdraw \d+\.\d+\.\d+.*Graphviz \d+\.\d+\.\d+, compiled "
                                             r"to WebAssembly by viz-js \d+\.\d+\.\d+")
        licences = self.browser.execute_script(
            "return [...document.querySelectorAll('#licences pre')].map((pre) => pre.textContent)")
        with open(os.path.join(SOURCE_DIR, "LICENSE"), encoding="utf-8") as project:
            self.assertIn(project.read(), licences)
        self.assertTrue(any(text.startswith("Eclipse Public License - v 1.0") for text in licences))
        self.assertTrue(any("Michael Daines" in text for text in licences))
        about.find_element(By.ID, "about-close").send_keys(Keys.ENTER)
        self.assertFalse(about.is_displayed())

    def test_the_keyboard_runs_and_switches_the_views(self):
        self.load()
        name = self.browser.find_element(By.ID, "name")
        name.send_keys(Keys.END, Keys.BACKSPACE * 4, ".gv", Keys.CONTROL, Keys.ENTER)
        self.wait_for_runs()
        self.assertEqual(self.last_run()["name"], "stitches.gv")
        self.assertEqual(self.last_run()["output"], native("stitches.gv", example("stitches.txt")))
        # Tab from the editor reaches Run, whose Enter runs; the views are tabs that the arrows switch.
        self.browser.find_element(By.ID, "graph").send_keys(Keys.TAB)
        self.assertEqual(self.browser.switch_to.active_element.get_attribute("id"), "run")
        self.browser.switch_to.active_element.send_keys(Keys.ENTER)
        self.wait_for_runs()
        self.assertEqual(self.browser.execute_script("return eulerPage.started"), 3)
        tab = self.browser.find_element(By.ID, "tab-steps")
        tab.send_keys(Keys.ARROW_RIGHT)
        focused = self.browser.switch_to.active_element
        self.assertEqual((focused.get_attribute("id"), focused.get_attribute("aria-selected")), ("tab-narration", "true"))
        self.assertTrue(self.browser.find_element(By.ID, "narration-panel").is_displayed())
        self.assertFalse(self.browser.find_element(By.ID, "steps-panel").is_displayed())
        self.assertEqual(focused.value_of_css_property("outline-style"), "solid")

    def test_printed_the_page_is_the_frames_step_on_one_page(self):
        self.load()
        self.browser.switch_to.frame(self.browser.find_element(By.ID, "steps"))
        self.browser.execute_script("location.hash = '#step=20'")
        self.browser.switch_to.default_content()
        self.assertEqual(self.steps_position(), "Step 20 of 31")
        pdf = self.browser.execute_cdp_cmd("Page.printToPDF", {"paperWidth": 8.27, "paperHeight": 11.69})
        path = os.path.join(self.directory.name, "printed.pdf")
        with open(path, "wb") as out:
            out.write(base64.b64decode(pdf["data"]))
        if shutil.which("pdftotext"):
            pages = subprocess.run(["pdftotext", path, "-"], capture_output=True, text=True,
                                   check=True).stdout.rstrip("\f\n").split("\f")
            self.assertEqual(len(pages), 1, pages)
            self.assertIn("Stitch: walk 2 from c takes the place of Vertex#1 in the solution", pages[0])
            for control in ["Run", "Link to this graph", "Download", "File name", "Next", "Practise"]:
                self.assertNotIn(control, pages[0])
        self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        try:
            shown = self.browser.execute_script("""return ["editor", "tabs", "run", "steps"].filter((id) =>
              document.getElementById(id).getBoundingClientRect().height > 0);""")
            self.assertEqual(shown, ["steps"])
        finally:
            self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})

    def test_the_page_works_from_a_static_host(self):
        # A web server on the loopback address, which serves the page's own directory and nothing else.
        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *arguments):
                pass
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                 functools.partial(Quiet, directory=os.path.dirname(PAGE)))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        try:
            url = "http://127.0.0.1:%d/%s" % (server.server_address[1], os.path.basename(PAGE))
            self.browser.get("about:blank")
            self.browser.get_log("performance")
            self.browser.get(url)
            self.wait_for_runs()
            self.assertEqual(self.last_run()["output"], native("stitches.txt", example("stitches.txt")))
            self.assertRegex(self.steps_position(), r"^Step 1 of \d+$")
            urls = [entry["message"].split('"url":"', 1)[1].split('"', 1)[0] for entry in
                    self.browser.get_log("performance") if '"Network.requestWillBeSent"' in entry["message"]]
            origin = url.rsplit("/", 1)[0]
            self.assertEqual([entry for entry in urls if entry != url and not entry.startswith("blob:" + origin)], [])
            self.assertEqual(self.errors(), [])
        finally:
            server.shutdown()
            server.server_close()

    def test_the_narration_needs_only_the_part_of_the_page_before_graphviz(self):
        # The page cut before viz-js, as a slow network has it for a while: it narrates.
        with open(PAGE, encoding="utf-8") as whole:
            text = whole.read()
        cut = os.path.join(self.directory.name, "cut.html")
        with open(cut, "w", encoding="utf-8") as page:
            page.write(text[:text.index('<script type="text/plain" id="viz-source">')])
        self.browser.get("about:blank")
        self.browser.get("file://" + cut)
        deadline = time.monotonic() + 30
        while not self.browser.execute_script("return window.eulerPage && eulerPage.lastRun !== null"):
            self.assertLess(time.monotonic(), deadline, self.text("status"))
            time.sleep(0.02)
        self.assertEqual(self.last_run()["output"], native("stitches.txt", example("stitches.txt")))
        self.assertEqual(self.text("steps-info"), "Drawing\u2026")
        self.assertEqual(self.errors(), [])

    def test_the_page_is_one_file_of_at_most_1_2_mb(self):
        self.assertLessEqual(os.path.getsize(PAGE), 1200000)

    def test_layouts_on_a_desktop_and_a_phone(self):
        os.makedirs(SCREENSHOT_DIR, exist_ok=True)
        try:
            for width, height in [(1366, 768), (390, 844)]:
                with self.subTest(width=width):
                    self.viewport(width, height)
                    self.load()
                    layout = self.browser.execute_script("""
                        const visible = (element) => element.offsetParent !== null || element.tagName === "BODY";
                        const small = [...document.querySelectorAll("main *, header *")].filter((element) =>
                          visible(element) && [...element.childNodes].some((child) => child.nodeType === 3 &&
                            child.textContent.trim() !== "") && parseFloat(getComputedStyle(element).fontSize) < 14)
                          .map((element) => element.id || element.tagName);
                        const seen = (id) => { const r = document.getElementById(id).getBoundingClientRect();
                          return r.top >= 0 && r.bottom <= innerHeight && r.left >= 0 && r.right <= innerWidth; };
                        return {small, graph: seen("graph"), run: seen("run"),
                          wide: document.documentElement.scrollWidth <= innerWidth};""")
                    self.assertEqual(layout, {"small": [], "graph": True, "run": True, "wide": True})
                    path = os.path.join(SCREENSHOT_DIR, "eulersolver-%dx%d.png" % (width, height))
                    self.assertTrue(self.browser.save_screenshot(path))
                    with Image.open(path) as shot:
                        self.assertEqual(shot.size, (width, height))
                        self.assertGreater(ImageStat.Stat(shot.convert("L")).stddev[0], 20, path)
        finally:
            self.viewport(1366, 768)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
