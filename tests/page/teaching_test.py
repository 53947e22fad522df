#!/usr/bin/python3
"""eulerdraw -T html as a class uses it, in headless Chromium: practice that guessing does not pass,
each kind of question with its verdict and tally, the outcome of a search told honestly, one
numbering on the edges at every step, and a step printed as one page.

Usage: teaching_test.py EULERDRAW SOURCE_DIR [CHROMIUM CHROMEDRIVER]
"""
import base64
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import headlesschromium  # noqa: E402

EULERDRAW, SOURCE_DIR = (os.path.abspath(argument) for argument in sys.argv[1:3])
CHROMIUM, CHROMEDRIVER = sys.argv[3:5] if len(sys.argv) > 4 else ("/usr/bin/chromium", "/usr/bin/chromedriver")
# A torus of 4 by 5 vertices, forty edges; a bow tie beside a square, two_pieces; a square whose
# second walk runs out along a tail, not_closed; and cases of the other tests.
CASES = ["stitches", "koenigsberg", "k5", "house", "empty", "later_walk_fails", "forty", "two_pieces", "not_closed"]


def graph_of(case):
    """The graph file of a case of tests/data: its own, tests/data/CASE/CASE.txt, or the example's."""
    own = os.path.join(SOURCE_DIR, "tests", "data", case, case + ".txt")
    return own if os.path.exists(own) else os.path.join(SOURCE_DIR, "examples", case + ".txt")


# Answers every question with the choice that `arguments[0]` names, first or last, going on after
# each verdict, to the last step; returns the summary and the tallies by kind.
ANSWER_ALL = """
const pick = arguments[0], byId = (id) => document.getElementById(id);
byId("predict").click();
for (let guard = 0; guard < 10000; guard++) {
  const choices = [...document.querySelectorAll("#choices button")];
  if (!byId("question").hidden && choices.length > 0 && byId("verdict").hidden) {
    choices[pick === "first" ? 0 : choices.length - 1].click();
    byId("goon").click();
  } else if (byId("next").getAttribute("aria-disabled") === "true") {
    break;
  } else {
    byId("next").click();
  }
}
return { summary: byId("summary").hidden ? null : byId("summary").textContent, tally: byId("tally").textContent };
"""

# Every step, from the first: the steps at which two edges show the same number, and how many
# steps show any.
NUMBERS_AT_EVERY_STEP = """
const byId = (id) => document.getElementById(id);
byId("first").click();
const twice = [];
let numbered = 0;
for (let guard = 0; guard < 10000; guard++) {
  const labels = [...document.querySelectorAll("g.edge text")].map((text) => text.textContent).filter((t) => t !== "");
  if (new Set(labels).size !== labels.length) twice.push(byId("position").textContent);
  if (labels.length > 0) numbered++;
  if (byId("next").getAttribute("aria-disabled") === "true") break;
  byId("next").click();
}
return { twice, numbered };
"""

READ_PRACTICE = """
const byId = (id) => document.getElementById(id), shown = (id) => !byId(id).hidden;
return {
  ask: shown("question") ? byId("ask").textContent : null,
  choices: [...document.querySelectorAll("#choices button")].map((button) => button.textContent.split(". ")[1]),
  verdict: shown("verdict") ? byId("verdict").textContent : null,
  hinted: shown("hinted") ? byId("hinted").textContent : null,
  marked: [...document.querySelectorAll("#hinted mark")].map((mark) => mark.textContent),
  hint: shown("question") && shown("hint"), goOn: shown("goon"),
  tally: byId("tally").textContent, summary: shown("summary") ? byId("summary").textContent : null,
  position: byId("position").textContent,
  parts: [...document.querySelectorAll("#parts li")].flatMap((li, k) => (li.hasAttribute("aria-current") ? [k] : [])),
  why: byId("why").textContent, head: byId("solutionhead").textContent,
  walking: shown("walking") ? byId("walking").textContent : null,
};
"""


def tally(edges, starts, stitches):
    return "Right: edges %d of %d, starts %d of %d, stitches %d of %d" % (edges + starts + stitches)


def summary(right, asked, edges, starts, stitches, hints):
    return ("Practice done: %d of %d right (the edge a walk takes: %d of %d; where the next walk starts: %d of %d; "
            "where a walk is stitched in: %d of %d); %s taken." % ((right, asked) + edges + starts + stitches + (hints,)))


