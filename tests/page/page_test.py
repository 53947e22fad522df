#!/usr/bin/python3
"""eulerdraw -T html in headless Chromium: what the page shows at a step, read from the DOM that the
browser built after the page's script ran; stepping with the keyboard; no request beyond the page's
own file and no script error; screenshots that are neither blank nor cut off.

Usage: page_test.py EULERDRAW SOURCE_DIR SCREENSHOT_DIR [CHROMIUM CHROMEDRIVER]
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

from PIL import Image, ImageStat
from selenium import webdriver
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import headlesschromium  # noqa: E402

EULERDRAW, SOURCE_DIR, SCREENSHOT_DIR = (os.path.abspath(argument) for argument in sys.argv[1:4])
CHROMIUM, CHROMEDRIVER = sys.argv[4:6] if len(sys.argv) > 5 else ("/usr/bin/chromium", "/usr/bin/chromedriver")
EXAMPLES = os.path.join(SOURCE_DIR, "examples")
STARS = "*" * 48

# What the page shows of the drawing and beside it, as one dictionary. An edge is named by its
# ends' names, in order, from the node texts of the SVG.
READ_STATE = """
const nameOf = (id) => document.querySelector("#n" + id.slice(1) + " text").textContent;
const edges = [...document.querySelectorAll("g.edge")].map((edge) => {
  const ends = edge.querySelector("title").textContent.split("--").map(nameOf).sort();
  const label = edge.querySelector("text");
  return { name: ends.join("-"), classes: [...edge.classList], label: label ? label.textContent : "" };
});
const withClass = (c) => edges.filter((e) => e.classes.includes(c)).map((e) => e.name).sort();
const labels = {};
edges.filter((e) => e.label !== "").forEach((e) => { labels[e.name] = e.label; });
const solution = document.querySelectorAll("#solution li");
return {
  caption: document.getElementById("caption").textContent,
  narration: document.getElementById("narration").textContent,
  silent: !document.getElementById("silent").hidden,
  solution: [...solution].map((li) => li.textContent),
  solutionMarked: [...solution].flatMap((li, k) => (li.matches(".mark, .new") ? [k] : [])),
  nodes: [...document.querySelectorAll("g.node.mark text")].map((t) => t.textContent).sort(),
  marked: [...new Set(["read", "current", "stitched", "repaired"].flatMap(withClass))].sort(),
  taken: withClass("taken"),
  labels,
  position: document.getElementById("position").textContent,
  hash: location.hash,
};
"""


def contrast_against_white(rgb):
    """The contrast ratio of an sRGB colour against white, as WCAG reckons it."""
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    luminance = 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2])
    return 1.05 / (luminance + 0.05)


def lines(*texts):
    return "".join(text + "\n" for text in texts)


# examples/stitches.txt at a step: the first, inside the first walk, an examination, a stitch, the
# last. Steps 1 to 9 read the lines, 10 and 11 verify, 12 to 15 make the first walk.
STITCHES = [
    dict(step=1, caption="The file lists the neighbours of a: 2 edges", nodes=["a"], marked=["a-b", "a-c"],
         taken=[], labels={}, solution=[], solutionMarked=[], silent=False,
         narration=lines("", "Reading the adjacency information of 9 vertices", "", "Edges incident on vertex a",
                         "(a,b)", "(a,c)")),
    dict(step=14, caption="Walk 1, edge 2: c \u2013 b", nodes=["b"], marked=["b-c"], taken=["a-c", "b-c"],
         labels={"a-c": "1", "b-c": "2"}, solution=[], solutionMarked=[], silent=True, narration=""),
    dict(step=16, caption="Vertex#1=c of the solution has unused edges: walk 2 from c begins there", nodes=["c"],
         marked=[], taken=["a-b", "a-c", "b-c"], labels={"a-c": "1", "b-c": "2", "a-b": "3"},
         solution=["a", "c", "b", "a"], solutionMarked=[1], silent=False,
         narration=lines("", "", STARS, "", "The current circuit solution is the following", "  Vertex#0=a",
                         "  Vertex#1=c", "  Vertex#2=b", "  Vertex#3=a", STARS,
                         "9 edges still left unused in the current circuit solution.",
                         "Let's examine the vertices in the current circuit solution one by one.",
                         "Hmm! Vertex#1=c still has unused edges incident on it!", STARS, "",
                         "Let's try to find an exhaustive circuit starting at c",
                         "using the remaining unused edges.", "")),
    dict(step=20, caption="Stitch: walk 2 from c takes the place of Vertex#1 in the solution", nodes=["c"],
         marked=["c-d", "c-e", "d-e"], taken=["a-b", "a-c", "b-c", "c-d", "c-e", "d-e"],
         labels={"a-c": "1", "c-e": "2", "d-e": "3", "c-d": "4", "b-c": "5", "a-b": "6"},
         solution=["a", "c", "e", "d", "c", "b", "a"], solutionMarked=[1, 2, 3, 4], silent=False,
         narration=lines(STARS, "*Let's stitch the new curcit into the current circuit solution", STARS)),
    dict(step=31, caption="Euler circuit of stitches.txt: 12 edges from a (double border), numbered in circuit order",
         nodes=[], marked=[],
         taken=["a-b", "a-c", "b-c", "b-f", "b-g", "c-d", "c-e", "d-e", "d-h", "d-i", "f-g", "h-i"],
         labels={"a-c": "1", "c-e": "2", "d-e": "3", "d-i": "4", "h-i": "5", "d-h": "6", "c-d": "7", "b-c": "8",
                 "b-g": "9", "f-g": "10", "b-f": "11", "a-b": "12"},
         solution=["a", "c", "e", "d", "i", "h", "d", "c", "b", "g", "f", "b", "a"], solutionMarked=[], silent=False,
         narration=lines("All edges have been used exactly once in the current circuit. ",
                         "It is an Euler circuit for this graph!", STARS, "", "*" * 55,
                         "One Euler circuit found in the graph from the file stitches.txt", "*" * 55, "",
                         "a", "c", "e", "d", "i", "h", "d", "c", "b", "g", "f", "b", "a", "", "")),
]


# The walk being made, at its third edge, on stitches.txt (the first walk, then the walk from c,
# whose numbers alone stand, the solution's edges unnumbered) and on K5, whose one walk takes all ten edges: the
# numbers, the edges whose arrowheads show, the vertex the walk is at, the walk's vertices so far.
WALKING = [
    dict(page="stitches", step=15, labels={"a-c": "1", "b-c": "2", "a-b": "3"}, arrows=["a-b", "a-c", "b-c"],
         here=["a"], walking="Walk 1 so far, 3 edges: a \u2192 c \u2192 b \u2192 a (closed)"),
    dict(page="stitches", step=19, labels={"c-e": "1", "d-e": "2", "c-d": "3"},
         arrows=["a-b", "a-c", "b-c", "c-d", "c-e", "d-e"], here=["c"],
         walking="Walk 2 so far, 3 edges: c \u2192 e \u2192 d \u2192 c (closed)"),
    dict(page="k5", step=11, labels={"A-E": "1", "D-E": "2", "C-D": "3"}, arrows=["A-E", "C-D", "D-E"], here=["C"],
         walking="Walk 1 so far, 3 edges: A \u2192 E \u2192 D \u2192 C"),
]

# Which step of the method each kind of step belongs to, counted from 0, on stitches.txt: a line
# read, the verification, the lists, the first walk's start and an edge of it, an examination, an
# edge of a later walk, a stitch, the outcome.
METHOD_PARTS = [(1, 0), (10, 0), (11, 0), (12, 1), (14, 1), (16, 2), (17, 3), (20, 4), (31, 5)]

READ_EXTRAS = """
const nameOf = (id) => document.querySelector("#n" + id.slice(1) + " text").textContent;
const edgeName = (edge) => edge.querySelector("title").textContent.split("--").map(nameOf).sort().join("-");
const arrows = [...document.querySelectorAll("g.edge")].filter((edge) => {
  const arrow = edge.querySelector('polygon:not([fill="white"])');
  return arrow && getComputedStyle(arrow).visibility === "visible";
}).map(edgeName).sort();
const counts = {};
document.querySelectorAll("#counts text").forEach((count, k) => {
  if (getComputedStyle(count).visibility === "visible") {
    counts[document.querySelector("#n" + k + " text").textContent] = count.textContent +
      (count.classList.contains("spent") ? " spent" : "");
  }
});
const walking = document.getElementById("walking");
return {
  arrows, counts,
  here: [...document.querySelectorAll("g.node.here text")].map((t) => t.textContent),
  walking: walking.hidden ? null : walking.textContent,
  parts: [...document.querySelectorAll("#parts li")].flatMap((li, k) => (li.hasAttribute("aria-current") ? [k] : [])),
  verdict: document.getElementById("verdict").hidden ? null : document.getElementById("verdict").textContent,
  tally: document.getElementById("tally").textContent,
  choices: [...document.querySelectorAll("#choices button")].map((b) => b.textContent),
  zoom: document.querySelector("#drawing svg").dataset.zoom || "1.000",
};
"""

# Each edge's line pattern and the colour of its number as shown, and each listed walk's line.
READ_LINES = """
const nameOf = (id) => document.querySelector("#n" + id.slice(1) + " text").textContent;
const lines = {};
document.querySelectorAll("g.edge").forEach((edge) => {
  const ends = edge.querySelector("title").textContent.split("--").map(nameOf).sort().join("-");
  const text = edge.querySelector("text");
  lines[ends] = [getComputedStyle(edge.querySelector('path:not([stroke="transparent"])')).strokeDasharray,
                 text && text.textContent !== "" ? getComputedStyle(text).fill : null];
});
const walks = [...document.querySelectorAll("#walks li")].map((li) => getComputedStyle(li, "::before").borderBottomStyle);
return { lines, walks };
"""

# The width of each edge's line as shown, and of each listed walk's line.
READ_WIDTHS = """
const nameOf = (id) => document.querySelector("#n" + id.slice(1) + " text").textContent;
const lines = {};
document.querySelectorAll("g.edge").forEach((edge) => {
  const ends = edge.querySelector("title").textContent.split("--").map(nameOf).sort().join("-");
  lines[ends] = getComputedStyle(edge.querySelector('path:not([stroke="transparent"])')).strokeWidth;
});
const walks = [...document.querySelectorAll("#walks li")].map((li) => getComputedStyle(li, "::before").borderBottomWidth);
return { lines, walks };
"""

# A search that ends in each way: an empty graph, a first walk of no edge, a later walk that does
# not close, a graph that is not connected.
OUTCOMES = ["empty", "first_vertex_alone", "later_walk_fails", "two_triangles"]


def graph_of(case):
    """The graph file of a case of tests/data: its own, tests/data/CASE/CASE.txt, or the example's."""
    own = os.path.join(SOURCE_DIR, "tests", "data", case, case + ".txt")
    return own if os.path.exists(own) else os.path.join(EXAMPLES, case + ".txt")


