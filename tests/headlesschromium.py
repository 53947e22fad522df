"""Headless Chromium driven through Selenium, as the tests of both pages and bench/webpage.py use it."""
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
