#!/usr/bin/python3
"""Try it yourself on eulerdraw -T html, in headless Chromium: a circuit walked by clicking edges and
typing, each kind of mistake told with its reason and marked, undo, the verdict beside the method's
circuit; a walk typed in the box judged in eulercheck's very words, its first mistake marked on the
drawing; axe-core finding nothing in either, at a desktop's size and a phone's.

Usage: tryit_test.py EULERDRAW EULERCHECK SOURCE_DIR AXE SCREENSHOT_DIR [CHROMIUM CHROMEDRIVER]
"""
import os
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import headlesschromium  # noqa: E402

EULERDRAW, EULERCHECK, SOURCE_DIR, AXE, SCREENSHOT_DIR = (os.path.abspath(argument) for argument in sys.argv[1:6])
CHROMIUM, CHROMEDRIVER = sys.argv[6:8] if len(sys.argv) > 7 else ("/usr/bin/chromium", "/usr/bin/chromedriver")
SIZES = [(1366, 768), (390, 844)]

# stitches.txt: the triangles a-b-c, b-f-g, c-d-e and d-h-i; the method walks from a.
STITCHES = os.path.join(SOURCE_DIR, "examples", "stitches.txt")
# Zürich and Bern twice joined, a loop at Genf, quoted UTF-8 names; lists that the repair fills in;
# a graph whose lists disagree after the repair; vertices without edges.
GRAPHS = {"stitches": STITCHES}
for case in ["swiss", "one_sided", "half_repaired", "two_pieces", "koenigsberg", "no_edges"]:
    own = os.path.join(SOURCE_DIR, "tests", "data", case, case + ".txt")
    GRAPHS[case] = own if os.path.exists(own) else os.path.join(SOURCE_DIR, "examples", case + ".txt")

# Walks typed in the box, each judged as eulercheck judges it, by graph: every kind of first mistake,
# the separators eulercheck reads, a right answer.
TYPED = {
    "stitches": [
        "a b f g b c d h i d e c a",
        "a -> c \u2192 d, h - i d e c b g f b a",
        "a c b f g b a c d h i d e c",
        "a b x c",
        "a d",
        "a b f g b c",
        "a b c a",
        "",
        "a b f g b c d i h d e c a a",
        '"a" b',
        "a\u2192b\u2192c\u2192a",
    ],
    "swiss": [
        '"Zürich" Bern "Zürich" Bern Genf Genf Basel Bern',
        '"Zürich" Bern "Zürich" Bern "Zürich"',
        "Bern Genf Genf Genf",
        "Zürich Bern",
        '"Zürich" Bern Basel Genf Genf Bern "Zürich"',
    ],
    "one_sided": ["a b c a", "a c b a", "a b a"],
    "half_repaired": ["a b a"],
    "two_pieces": ["a b c a"],
    "koenigsberg": ["Kneiphof North"],
    "no_edges": ["a", ""],
}

# The words of a page: its verdict of the walk typed in, marks, what the live region says.
READ = """
const byId = (id) => document.getElementById(id), shown = (id) => !byId(id).hidden;
const classed = (name) => [...document.querySelectorAll("g.edge." + name)].map((edge) => edge.id).sort();
const labels = {};
document.querySelectorAll("g.edge").forEach((edge) => {
  const text = edge.querySelector("text");
  if (text && text.textContent !== "") labels[edge.id] = Number(text.textContent);
});
return { told: byId("trytold").textContent, walk: byId("trywalk").textContent, checked: byId("checked").textContent,
  announced: byId("announce").textContent, trying: shown("trying"), wrong: classed("wrong"), cut: classed("cutoff"),
  dashed: [...document.querySelectorAll("g.edge")].filter((edge) =>
    getComputedStyle(edge.querySelector("path")).strokeDasharray !== "none").map((edge) => edge.id).sort(),
  tried: classed("tried"), labels, undo: byId("tryundo").getAttribute("aria-disabled"),
  marked: [...document.querySelectorAll("g.node.mark text")].map((text) => text.textContent).sort(),
  here: [...document.querySelectorAll("g.node.here text")].map((text) => text.textContent),
  offered: [...document.querySelectorAll("#tryedges button")].map((button) => button.textContent),
  position: byId("position").textContent };
"""

# The ids of the drawn edges between two vertices, by their names.
EDGES_BETWEEN = """
const data = JSON.parse(document.getElementById("search").textContent);
const [u, v] = arguments[0].map((text) => data.names.indexOf(text));
return data.edges.flatMap(([tail, head], k) => ((tail === u && head === v) || (tail === v && head === u) ? ["e" + k] : []));
"""