def make_page(directory, graph):
    """The page of `graph`, made from within its own directory so that its title is its file name."""
    page = os.path.join(directory, os.path.splitext(os.path.basename(graph))[0] + ".html")
    subprocess.run([EULERDRAW, "-T", "html", os.path.basename(graph), "-o", page], cwd=os.path.dirname(graph),
                   check=True)
    return page


class PageInChromium(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.directory = tempfile.TemporaryDirectory()
        cls.pages = {name: make_page(cls.directory.name, path) for name, path in [
            ("stitches", os.path.join(EXAMPLES, "stitches.txt")),
            ("koenigsberg", os.path.join(EXAMPLES, "koenigsberg.txt")),
            ("hostile", graph_of("hostile_page")),
            ("house", graph_of("house")),
            ("k5", graph_of("k5")),
            ("ten_walks", os.path.join(SOURCE_DIR, "tests", "data", "classroom", "ten_walks.txt"))] + [(outcome, graph_of(outcome)) for outcome in OUTCOMES]}
        # A ring of 700 vertices: its lists step narrates 2,102 lines, its solution has 701 vertices.
        ring = os.path.join(cls.directory.name, "ring.txt")
        with open(ring, "w") as out:
            out.write("700\n" + "".join("r%d : r%d r%d\n" % (k, (k - 1) % 700, (k + 1) % 700) for k in range(700)))
        cls.pages["ring"] = make_page(cls.directory.name, ring)
        # a lists d three times: the first step from a takes the last d and removes the first.
        twice = os.path.join(cls.directory.name, "twice.txt")
        with open(twice, "w") as out:
            out.write("3\na : d d b d\nb : a d\nd : a b a a\n")
        cls.pages["twice"] = make_page(cls.directory.name, twice)
        cls.browser = headlesschromium.start(CHROMIUM, CHROMEDRIVER, 1280, 800)
        cls.viewport(1280, 800)

    @classmethod
    def viewport(cls, width, height):
        headlesschromium.set_viewport(cls.browser, width, height)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.directory.cleanup()

    def open(self, page, step=None):
        """Opens the page afresh, at #step=N when a step is given, and drops the logs so far."""
        self.browser.get("about:blank")
        self.browser.get_log("browser")
        self.browser.get_log("performance")
        url = "file://" + self.pages[page] + ("" if step is None else "#step=%d" % step)
        self.browser.get(url)
        return url

    def state(self):
        return self.browser.execute_script(READ_STATE)

    def address(self):
        """The fragment once the stepping has rested, as the page updates it then."""
        return self.browser.execute_async_script("setTimeout(() => arguments[0](location.hash), 300)")

    def test_each_step_of_the_table_shows_its_edges_narration_and_solution(self):
        for row in STITCHES:
            with self.subTest(step=row["step"]):
                self.open("stitches", row["step"])
                state = self.state()
                for key, expected in row.items():
                    if key != "step":
                        self.assertEqual(state[key], expected, key)
                self.assertEqual(state["position"], "Step %d of 31" % row["step"])
                self.assertEqual(state["hash"], "#step=%d" % row["step"])

    def extras(self):
        return self.browser.execute_script(READ_EXTRAS)

    def test_a_walk_being_made_shows_its_numbers_arrows_vertex_and_vertices(self):
        for row in WALKING:
            with self.subTest(page=row["page"], step=row["step"]):
                self.open(row["page"], row["step"])
                state, extras = self.state(), self.extras()
                self.assertEqual(state["labels"], row["labels"])
                self.assertEqual(extras["arrows"], row["arrows"])
                self.assertEqual(extras["here"], row["here"])
                self.assertEqual(extras["walking"], row["walking"])
        # Once stitched, the walk's numbers are its places in the solution, and it is no longer listed apart.
        self.open("stitches", 20)
        self.assertEqual(self.extras()["walking"], None)

    def test_each_vertex_shows_its_unused_edges(self):
        # Not while the file is read; from the lists on, each step's count, 0 greyed.
        self.open("stitches", 3)
        self.assertEqual(self.extras()["counts"], {})
        for page, step, counts in [
                ("stitches", 11, dict(a="2", b="4", c="4", d="4", e="2", f="2", g="2", h="2", i="2")),
                ("stitches", 14, dict(a="1", b="3", c="2", d="4", e="2", f="2", g="2", h="2", i="2")),
                ("stitches", 20, dict(a="0 spent", b="2", c="0 spent", d="2", e="0 spent", f="2", g="2", h="2",
                                      i="2")),
                ("k5", 11, dict(A="3", B="4", C="3", D="2", E="2")),
                ("k5", 19, dict(A="0 spent", B="0 spent", C="0 spent", D="0 spent", E="0 spent"))]:
            with self.subTest(page=page, step=step):
                self.open(page, step)
                self.assertEqual(self.extras()["counts"], counts)

    def test_the_method_highlights_the_part_of_each_kind_of_step(self):
        for step, part in METHOD_PARTS:
            with self.subTest(step=step):
                self.open("stitches", step)
                self.assertEqual(self.extras()["parts"], [part])

    def test_the_last_step_ends_with_eulersolvers_report(self):
        self.open("k5", 19)
        self.assertTrue(self.state()["narration"].endswith(lines(
            "", "*" * 55, "One Euler circuit found in the graph from the file k5.txt", "*" * 55, "",
            "A", "E", "D", "C", "E", "B", "D", "A", "C", "B", "A", "", "")))
        self.open("koenigsberg", 12)
        self.assertTrue(self.state()["narration"].endswith(
            "\nNo Euler circuit found in the graph from the file koenigsberg.txt\n"))

    def choose(self, text):
        """Picks the choice of the question shown whose text, after its number, is `text`."""
        for button in self.browser.find_elements(By.CSS_SELECTOR, "#choices button"):
            if button.text.split(". ", 1)[1] == text:
                return button
        self.fail("no choice " + text)

    def test_a_prediction_is_told_right_or_wrong_with_its_reason_and_counted(self):
        # K5 at D after two edges: D's list is A B C, and the walk leaves by C, the last.
        self.open("k5", 10)
        body = self.browser.find_element(By.TAG_NAME, "body")
        predict = self.browser.find_element(By.ID, "predict")
        predict.send_keys(Keys.ENTER)
        self.assertEqual(predict.get_attribute("aria-pressed"), "true")
        self.assertEqual(sorted(choice[3:] for choice in self.extras()["choices"]), ["D \u2013 A", "D \u2013 B", "D \u2013 C"])
        self.assertEqual(self.extras()["tally"], "Right: edges 0 of 0, starts 0 of 0, stitches 0 of 0")
        body.send_keys(self.choose("D \u2013 C").text[0])
        extras = self.extras()
        self.assertEqual(extras["verdict"], "Right: the walk leaves D by the last unused name in D's list: C "
                                            "(the list now: A, B, C).")
        # The verdict stays until the student goes on.
        self.assertEqual((extras["tally"][:20], self.state()["position"]), ("Right: edges 1 of 1,", "Step 10 of 19"))
        self.browser.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertEqual((self.extras()["verdict"], self.state()["position"]), (None, "Step 11 of 19"))
        # At C the list is A B E: a click on the edge to A in the drawing is wrong.
        self.assertEqual(sorted(choice[3:] for choice in self.extras()["choices"]), ["C \u2013 A", "C \u2013 B", "C \u2013 E"])
        edge = self.browser.execute_script("""
            const nameOf = (id) => document.querySelector("#n" + id.slice(1) + " text").textContent;
            return [...document.querySelectorAll("g.edge")].find((edge) =>
              edge.querySelector("title").textContent.split("--").map(nameOf).sort().join("-") === "A-C");""")
        webdriver.ActionChains(self.browser).move_to_element(edge.find_element(By.CSS_SELECTOR, ".hit")).click().perform()
        extras = self.extras()
        self.assertEqual(extras["verdict"], "Not C \u2013 A: the walk leaves C by the last unused name in C's list: E "
                                            "(the list now: A, B, E).")
        self.assertEqual((extras["tally"][:20], self.state()["position"]), ("Right: edges 1 of 2,", "Step 11 of 19"))
        # On stitches.txt, walk 2 at c picks from c's unused edges by Tab and Enter.
        self.open("stitches", 16)
        self.browser.find_element(By.ID, "predict").send_keys(Keys.ENTER)
        choices = self.extras()["choices"]
        self.assertEqual(sorted(choice[3:] for choice in choices), ["c \u2013 d", "c \u2013 e"])
        tabs = [Keys.TAB] * (1 + [choice[3:] for choice in choices].index("c \u2013 e"))
        self.browser.switch_to.active_element.send_keys(*tabs, Keys.ENTER)
        self.assertEqual(self.extras()["tally"][:20], "Right: edges 1 of 1,")
        self.browser.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertEqual(self.state()["caption"], "Walk 2, edge 1: c \u2013 e")

    def test_a_prediction_tells_the_list_that_the_solver_left(self):
        # The walk a d a: a's list d d b d lost its first d, then another; b d is left, and d is last.
        self.open("twice", 8)
        self.browser.find_element(By.ID, "predict").send_keys(Keys.ENTER)
        self.assertEqual(self.state()["caption"], "Walk 1, edge 2: d \u2013 a")
        self.assertEqual(sorted(choice[3:] for choice in self.extras()["choices"]), ["a \u2013 b", "a \u2013 d"])
        self.choose("a \u2013 d").click()
        self.assertEqual(self.extras()["verdict"], "Right: the walk leaves a by the last unused name in a's list: d "
                                                   "(the list now: b, d).")

    def test_zoom_by_keys_and_buttons(self):
        self.open("k5", 11)
        body = self.browser.find_element(By.TAG_NAME, "body")
        steps = [(lambda: body.send_keys("+"), "2.000"), (lambda: self.browser.find_element(By.ID, "zoomin").click(),
                 "4.000"), (lambda: body.send_keys("-"), "2.000"),
                 (lambda: self.browser.find_element(By.ID, "zoomreset").click(), "1.000"),
                 (lambda: self.browser.find_element(By.ID, "zoomin").click(), "2.000"),
                 (lambda: self.browser.find_element(By.ID, "zoomout").click(), "1.000"),
                 (lambda: body.send_keys("+", "+", "0"), "1.000")]
        for action, zoom in steps:
            action()
            self.assertEqual(self.extras()["zoom"], zoom)
        # Zoomed in, the view follows the walk to a vertex out of sight.
        body.send_keys("+", "+")
        for _ in range(8):
            body.send_keys(Keys.ARROW_RIGHT)
            inside = self.browser.execute_script("""
                const node = document.querySelector("g.node.here ellipse").getBoundingClientRect();
                const view = document.querySelector("#drawing svg").getBoundingClientRect();
                return node.left >= view.left && node.right <= view.right && node.top >= view.top &&
                  node.bottom <= view.bottom;""")
            self.assertTrue(inside, self.state()["position"])
            if self.state()["position"] == "Step 18 of 19":
                break

    def test_a_phone_shows_the_drawing_and_the_solution_together_in_type_of_14_px_or_more(self):
        self.viewport(390, 844)
        try:
            for page, step in [("stitches", 20), ("k5", 11)]:
                with self.subTest(page=page, step=step):
                    self.open(page, step)
                    layout = self.browser.execute_script("""
                        const inside = (element) => { const r = element.getBoundingClientRect();
                          return r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth &&
                            r.height > 0; };
                        const small = [...document.querySelectorAll("#panel *, #key")].filter((element) =>
                          element.offsetParent !== null && [...element.childNodes].some((child) =>
                            child.nodeType === 3 && child.textContent.trim() !== "") &&
                          parseFloat(getComputedStyle(element).fontSize) < 14).map((element) => element.id ||
                          element.tagName);
                        return {drawing: inside(document.querySelector("#drawing svg")),
                          solution: inside(document.getElementById("solution")), small};""")
                    self.assertEqual(layout, {"drawing": True, "solution": True, "small": []})
        finally:
            self.viewport(1280, 800)

    def test_a_long_narration_and_a_long_solution_are_shown_in_part_then_whole(self):
        self.open("ring", 702)
        whole = self.browser.execute_script(
            "const data = JSON.parse(document.getElementById('search').textContent);"
            "const step = data.steps[701]; return data.narration.slice(step.lines[0], step.lines[1]).join('\\n') + '\\n';")
        shown = self.state()["narration"]
        self.assertTrue(whole.startswith(shown) and shown.endswith("\n") and 0 < len(shown) <= 10000, len(shown))
        button = self.browser.find_element(By.ID, "whole")
        self.assertEqual(button.text, "Show the whole narration of this step: 2102 lines")
        button.click()
        self.assertEqual(self.state()["narration"], whole)
        self.assertFalse(button.is_displayed())
        # The next step is shown in part again; its solution of 701 vertices, by its first 400.
        self.browser.find_element(By.TAG_NAME, "body").send_keys(Keys.ARROW_RIGHT)
        self.assertEqual(self.state()["position"], "Step 703 of 1404")
        self.open("ring", 1404)
        solution = self.state()["solution"]
        self.assertEqual((len(solution), solution[:2], solution[399:]), (401, ["r0", "r1"], ["r399", "\u2026 301 vertices after"]))

    def test_the_keyboard_steps_and_the_fragment_follows(self):
        self.open("stitches", 16)
        body = self.browser.find_element(By.TAG_NAME, "body")
        for key, step in [(Keys.ARROW_RIGHT, 17), (Keys.ARROW_RIGHT, 18), (Keys.ARROW_LEFT, 17), (Keys.END, 31),
                          (Keys.ARROW_RIGHT, 31), (Keys.HOME, 1), (Keys.ARROW_LEFT, 1)]:
            body.send_keys(key)
            self.assertEqual((self.address(), self.state()["position"]), ("#step=%d" % step, "Step %d of 31" % step))
        self.assertEqual(self.state()["caption"], STITCHES[0]["caption"])
        # A fragment typed in later moves there too.
        self.browser.execute_script("location.hash = '#step=20'")
        self.assertEqual(self.state()["caption"], STITCHES[3]["caption"])

    def test_controls_have_names_and_a_visible_focus(self):
        self.open("stitches")
        names = [control.accessible_name for control in
                 self.browser.find_elements(By.CSS_SELECTOR, "#controls button, #controls select, #controls input")]
        self.assertEqual(names, ["First", "\u25c0 Back", "Play", "Next \u25b6", "Last", "Speed", "Step"])
        self.browser.find_element(By.TAG_NAME, "body").send_keys(Keys.TAB)
        focused = self.browser.switch_to.active_element
        self.assertEqual(focused.get_attribute("id"), "first")
        self.assertEqual(focused.value_of_css_property("outline-style"), "solid")
        # The ring stands out from white by 3:1 at least; the palette's orange has 2.3:1.
        ring = [int(part) for part in re.findall(r"\d+", focused.value_of_css_property("outline-color"))[:3]]
        self.assertGreaterEqual(contrast_against_white(ring), 3)
        self.assertEqual(focused.get_attribute("aria-disabled"), "true")
        # The focus stays on a button that the step makes useless.
        self.browser.find_element(By.ID, "last").send_keys(Keys.ENTER)
        self.assertEqual(self.browser.switch_to.active_element.get_attribute("id"), "last")
        self.browser.find_element(By.ID, "first").click()
        self.browser.find_element(By.ID, "next").click()
        self.browser.find_element(By.ID, "next").click()
        self.assertEqual(self.address(), "#step=3")
        # A control's name holds the text it shows, and the narration's box scrolls from the keyboard.
        self.assertEqual(self.browser.find_element(By.ID, "zoomreset").accessible_name, "0: the whole drawing")
        self.open("stitches", 2)
        narration = self.browser.find_element(By.ID, "narration")
        self.assertEqual(narration.get_attribute("tabindex"), "0")
        self.assertEqual(narration.accessible_name, "The narration of this step")

    def test_a_screen_reader_is_told_each_step_and_the_drawing_is_described_by_it(self):
        self.open("stitches", 17)
        self.browser.find_element(By.ID, "next").click()
        announce = self.browser.find_element(By.ID, "announce")
        self.assertEqual(announce.get_attribute("aria-live"), "polite")
        self.assertEqual(announce.text if announce.is_displayed() else announce.get_attribute("textContent"),
                         "Step 18 of 31. Walk 2, edge 2: e \u2013 d. Walk 2 so far, 2 edges: c \u2192 e \u2192 d.")
        drawing = self.browser.find_element(By.CSS_SELECTOR, "#drawing svg")
        self.assertEqual(drawing.get_attribute("aria-describedby"), "announce")
        # Said once: the step's number is not a live region of its own too.
        self.assertIsNone(self.browser.find_element(By.ID, "position").get_attribute("aria-live"))

    def test_play_steps_on_by_itself_and_pauses(self):
        self.open("koenigsberg", 5)
        self.browser.find_element(By.CSS_SELECTOR, "#speed option[value='40']").click()
        play = self.browser.find_element(By.ID, "play")
        play.click()
        # Played to the end, the page pauses there by itself.
        self.browser.implicitly_wait(0)
        for _ in range(100):
            if self.state()["hash"] == "#step=12":
                break
            self.browser.execute_script("return new Promise((done) => setTimeout(done, 50))")
        self.assertEqual(self.state()["position"], "Step 12 of 12")
        self.assertEqual((play.text, play.get_attribute("aria-pressed")), ("Play", "false"))

    def test_no_request_beyond_the_file_and_no_script_error(self):
        for page in ["stitches", "koenigsberg", "hostile", "k5"] + OUTCOMES:
            with self.subTest(page=page):
                url = self.open(page, 3)
                body = self.browser.find_element(By.TAG_NAME, "body")
                body.send_keys(Keys.HOME)
                steps = int(self.state()["position"].split()[-1])
                # Every step, forward and back.
                for key in [Keys.ARROW_RIGHT] * steps + [Keys.ARROW_LEFT] * steps:
                    body.send_keys(key)
                requests = [entry for entry in self.browser.get_log("performance")
                            if '"Network.requestWillBeSent"' in entry["message"]]
                self.assertEqual(len(requests), 1, [entry["message"][:300] for entry in requests])
                self.assertIn('"url":"%s"' % url.split("#")[0], requests[0]["message"])
                self.assertEqual([entry for entry in self.browser.get_log("browser")], [])

    def test_walks_are_told_apart_by_their_lines_as_in_the_picture(self):
        # stitches.txt's walks, solid, dashed, dotted and solid again, by the edges they take.
        walks = [["a-b", "a-c", "b-c"], ["c-d", "c-e", "d-e"], ["d-h", "d-i", "h-i"], ["b-f", "b-g", "f-g"]]
        shown = {"none": "solid", "5px, 2px": "dashed", "1px, 5px": "dotted"}
        # Step 20 has stitched walk 2 in: the edges of walks 3 and 4 are not yet walked, and plain.
        for step, walked, listed in [(20, 2, ["solid", "dashed"]), (31, 4, ["solid", "dashed", "dotted", "solid"])]:
            with self.subTest(step=step):
                self.open("stitches", step)
                read = self.browser.execute_script(READ_LINES)
                self.assertEqual(read["walks"], listed)
                for walk, edges in enumerate(walks):
                    for edge in edges:
                        dashes, fill = read["lines"][edge]
                        self.assertEqual(shown[dashes], listed[walk] if walk < walked else "solid", edge)
                        if fill is not None:
                            rgb = [int(c) for c in re.findall(r"[0-9]+", fill)[:3]]
                            self.assertGreaterEqual(contrast_against_white(rgb), 4.5, edge)

    def test_the_tenth_walk_is_thin_where_the_first_is_not(self):
        # ten_walks.txt's first walk and its tenth take the same colour and pattern; the tenth is
        # drawn half as wide in the drawing at the last step, and thin in the list of walks, where
        # Chromium draws a border of 1.5 pixels 1 pixel wide.
        self.open("ten_walks", 1000)
        read = self.browser.execute_script(READ_WIDTHS)
        widths = [float(width[:-2]) for width in read["walks"]]
        self.assertEqual(widths[:9], [3] * 9)
        self.assertTrue(1 <= widths[9] <= 1.5, widths)
        for edges, width in [(["c0-m0", "c1-m0", "c0-c1"], "3px"), (["c10-c9", "c9-m9", "c10-m9"], "1.5px")]:
            for edge in edges:
                self.assertEqual(read["lines"][edge], width, edge)

    def test_the_outcome_of_a_graph_with_an_euler_trail_says_so(self):
        # The house with an X: two vertices of odd degree, and a first walk that takes every edge.
        self.open("house", 1)
        self.browser.find_element(By.TAG_NAME, "body").send_keys(Keys.END)
        state = self.state()
        self.assertEqual(state["caption"], "No Euler circuit in house.txt: 1 and 2 have odd degree. "
                                           "Walk 1 is an Euler trail from 1 to 2, its edges numbered in order")
        self.assertEqual(state["nodes"], ["2"])
        # The walk's edges are numbered in its order, 1 to 8, from 1 by 3, 5, 4 and 2.
        self.assertEqual(state["labels"], {"1-3": "1", "3-5": "2", "4-5": "3", "2-4": "4", "2-3": "5", "3-4": "6",
                                           "1-4": "7", "1-2": "8"})
        self.assertEqual(len(state["taken"]), 8)

    def test_hostile_names_are_text(self):
        # Quoted names keep their markup whole: a script element, a comment, an element with a handler.
        # The line separators in them are shown as escapes, as the control byte is.
        script = '"</script><script>alert(1)</script>"'
        comment = '"<!--x\\u2028y"'
        element = '"<img\\u2028src=x\\x01onerror=alert(2)>"'
        self.open("hostile", 1)
        self.assertEqual(self.browser.execute_script("return document.querySelectorAll('img, script').length"), 2)
        self.assertEqual(self.state()["caption"], "The file lists the neighbours of %s: 2 edges" % script)
        names = self.browser.execute_script(
            "return [...document.querySelectorAll('g.node text')].map((text) => text.textContent)")
        self.assertEqual(names, [script, comment, element])
        self.browser.find_element(By.TAG_NAME, "body").send_keys(Keys.END)
        self.assertEqual(self.state()["solution"], [script, element, comment, script])

    def test_screenshots_are_neither_blank_nor_cut_off(self):
        os.makedirs(SCREENSHOT_DIR, exist_ok=True)
        for width, height in [(1280, 800), (390, 844)]:
            self.viewport(width, height)
            for step in [1, 20, 31]:
                with self.subTest(width=width, step=step):
                    self.open("stitches", step)
                    box = self.browser.execute_script("""
                        const r = document.querySelector("#drawing svg").getBoundingClientRect();
                        return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: innerWidth,
                                height: innerHeight, scrollWidth: document.documentElement.scrollWidth};""")
                    self.assertGreaterEqual(box["left"], 0)
                    self.assertGreaterEqual(box["top"], 0)
                    self.assertLessEqual(box["right"], box["width"])
                    self.assertLessEqual(box["bottom"], box["height"])
                    self.assertGreater(box["right"] - box["left"], box["width"] / 3)
                    self.assertLessEqual(box["scrollWidth"], box["width"], "nothing sticks out to the right")
                    path = os.path.join(SCREENSHOT_DIR, "stitches-%dx%d-step%d.png" % (width, height, step))
                    self.assertTrue(self.browser.save_screenshot(path))
                    with Image.open(path) as shot:
                        self.assertEqual(shot.size, (width, height))
                        scale = shot.width / box["width"]
                        drawing = shot.convert("L").crop(tuple(round(box[side] * scale) for side in
                                                               ["left", "top", "right", "bottom"]))
                        self.assertGreater(ImageStat.Stat(shot.convert("L")).stddev[0], 20, path)
                        dark = sum(drawing.histogram()[:128]) / (drawing.width * drawing.height)
                        self.assertGreater(dark, 0.005, "the drawing has lines and names: " + path)
        self.viewport(1280, 800)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
