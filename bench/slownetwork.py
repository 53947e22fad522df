#!/usr/bin/python3
"""Opens the page in the browser as a phone on a slow network does: served by a plain static server
on the loopback address, in headless Chromium throttled through the DevTools protocol as
Lighthouse's mobile audit throttles (150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up, the
processor 4 times slower). Prints, from the start of the navigation, when the editor is painted,
when the example is in it, when the example's narration is shown, and when its drawing is shown in
the step-through frame; the median of RUNS each.

Usage: slownetwork.py PAGE [RUNS]
"""
import functools
import http.server
import os
import statistics
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
import headlesschromium  # noqa: E402

PAGE = os.path.abspath(sys.argv[1])
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 3

# Each moment is taken in the page, on the first frame after which it holds, in milliseconds from
# the start of the navigation: a frame's callback runs once what came before it has been painted.
WATCH = """
window.slowNetwork = {};
const frameSource = () => { const frame = document.getElementById("steps"); return frame ? frame.srcdoc : ""; };
const moments = {
  editor: () => { const graph = document.getElementById("graph"); return graph !== null && graph.offsetHeight > 0; },
  example: () => { const graph = document.getElementById("graph"); return graph !== null && graph.value !== ""; },
  narration: () => { const text = document.getElementById("narration");
    return text !== null && text.textContent.includes("Euler circuit") ; },
  drawing: () => frameSource().includes("<svg"),
};
const look = () => {
  for (const [name, holds] of Object.entries(moments)) {
    if (!(name in slowNetwork) && holds()) requestAnimationFrame(() => { slowNetwork[name] = performance.now(); });
  }
  if (Object.keys(slowNetwork).length < 4) requestAnimationFrame(look);
};
requestAnimationFrame(look);
"""


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=os.path.dirname(PAGE)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/%s" % (server.server_address[1], os.path.basename(PAGE))
    browser = headlesschromium.start("/usr/bin/chromium", "/usr/bin/chromedriver", 390, 844, logs=False)
    browser.execute_cdp_cmd("Network.enable", {})
    browser.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
    times = {"editor": [], "example": [], "narration": [], "drawing": []}
    try:
        for _ in range(RUNS):
            browser.get("about:blank")
            browser.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8, "uploadThroughput": 750e3 / 8})
            browser.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 4})
            browser.set_page_load_timeout(120)
            browser.get(url)
            deadline = time.monotonic() + 120
            while time.monotonic() < deadline:
                seen = browser.execute_script("return window.slowNetwork || {}")
                if len(seen) == 4:
                    break
                time.sleep(0.1)
            for name in times:
                times[name].append(seen.get(name, float("nan")))
            browser.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 1})
    finally:
        browser.quit()
        server.shutdown()
        server.server_close()
    print("page: %s bytes, served from %s" % (format(os.path.getsize(PAGE), ","), url))
    for name, label in [("editor", "the editor painted"), ("example", "the example in the editor"),
                        ("narration", "the example's narration shown"),
                        ("drawing", "its drawing shown")]:
        print("%-32s %6.2f s (median of %d: %s)" % (label, statistics.median(times[name]) / 1000, RUNS,
                                                     ", ".join("%.2f" % (ms / 1000) for ms in times[name])))


if __name__ == "__main__":
    main()
