// The page that runs eulersolver and eulerdraw in the browser: an editor for the graph file, the
// narration exactly as eulersolver writes it, and eulerdraw's own step-through page in a sandboxed
// frame. The programs run in two workers, one narrating and one drawing, so that the narration of a
// large graph comes first and the page stays responsive; Stop ends both and makes them anew.
//
// Names from the graph reach this page's DOM only as text (textContent), with the characters that
// would steer the display shown escaped (shownName); eulerdraw's page, which escapes them itself,
// is shown in a frame whose scripts cannot reach this page.

const element = (id) => document.getElementById(id);
const ui = {};
for (const id of ["name", "examples", "open", "graph", "kept", "run", "stop", "share", "link", "status", "notice",
                  "steps", "steps-info", "refused", "save-svg", "open-positions", "save-positions", "narration", "narration-scroll", "narration-space",
                  "narration-info", "save-narration", "edit-all", "about", "about-open", "versions", "licences"]) {
  ui[id.replace(/-(.)/g, (_, letter) => letter.toUpperCase())] = element(id);
}
const encoder = new TextEncoder();
const decoder = new TextDecoder();  // invalid bytes become U+FFFD, as the narration is shown
const about = JSON.parse(element("about-data").textContent);

// What the tests read: the last run's bytes (and when it began and was shown, from the page's
// start, for measuring), and how many runs were asked for and have ended.
// limitMemory(bytes) makes the workers anew with a cap on their memory (0: the module's own), for
// the tests to run out of it with a graph of some megabytes; limitNarration(bytes) keeps that much
// of a narration (0: the page's own bound), for the tests to pass it with a small graph.
const narrationKept = 50 * 1000 * 1000;
const page = { lastRun: null, started: 0, finished: 0, maximumMemory: 0, narrationLimit: narrationKept };
window.eulerPage = page;
page.limitNarration = (bytes) => {
  page.narrationLimit = bytes || narrationKept;
};