# On stitches.txt, a question of each kind, answered: the step it is asked at, the pick, the
# verdict, the tally then.
QUESTIONS = [
    dict(step=13, pick="c \u2013 b", tally=tally((1, 1), (0, 0), (0, 0)),
         verdict="Right: the walk leaves c by the last unused name in c's list: b (the list now: d, e, b)."),
    dict(step=15, pick="Vertex#2=b", tally=tally((0, 0), (0, 1), (0, 0)),
         verdict="Not Vertex#2=b: the examination goes through the solution in order and stops at the first vertex "
                 "that still has unused edges: Vertex#1=c (a before it: none left)."),
    dict(step=19, pick="in place of Vertex#1=c", tally=tally((0, 0), (0, 0), (1, 1)),
         verdict="Right: walk 2 begins and ends at c, where the examination found it, Vertex#1=c: it takes the place "
                 "of that vertex, and the solution passes through the walk there."),
    dict(step=25, pick="Vertex#8=b", tally=tally((0, 0), (1, 1), (0, 0)),
         verdict="Right: the examination goes through the solution in order and stops at the first vertex that still "
                 "has unused edges: Vertex#8=b (a, c, e, d, i, h before it: none left)."),
]

# The method's line that the last step highlights (5: an Euler circuit, 6: none), why, and the
# heading of the solution's list.
SUCCESS, NO_CIRCUIT = "Current solution", "The solution so far: no Euler circuit"
NOT_CLOSED = "Walk 1, which did not close: no solution"
OUTCOMES = [
    ("stitches", [5], "", SUCCESS),
    ("k5", [5], "", SUCCESS),
    ("forty", [5], "", SUCCESS),
    ("koenigsberg", [6], " Here: walk 1 stuck at South, not back at Kneiphof. Kneiphof, North, South, East have odd "
                          "degree, and every vertex of a circuit has even degree.", NOT_CLOSED),
    ("house", [6], " Here: walk 1 stuck at 2, not back at 1. 1, 2 have odd degree, and every vertex of a circuit has "
                   "even degree.", NOT_CLOSED),
    ("not_closed", [6], " Here: walk 2 stuck at e, not back at b. b, e have odd degree, and every vertex of a circuit "
                        "has even degree.", NO_CIRCUIT),
    ("two_pieces", [6], " Here: every walk closed, but 4 edges are left that no walk reached from the solution: the "
                        "graph is in pieces.", NO_CIRCUIT),
    ("empty", [6], " Here: the graph has no edge to walk.", SUCCESS),
]

# Words of the controls, none of which a printed step shows.
CONTROL_TEXTS = ["Back", "Play", "Next", "Speed", "Practise", "Hint", "Go on", "NARRATION", "Narration", "zoom"]


