#!/usr/bin/python3
"""eulerdraw -T html for every student, in headless Chromium: axe-core finds no violation in any
state of the page at a desktop's size and a phone's; a screen reader is told each step, each
question and each verdict, and can read the drawing's state in words; the keyboard steps, pans and
reaches every part; on a phone the drawing's text is large enough and no control covers a vertex.

Usage: access_test.py EULERDRAW SOURCE_DIR AXE SCREENSHOT_DIR [CHROMIUM CHROMEDRIVER]
"""
import os
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import headlesschromium  # noqa: E402

EULERDRAW, SOURCE_DIR, AXE, SCREENSHOT_DIR = (os.path.abspath(argument) for argument in sys.argv[1:5])
CHROMIUM, CHROMEDRIVER = sys.argv[5:7] if len(sys.argv) > 6 else ("/usr/bin/chromium", "/usr/bin/chromedriver")
SIZES = [(1366, 768), (390, 844)]

# The states of stitches.txt that a student passes through: the start, a walk being made, a
# question of practice, its verdict, the last step (with practice's summary); the drawing in words
# open mid-search.
STATES = [
    ("start", 1, []),
    ("mid-search", 18, ["account"]),
    ("question", 13, ["predict"]),
    ("verdict", 13, ["predict", "choice"]),
    ("last", 31, ["predict"]),
]


def graph_of(case):
    own = os.path.join(SOURCE_DIR, "tests", "data", case, case + ".txt")
    return own if os.path.exists(own) else os.path.join(SOURCE_DIR, "examples", case + ".txt")