class TryItInChromium(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.directory = tempfile.TemporaryDirectory()
        cls.pages = headlesschromium.write_pages(EULERDRAW, GRAPHS, cls.directory.name)
        cls.axe = headlesschromium.read_axe(AXE, SCREENSHOT_DIR)
        cls.browser = headlesschromium.start(CHROMIUM, CHROMEDRIVER, 1366, 768, logs=False)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.directory.cleanup()

    def open(self, case="stitches", step=1):
        self.browser.get("about:blank")
        self.browser.get("file://%s#step=%d" % (self.pages[case], step))
        self.browser.find_element(By.ID, "try").click()

    def read(self):
        return self.browser.execute_script(READ)

    def edge(self, u, v):
        return self.browser.execute_script(EDGES_BETWEEN, [u, v])[0]

    def click(self, u, v):
        """Clicks the edge between u and v in the drawing, as a mouse does, at the middle of its line."""
        line = self.browser.find_element(By.CSS_SELECTOR, "#%s path" % self.edge(u, v))
        ActionChains(self.browser).move_to_element(line).click().perform()

    def walk(self, *vertices):
        for u, v in zip(vertices, vertices[1:]):
            self.click(u, v)

    def test_a_circuit_clicked_edge_by_edge_is_an_euler_circuit_compared_with_the_methods(self):
        for walk, told in [
                ("a b g f b c e d i h d c a", "Step 12: c \u2013 a. Your circuit is an Euler circuit; the method's is a "
                                              "different one: they part at step 1, where yours takes a \u2013 b and "
                                              "the method's a \u2013 c."),
                (None, "Your circuit is an Euler circuit, the same as the method's.")]:
            with self.subTest(walk=walk):
                self.open()
                if walk is None:
                    # The method's circuit, from the page's own data.
                    names = self.browser.execute_script("""const data = JSON.parse(document.getElementById("search").textContent);
                                      return data.stitched.vertices.map((v) => data.names[v]);""")
                    self.walk(*names)
                else:
                    self.walk(*walk.split())
                shown = self.read()
                self.assertTrue(shown["told"].endswith(told), shown["told"])
                self.assertEqual(shown["announced"], shown["told"])
                self.assertEqual(sorted(shown["labels"].values()), list(range(1, 13)))
                self.assertEqual(len(shown["tried"]), 12)
                self.assertEqual((shown["wrong"], shown["cut"], shown["here"]), ([], [], ["a"]))

    def test_each_kind_of_mistake_is_told_with_its_reason_marked_and_leaves_the_walk_as_it_was(self):
        for before, pick, told, cut in [
                (["a"], ("d", "e"), "Not e \u2013 d: it does not meet a, where your walk stands. Take an edge at a.", []),
                (["a", "b"], ("b", "a"), "Not b \u2013 a: your walk took it already, at step 1, and a circuit walks "
                                         "each edge once.", []),
                (["a", "b"], ("b", "c"), "Not b \u2013 c yet: it is a bridge of the unused edges, and once it is used "
                                         "3 unused edges could no longer be reached: b \u2013 g, g \u2013 f, f \u2013 b. "
                                         "Take another edge at b first (Fleury's rule).", [("b", "g"), ("g", "f"),
                                                                                          ("f", "b")]),
                (["a", "b", "f", "g", "b", "c", "d"], ("d", "e"),
                 "Not d \u2013 e yet: it is a bridge of the unused edges, and once it is used 3 unused edges could no "
                 "longer be reached: d \u2013 i, i \u2013 h, h \u2013 d. Take another edge at d first (Fleury's rule).",
                 [("d", "i"), ("i", "h"), ("h", "d")])]:
            with self.subTest(pick=pick, before=before):
                self.open()
                self.walk(*before)
                walked = self.read()["walk"]
                self.click(*pick)
                shown = self.read()
                self.assertEqual((shown["told"], shown["announced"]), (told, told))
                self.assertEqual(shown["walk"], walked)
                self.assertEqual(shown["wrong"], [self.edge(*pick)])
                self.assertEqual(shown["cut"], sorted(self.edge(*ends) for ends in cut))
                # Dashed, and only they: the walk's own edges and the others stay whole lines.
                self.assertEqual(shown["dashed"], shown["cut"])
                self.assertEqual(shown["here"], [before[-1]])

    def test_the_field_takes_a_vertex_an_edge_or_an_offered_number_and_undo_goes_back(self):
        self.open()
        self.assertEqual(self.read()["undo"], "true")
        field = self.browser.find_element(By.ID, "trynext")
        for typed, told in [("b", "Step 1: a \u2013 b."), ("b g", "Step 2: b \u2013 g."),
                            ("zz", "Not zz: the graph has no vertex of that name."),
                            ("h", "Not g \u2013 h: the graph has no edge between them."),
                            ("9", "No edge numbered 9 is offered at g.")]:
            field.send_keys(typed, Keys.ENTER)
            self.assertEqual(self.read()["told"], told, typed)
        offered = self.read()["offered"]
        self.assertEqual(sorted(offered), ["1. g \u2013 b (used)", "2. g \u2013 f"])
        field.send_keys("2", Keys.ENTER)
        self.assertEqual(self.read()["walk"], "Your walk, 3 edges of 12: a \u2192 b \u2192 g \u2192 f")
        # Undo, from the keyboard, steps back an edge at a time and unnumbers it.
        undo = self.browser.find_element(By.ID, "tryundo")
        undo.send_keys(Keys.ENTER)
        shown = self.read()
        self.assertEqual((shown["told"], shown["walk"]), ("Undone: step 3, g \u2013 f. Back at g.",
                                                          "Your walk, 2 edges of 12: a \u2192 b \u2192 g"))
        self.assertNotIn(self.edge("g", "f"), shown["labels"])
        self.assertEqual(shown["here"], ["g"])
        undo.send_keys(Keys.ENTER)
        undo.send_keys(Keys.ENTER)
        undo.send_keys(Keys.ENTER)
        shown = self.read()
        self.assertEqual((shown["walk"], shown["labels"], shown["undo"]), ("Your walk, 0 edges of 12: a", {}, "true"))
        # The arrows do not step the method while trying; leaving shows the method's step again.
        self.browser.find_element(By.TAG_NAME, "body").send_keys(Keys.ARROW_RIGHT)
        self.assertEqual(self.read()["position"], "Step 1 of 31")
        self.browser.find_element(By.ID, "try").click()
        shown = self.read()
        self.assertEqual((shown["trying"], shown["tried"]), (False, []))
        self.browser.find_element(By.TAG_NAME, "body").send_keys(Keys.ARROW_RIGHT)
        self.assertEqual(self.read()["position"], "Step 2 of 31")

    def test_a_walk_typed_in_the_box_gets_eulerchecks_verdict_in_its_words(self):
        for case, walks in TYPED.items():
            for walk in walks:
                with self.subTest(case=case, walk=walk):
                    answer = os.path.join(self.directory.name, "answer.txt")
                    with open(answer, "w", encoding="utf-8") as out:
                        out.write(walk)
                    line = subprocess.run([EULERCHECK, GRAPHS[case], answer], capture_output=True, text=True).stdout
                    self.open(case)
                    box = self.browser.find_element(By.ID, "answer")
                    box.send_keys(walk)
                    self.browser.find_element(By.ID, "check").click()
                    shown = self.read()
                    self.assertEqual(shown["checked"], "Your walk: " + line.split(": ", 1)[1].rstrip("\n"))
                    self.assertEqual(shown["announced"], shown["checked"])
                    # An empty field is answered with what it takes, at a vertex without edges too.
                    self.browser.find_element(By.ID, "trynext").send_keys(Keys.ENTER)
                    self.assertTrue(self.read()["told"].startswith("Type the number of an edge offered"))

    def test_the_first_mistake_of_a_walk_typed_in_is_shown_on_the_drawing(self):
        for walk, wrong, marked, cut, steps in [
                ("a c b f g b a c d", [("a", "c")], ["a", "c"], [], 6),
                ("a d", [], ["a", "d"], [], 0),
                ("a b f g b c", [], ["a", "c"], [], 5),
                ("a b c a", [], [], [("b", "f"), ("b", "g"), ("c", "d"), ("c", "e"), ("f", "g"), ("d", "e"),
                                     ("d", "h"), ("d", "i"), ("h", "i")], 3),
                ("a b x c", [], [], [], 1)]:
            with self.subTest(walk=walk):
                self.open()
                self.browser.find_element(By.ID, "answer").send_keys(walk)
                self.browser.find_element(By.ID, "check").click()
                shown = self.read()
                self.assertEqual(shown["wrong"], sorted(self.edge(*ends) for ends in wrong))
                self.assertEqual(shown["marked"], marked)
                self.assertEqual(shown["cut"], sorted(self.edge(*ends) for ends in cut))
                self.assertEqual(sorted(shown["labels"].values()), list(range(1, steps + 1)))

    def test_axe_core_finds_no_violation_while_trying_at_either_size(self):
        try:
            for width, height in SIZES:
                headlesschromium.set_viewport(self.browser, width, height)
                for state in ["mistake", "checked"]:
                    with self.subTest(size="%dx%d" % (width, height), state=state):
                        self.open()
                        if state == "mistake":
                            self.walk("a", "b")
                            self.click("b", "c")
                        else:
                            self.browser.find_element(By.ID, "answer").send_keys("a c b f g b a c d")
                            self.browser.find_element(By.ID, "check").click()
                        self.browser.save_screenshot(os.path.join(SCREENSHOT_DIR, "tryit-%s-%dx%d.png" %
                                                                  (state, width, height)))
                        self.assertEqual(headlesschromium.axe_violations(self.browser, self.axe), [])
                        self.assertLessEqual(self.browser.execute_script(
                            "return document.documentElement.scrollWidth"), width)
        finally:
            headlesschromium.set_viewport(self.browser, 1366, 768)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[8:], verbosity=2)
