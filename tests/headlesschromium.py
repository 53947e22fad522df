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