class AccessInChromium(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.directory = tempfile.TemporaryDirectory()
        # A ring of 60 vertices and one walk, whose solution's list scrolls.
        ring = os.path.join(cls.directory.name, "ring.txt")
        with open(ring, "w") as out:
            out.write("60\n" + "".join("r%d : r%d r%d\n" % (k, (k - 1) % 60, (k + 1) % 60) for k in range(60)))
        graphs = {case: graph_of(case) for case in ["stitches", "house", "forty", "k5"]}
        cls.pages = headlesschromium.write_pages(EULERDRAW, dict(graphs, ring=ring), cls.directory.name)
        cls.axe = headlesschromium.read_axe(AXE, SCREENSHOT_DIR)
        cls.browser = headlesschromium.start(CHROMIUM, CHROMEDRIVER, 1366, 768, logs=False)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.directory.cleanup()

    def viewport(self, width, height):
        headlesschromium.set_viewport(self.browser, width, height)

    def open(self, page, step=1):
        self.browser.get("about:blank")
        self.browser.get("file://%s#step=%d" % (self.pages[page], step))

    def text(self, element_id):
        return self.browser.execute_script("return document.getElementById(arguments[0]).textContent", element_id)

    def open_account(self):
        """Opens the drawing in words, which is told in the event of its opening, after the click."""
        self.browser.find_element(By.CSS_SELECTOR, "#account summary").click()
        WebDriverWait(self.browser, 10).until(lambda _: self.browser.find_elements(By.CSS_SELECTOR, "#account li"))

    def press(self, *keys):
        """Keys sent to whatever has the focus, as a student types them."""
        for key in keys:
            self.browser.switch_to.active_element.send_keys(key)

    def test_axe_core_finds_no_violation_in_any_state_at_either_size(self):
        try:
            for width, height in SIZES:
                self.viewport(width, height)
                for state, step, actions in STATES:
                    with self.subTest(size="%dx%d" % (width, height), state=state):
                        self.open("stitches", step)
                        for action in actions:
                            if action == "predict":
                                self.browser.find_element(By.ID, "predict").click()
                            elif action == "account":
                                self.open_account()
                            else:
                                self.browser.find_elements(By.CSS_SELECTOR, "#choices button")[0].click()
                        self.browser.save_screenshot(os.path.join(SCREENSHOT_DIR, "access-%s-%dx%d.png" %
                                                                  (state, width, height)))
                        self.assertEqual(headlesschromium.axe_violations(self.browser, self.axe), [])
        finally:
            self.viewport(1366, 768)

    def test_each_next_puts_the_steps_caption_in_the_live_region(self):
        self.open("stitches")
        steps = int(self.text("position").split()[-1])
        for step in range(2, steps + 1):
            self.browser.find_element(By.ID, "next").click()
            announced = self.text("announce")
            self.assertTrue(announced.startswith("Step %d of %d. %s." % (step, steps, self.text("caption"))),
                            (step, announced))
        self.assertEqual(self.browser.find_element(By.ID, "announce").get_attribute("aria-live"), "polite")

    def test_a_question_and_its_verdict_are_announced(self):
        self.open("stitches", 13)
        self.browser.find_element(By.ID, "predict").click()
        announced = self.text("announce")
        self.assertIn("Which edge does walk 1 take from c?", announced)
        self.assertIn("1. c \u2013 ", announced)
        self.press("1")
        self.assertEqual(self.text("announce"), self.text("verdict") + " " + self.text("tally") + ".")
        # Go on has the focus, and hands it to Next as it goes.
        self.press(Keys.ENTER)
        self.assertEqual(self.browser.switch_to.active_element.get_attribute("id"), "next")
        self.assertTrue(self.text("announce").startswith("Step 14 of 31. "), self.text("announce"))
        # One live region speaks: the verdict and the tally are not live regions of their own.
        for element_id in ["verdict", "tally", "summary"]:
            self.assertIsNone(self.browser.find_element(By.ID, element_id).get_attribute("aria-live"), element_id)

    def test_the_drawing_in_words_tells_each_vertex_its_unused_edges_and_the_walk_in_step(self):
        self.open("stitches", 14)
        self.open_account()
        shown = lambda: [item.text for item in self.browser.find_elements(By.CSS_SELECTOR, "#account li")]
        items = shown()
        # Walk 1 has taken a - c and c - b: a keeps b, b keeps f, g and a, c keeps d and e.
        self.assertEqual(items[:3], ["a: 1 unused edge, to b", "b: 3 unused edges, to f, g, a",
                                     "c: 2 unused edges, to d, e"])
        self.assertEqual(self.text("accountwalk"), "Walk 1 so far, 2 edges: a \u2192 c \u2192 b. At b.")
        self.browser.find_element(By.ID, "next").click()
        self.assertEqual(shown()[:2], ["a: no unused edge", "b: 2 unused edges, to f, g"])
        self.browser.find_element(By.ID, "last").click()
        self.assertTrue(all(item.endswith("no unused edge") for item in shown()), shown())
        self.assertEqual(self.browser.find_element(By.CSS_SELECTOR, "#drawing svg").get_attribute("aria-details"),
                         "account")

    def view_box(self):
        return [float(part) for part in self.browser.execute_script(
            "return document.querySelector('#drawing svg').getAttribute('viewBox')").split()]

    def test_shift_and_the_arrows_pan_a_zoomed_drawing_and_the_arrows_alone_step(self):
        self.open("forty", 5)
        self.browser.find_element(By.ID, "next").click()
        left, top, width, height = self.view_box()
        self.press("+", "+")
        x, y, w, h = self.view_box()
        # Each press moves the view by a fifth of it, as far as the drawing's edge.
        moves = []
        for key, dx, dy in [(Keys.ARROW_RIGHT, 1, 0), (Keys.ARROW_DOWN, 0, 1), (Keys.ARROW_LEFT, -1, 0),
                            (Keys.ARROW_UP, 0, -1)] * 3:
            self.browser.switch_to.active_element.send_keys(Keys.SHIFT, key)
            after = self.view_box()
            expected = (min(left + width - w, max(left, x + 0.2 * dx * w)), min(top + height - h, max(top, y + 0.2 * dy * h)))
            self.assertAlmostEqual(after[0], expected[0], delta=0.1)
            self.assertAlmostEqual(after[1], expected[1], delta=0.1)
            moves.append((round(after[0] - x, 1), round(after[1] - y, 1)))
            x, y = after[:2]
        self.assertTrue(any(dx > 0 for dx, _ in moves) and any(dx < 0 for dx, _ in moves) and
                        any(dy > 0 for _, dy in moves) and any(dy < 0 for _, dy in moves), moves)
        self.assertEqual(self.text("position"), "Step 6 of %s" % self.text("position").split()[-1])
        self.press(Keys.ARROW_RIGHT)
        self.assertEqual(self.text("position").split()[1], "7")
        self.assertEqual(self.view_box()[2:], [w, h])

    def test_every_region_that_scrolls_takes_the_focus(self):
        self.viewport(390, 844)
        try:
            self.open("ring", 999)
            self.open_account()
            self.browser.find_element(By.CSS_SELECTOR, "#told summary").click()
            regions = self.browser.execute_script("""
                return [...document.querySelectorAll("body *")].filter((element) => {
                  const style = getComputedStyle(element);
                  return /auto|scroll/.test(style.overflowY) && element.scrollHeight > element.clientHeight + 1;
                }).map((element) => [element.id, element.tabIndex]);""")
            self.assertEqual(sorted(regions), [["accountlist", 0], ["narration", 0], ["solution", 0]])
            # Back at the start, the solution is empty and leaves the order of Tab.
            self.press(Keys.HOME)
            self.assertIsNone(self.browser.find_element(By.ID, "solution").get_attribute("tabindex"))
        finally:
            self.viewport(1366, 768)

    def test_on_a_phone_the_drawings_text_is_12_px_or_more_and_no_control_covers_a_vertex(self):
        self.viewport(390, 844)
        try:
            for case, step in [("stitches", 20), ("house", 10), ("k5", 11), ("forty", 70), ("forty", 200)]:
                with self.subTest(case=case, step=step):
                    self.open(case, step)
                    shown = self.browser.execute_script(PHONE_LAYOUT)
                    self.assertGreaterEqual(shown["smallest"], 12, shown)
                    self.assertEqual((shown["covered"], shown["wide"]), ([], True), shown)
                    self.assertGreater(shown["vertices"], 0, shown)
                    self.browser.save_screenshot(os.path.join(SCREENSHOT_DIR, "phone-%s-%d.png" % (case, step)))
            # The whole drawing is a key away, and back at its smallest text it is no longer 12 px.
            self.press("0")
            self.assertLess(self.browser.execute_script(PHONE_LAYOUT)["smallest"], 12)
        finally:
            self.viewport(1366, 768)


# On a phone: the smallest text of the drawing that shows, in pixels; the vertices in sight that a
# control covers; whether the page is no wider than the screen.
PHONE_LAYOUT = """
const svg = document.querySelector("#drawing svg"), box = svg.getBoundingClientRect();
const meets = (a, b) => a.right > b.left && a.left < b.right && a.bottom > b.top && a.top < b.bottom;
const sizes = [...svg.querySelectorAll("text")].filter((text) => text.textContent.trim() !== "" &&
  getComputedStyle(text).visibility === "visible" && meets(text.getBoundingClientRect(), box))
  .map((text) => text.getBoundingClientRect().height > 0 ? Number(text.getAttribute("font-size")) * svg.getScreenCTM().a : 99);
const vertices = [...svg.querySelectorAll("g.node")].filter((node) => meets(node.getBoundingClientRect(), box));
const controls = [...document.querySelectorAll("button, select, input")].filter((control) => control.offsetParent !== null);
const covered = vertices.filter((node) => controls.some((control) =>
  meets(node.getBoundingClientRect(), control.getBoundingClientRect()) &&
  meets(control.getBoundingClientRect(), box))).map((node) => node.querySelector("text").textContent);
return { smallest: Math.min(...sizes), covered, vertices: vertices.length, wide: document.documentElement.scrollWidth <= innerWidth };
"""


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[7:], verbosity=2)