class TeachingInChromium(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.directory = tempfile.TemporaryDirectory()
        cls.pages = {}
        for page in CASES:
            graph = graph_of(page)
            cls.pages[page] = os.path.join(cls.directory.name, page + ".html")
            subprocess.run([EULERDRAW, "-T", "html", os.path.basename(graph), "-o", cls.pages[page]],
                           cwd=os.path.dirname(graph), check=True)
        cls.browser = headlesschromium.start(CHROMIUM, CHROMEDRIVER, 1366, 768, logs=False)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.directory.cleanup()

    def open(self, page, step=1, practise=False):
        self.browser.get("about:blank")
        self.browser.get("file://%s#step=%d" % (self.pages[page], step))
        if practise:
            self.browser.find_element(By.ID, "predict").click()

    def practice(self):
        return self.browser.execute_script(READ_PRACTICE)

    def choose(self, text):
        index = self.practice()["choices"].index(text)
        self.browser.find_elements(By.CSS_SELECTOR, "#choices button")[index].click()

    def test_always_the_first_or_always_the_last_choice_scores_at_most_three_quarters(self):
        for page in ["stitches", "koenigsberg", "forty", "two_pieces", "not_closed", "house"]:
            for pick in ["first", "last"]:
                with self.subTest(page=page, pick=pick):
                    self.open(page)
                    result = self.browser.execute_script(ANSWER_ALL, pick)
                    counts = [int(word) for word in result["tally"].replace(",", " ").split() if word.isdigit()]
                    right, asked = sum(counts[0::2]), sum(counts[1::2])
                    self.assertGreaterEqual(asked, 2, result)
                    self.assertLessEqual(right / asked, 0.75, result)
                    self.assertTrue(result["summary"].startswith("Practice done: %d of %d right (" % (right, asked)),
                                    result)

    def test_each_kind_of_question_has_its_verdict_that_stays_and_its_tally(self):
        for row in QUESTIONS:
            with self.subTest(step=row["step"]):
                self.open("stitches", row["step"], practise=True)
                self.assertIn(row["pick"], self.practice()["choices"])
                self.choose(row["pick"])
                shown = self.practice()
                self.assertEqual((shown["verdict"], shown["tally"], shown["goOn"]), (row["verdict"], row["tally"], True))
                self.assertEqual(shown["position"], "Step %d of 31" % row["step"])
                # A second pick counts for nothing; Enter goes on.
                self.browser.find_elements(By.CSS_SELECTOR, "#choices button")[0].click()
                self.assertEqual(self.practice()["tally"], row["tally"])
                self.browser.find_element(By.TAG_NAME, "body").send_keys(Keys.ENTER)
                self.assertEqual(self.practice()["position"], "Step %d of 31" % (row["step"] + 1))
                self.assertIsNone(self.practice()["verdict"])

    def test_a_hint_shows_the_list_with_its_last_unused_entry_and_costs_the_point(self):
        self.open("stitches", 13, practise=True)
        self.browser.find_element(By.TAG_NAME, "body").send_keys("h")
        shown = self.practice()
        self.assertEqual((shown["hinted"], shown["marked"]), ("c's list now: d, e, b", ["b"]))
        self.choose("c \u2013 b")
        shown = self.practice()
        self.assertTrue(shown["verdict"].startswith("Right, with a hint, so no point: the walk leaves c"), shown)
        self.assertEqual(shown["tally"], tally((0, 1), (0, 0), (0, 0)))
        self.browser.find_element(By.TAG_NAME, "body").send_keys(Keys.END)
        self.assertEqual(self.practice()["summary"], summary(0, 1, (0, 1), (0, 0), (0, 0), "1 hint"))
        # The examination's hint is the solution with each vertex's unused edges.
        self.open("stitches", 15, practise=True)
        self.browser.find_element(By.ID, "hint").click()
        self.assertEqual((self.practice()["hinted"], self.practice()["marked"]),
                         ("Unused edges along the solution: a 0, c 2, b 2, a 0", ["c 2"]))

    def test_a_step_with_one_way_on_is_not_asked(self):
        self.open("stitches", 17, practise=True)
        shown = self.practice()
        self.assertEqual((shown["ask"], shown["choices"], shown["hint"]),
                         ("Walk 2 has one way on from e, to d: no question here.", [], False))
        self.browser.find_element(By.TAG_NAME, "body").send_keys("1")
        self.assertEqual((self.practice()["tally"], self.practice()["position"]), (tally((0, 0), (0, 0), (0, 0)),
                                                                                   "Step 17 of 31"))
        # Nothing answered, the last step sums nothing up.
        self.browser.find_element(By.TAG_NAME, "body").send_keys(Keys.END)
        self.assertIsNone(self.practice()["summary"])

    def test_the_last_step_highlights_success_only_for_an_euler_circuit(self):
        for page, parts, why, head in OUTCOMES:
            with self.subTest(page=page):
                self.open(page)
                self.browser.find_element(By.TAG_NAME, "body").send_keys(Keys.END)
                shown = self.practice()
                self.assertEqual((shown["parts"], shown["why"], shown["head"]), (parts, why, head))
        # A later walk that did not close is named so.
        self.assertEqual(self.practice()["walking"], None)
        self.open("not_closed")
        self.browser.find_element(By.TAG_NAME, "body").send_keys(Keys.END)
        self.assertEqual(self.practice()["walking"], "Walk 2, which did not close, 1 edge: b \u2192 e (stuck at e)")

    def test_no_step_shows_one_number_on_two_edges(self):
        for page in ["stitches", "forty", "koenigsberg", "not_closed", "two_pieces", "later_walk_fails"]:
            with self.subTest(page=page):
                self.open(page)
                result = self.browser.execute_script(NUMBERS_AT_EVERY_STEP)
                self.assertEqual(result["twice"], [])
                self.assertGreater(result["numbered"], 3)

    def test_a_middle_step_prints_on_one_page_with_its_drawing_and_no_controls(self):
        # A4, portrait or as the page asks; stitches is drawn taller than wide, the others wider.
        for page, step, words in [("stitches", 20, ["Stitch: walk 2 from c takes the place of Vertex#1"]),
                                  ("koenigsberg", 9, ["Kneiphof", "North", "South", "East", "Walk 1, edge 2"]),
                                  ("forty", 30, ["p1", "q3", "r5", "s2", "Walk 1, edge 7: r1 \u2013 r2"])]:
            with self.subTest(page=page):
                self.open(page, step)
                pdf = self.browser.execute_cdp_cmd("Page.printToPDF", {
                    "paperWidth": 8.27, "paperHeight": 11.69, "preferCSSPageSize": True, "printBackground": True})
                path = os.path.join(self.directory.name, page + ".pdf")
                with open(path, "wb") as out:
                    out.write(base64.b64decode(pdf["data"]))
                if shutil.which("pdftotext"):
                    pages = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True,
                                           check=True).stdout.rstrip("\f\n").split("\f")
                    self.assertEqual(len(pages), 1, pages)
                    for word in words + ["Step %d of" % step, "Hierholzer's method"]:
                        self.assertIn(word, pages[0])
                    for control in CONTROL_TEXTS:
                        self.assertNotIn(control, pages[0])
                self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
                try:
                    shown = self.browser.execute_script("""
                        return ["first", "next", "play", "predict", "practice", "told", "view", "zoomin"].filter((id) =>
                          document.getElementById(id).offsetParent !== null);""")
                    self.assertEqual(shown, [])
                finally:
                    self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
