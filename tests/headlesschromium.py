"""Headless Chromium driven through Selenium, as the tests of both pages and bench/webpage.py use it."""
import os
import subprocess

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service


def start(chromium, chromedriver, width, height, logs=True):
    """A headless Chromium with a window of width x height, keeping the page's console messages and
    the performance log (the requests it made) when `logs` is set."""
    options = Options()
    options.binary_location = chromium
    for argument in ["--headless=new", "--no-sandbox", "--window-size=%d,%d" % (width, height)]:
        options.add_argument(argument)
    if logs:
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    return webdriver.Chrome(service=Service(chromedriver), options=options)


def set_viewport(browser, width, height):
    """The page's viewport, whatever the window around it takes; a phone's below 600 pixels."""
    browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 600})

def axe_violations(browser, axe_source):
    """What axe-core, its text `axe_source` run in the document that `browser` is in, finds with its
    rules of WCAG A and AA and of best practice, and the one that a control's name hold its visible
    text: a list of 'rule (impact): the elements' lines. A frame is checked on its own."""
    browser.execute_script(axe_source)
    return browser.execute_async_script("""
        const done = arguments[arguments.length - 1];
        axe.run(document, { iframes: false, resultTypes: ["violations"],
                            rules: { "label-content-name-mismatch": { enabled: true } } }).then((results) => done(
          results.violations.map((rule) => rule.id + " (" + rule.impact + "): " +
            rule.nodes.map((node) => node.target.join(" ")).join(", "))), (failure) => done(["axe: " + failure]));""")


def write_pages(eulerdraw, graphs, directory):
    """eulerdraw's page of each graph file of `graphs` (by case), written into `directory` as CASE.html
    from the graph's own folder: the pages' paths by case."""
    pages = {}
    for case, graph in graphs.items():
        pages[case] = os.path.join(directory, case + ".html")
        subprocess.run([eulerdraw, "-T", "html", os.path.basename(graph), "-o", pages[case]],
                       cwd=os.path.dirname(graph), check=True)
    return pages


def read_axe(axe_path, screenshot_dir):
    """axe-core's source, for axe_violations, with the folder of the screenshots made ready."""
    os.makedirs(screenshot_dir, exist_ok=True)
    with open(axe_path) as source:
        return source.read()
