#!/usr/bin/python3
"""Measures the page in the browser in headless Chromium: its size, the time from opening it to the
narration of stitches.txt on screen, and the narration of a random graph of 10^5 edges (from the
file opened to the narration shown) against the native eulersolver's (its output to a file).
Prints the figures; the best of RUNS each.

Usage: webpage.py PAGE EULERSOLVER [RUNS]
"""
import os
import subprocess
import sys
import tempfile
import time

sys.argv[3:] = sys.argv[3:] or ["3"]
PAGE, EULERSOLVER, RUNS = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), int(sys.argv[3])
sys.argv[1:] = [PAGE, EULERSOLVER, EULERSOLVER, os.path.dirname(PAGE), tempfile.gettempdir()]
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
import headlesschromium  # noqa: E402
from page_test import eulerian_graph  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402


def wait(browser, condition):
    while not browser.execute_script("return " + condition):
        time.sleep(0.01)


def main():
    browser = headlesschromium.start("/usr/bin/chromium", "/usr/bin/chromedriver", 1366, 768, logs=False)
    print("page: %s bytes" % format(os.path.getsize(PAGE), ","))
    first = []
    for _ in range(RUNS):
        browser.get("about:blank")
        browser.get("file://" + PAGE)
        wait(browser, "window.eulerPage && eulerPage.lastRun")
        first.append(browser.execute_script("return eulerPage.lastRun.shown"))
    print("opening the page to the narration of stitches.txt shown: %.0f ms (best of %d: %s)" % (
        min(first), RUNS, ", ".join("%.0f" % ms for ms in first)))
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "random.txt")
        with open(path, "wb") as graph:
            graph.write(eulerian_graph(100000, 1))
        native = {}
        for target in [os.path.join(directory, "out.txt"), os.devnull]:
            for _ in range(RUNS):
                with open(target, "wb") as output:
                    begun = time.perf_counter()
                    subprocess.run([EULERSOLVER], input=b"random.txt\n", cwd=directory, stdout=output, check=True)
                    native.setdefault(target, []).append((time.perf_counter() - begun) * 1000)
        to_null = min(native.pop(os.devnull))
        native = native.popitem()[1]
        size = os.path.getsize(os.path.join(directory, "out.txt"))
        page = []
        for _ in range(RUNS):
            browser.get("about:blank")
            browser.get("file://" + PAGE)
            wait(browser, "window.eulerPage && eulerPage.finished === 1")
            browser.find_element(By.ID, "open").send_keys(path)
            wait(browser, "eulerPage.lastRun.name === 'random.txt'")
            page.append(browser.execute_script("return eulerPage.lastRun.shown - eulerPage.lastRun.begun"))
        print("random graph of 10^5 edges, a narration of %s bytes: native %.0f ms to a file (%.0f ms to /dev/null), "
              "page %.0f ms (%.2f times the native to a file, %.2f to /dev/null; page runs %s ms)" % (
                  format(size, ","), min(native), to_null, min(page), min(page) / min(native), min(page) / to_null,
                  ", ".join("%.0f" % ms for ms in page)))
    browser.quit()


if __name__ == "__main__":
    main()
