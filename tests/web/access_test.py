#!/usr/bin/python3
"""The page in the browser, eulersolver.html, for every student, in headless Chromium: axe-core
finds no violation in it or in its step-through frame after a run, at a desktop's size and a
phone's; the keyboard steps the frame from anywhere on the page and Tab leaves the frame both ways.

Usage: access_test.py PAGE AXE SCREENSHOT_DIR [CHROMIUM CHROMEDRIVER]
"""
import os
import sys
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import headlesschromium  # noqa: E402

PAGE, AXE, SCREENSHOT_DIR = (os.path.abspath(argument) for argument in sys.argv[1:4])
CHROMIUM, CHROMEDRIVER = sys.argv[4:6] if len(sys.argv) > 5 else ("/usr/bin/chromium", "/usr/bin/chromedriver")
SIZES = [(1366, 768), (390, 844)]


class AccessInChromium(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.axe = headlesschromium.read_axe(AXE, SCREENSHOT_DIR)
        cls.browser = headlesschromium.start(CHROMIUM, CHROMEDRIVER, 1366, 768, logs=False)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def viewport(self, width, height):
        headlesschromium.set_viewport(self.browser, width, height)

    def load(self):
        """Opens the page afresh and waits for its first run, the narration and the step-through."""
        self.browser.get("about:blank")
        self.browser.get("file://" + PAGE)
        deadline = time.monotonic() + 60
        while not self.browser.execute_script(
                "return window.eulerPage && eulerPage.started > 0 && eulerPage.finished === eulerPage.started"):
            self.assertLess(time.monotonic(), deadline, "the page did not finish its run")
            time.sleep(0.02)
        # The frame's script steps once it has run, which a busy machine may leave till after the run.
        while not self.in_frame("return document.body !== null && document.body.classList.contains('stepping')"):
            self.assertLess(time.monotonic(), deadline, "the step-through did not start")
            time.sleep(0.02)

    def in_frame(self, script, *arguments):
        self.browser.switch_to.frame(self.browser.find_element(By.ID, "steps"))
        try:
            return self.browser.execute_script(script, *arguments)
        finally:
            self.browser.switch_to.default_content()

    def position(self):
        return self.in_frame("return document.getElementById('position').textContent")

    def test_axe_core_finds_no_violation_after_a_run_at_either_size(self):
        try:
            for width, height in SIZES:
                self.viewport(width, height)
                self.load()
                with self.subTest(size="%dx%d" % (width, height), document="page"):
                    self.assertEqual(headlesschromium.axe_violations(self.browser, self.axe), [])
                with self.subTest(size="%dx%d" % (width, height), document="frame"):
                    self.browser.switch_to.frame(self.browser.find_element(By.ID, "steps"))
                    try:
                        self.assertEqual(headlesschromium.axe_violations(self.browser, self.axe), [])
                    finally:
                        self.browser.switch_to.default_content()
        finally:
            self.viewport(1366, 768)

    def focused(self):
        """Where the focus is: an element of the page by its id, or of the frame as steps/ID."""
        top = self.browser.execute_script("return document.activeElement.id || document.activeElement.tagName")
        if top != "steps":
            return top
        return "steps/" + self.in_frame("return document.activeElement.id || document.activeElement.tagName")

    def press(self, *keys):
        ActionChains(self.browser).send_keys(*keys).perform()

    def test_the_keys_step_the_frame_from_anywhere_but_a_field_or_the_tabs(self):
        self.load()
        self.browser.execute_script("document.getElementById('save-svg').focus()")
        for keys, position in [((Keys.ARROW_RIGHT,), 2), ((Keys.ARROW_RIGHT,), 3), ((Keys.ARROW_LEFT,), 2),
                               ((Keys.END,), 31), ((Keys.HOME,), 1)]:
            self.press(*keys)
            self.assertEqual(self.position(), "Step %d of 31" % position)
        self.assertEqual(self.focused(), "save-svg")
        # In the file name and the graph the keys move the caret.
        for field in ["name", "graph"]:
            self.browser.find_element(By.ID, field).click()
            self.press(Keys.END, Keys.ARROW_RIGHT)
            self.assertEqual(self.position(), "Step 1 of 31", field)
        # On the tabs the arrows switch the views; back on the steps' view they step again.
        self.browser.find_element(By.ID, "tab-steps").click()
        self.press(Keys.ARROW_RIGHT)
        self.assertEqual(self.focused(), "tab-narration")
        # Past the tabs come the drawing's controls: the positions file's, then the SVG's.
        self.press(Keys.ARROW_LEFT, Keys.TAB)
        self.assertEqual(self.focused(), "open-positions")
        self.press(Keys.TAB)
        self.assertEqual(self.focused(), "save-positions")
        self.press(Keys.TAB)
        self.assertEqual(self.focused(), "save-svg")
        self.press(Keys.END)
        self.assertEqual(self.position(), "Step 31 of 31")
        # Shift and an arrow pan the frame's drawing once it is zoomed in.
        self.in_frame("document.getElementById('zoomin').click(); document.getElementById('zoomin').click();")
        before = self.in_frame("return document.querySelector('#drawing svg').getAttribute('viewBox')")
        ActionChains(self.browser).key_down(Keys.SHIFT).send_keys(Keys.ARROW_LEFT, Keys.ARROW_UP).key_up(Keys.SHIFT).perform()
        self.assertNotEqual(self.in_frame("return document.querySelector('#drawing svg').getAttribute('viewBox')"),
                            before)

    def test_tab_goes_into_the_frame_and_out_of_it_both_ways(self):
        self.load()
        self.browser.execute_script("document.getElementById('save-svg').focus()")
        self.press(Keys.TAB)
        self.assertEqual(self.focused(), "steps/first")
        ActionChains(self.browser).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
        self.assertEqual(self.focused(), "save-svg")
        # Forward through every control of the frame, and out after its last.
        self.press(Keys.TAB)
        seen = []
        for _ in range(40):
            self.press(Keys.TAB)
            seen.append(self.focused())
            if not seen[-1].startswith("steps/"):
                break
        self.assertFalse(seen[-1].startswith("steps/"), seen)
        self.assertIn("steps/zoomreset", seen)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[6:], verbosity=2)
