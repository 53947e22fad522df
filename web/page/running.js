// A run of both programs on the file, and Stop.

function setBusy(busy) {
  ui.run.textContent = busy ? "Running…" : "Run";
  ui.stop.disabled = !busy;
}

const plural = (count, one, many) => count.toLocaleString("en") + " " + (count === 1 ? one : many);
const milliseconds = (value) => (value < 10 ? value.toFixed(1) : Math.round(value).toLocaleString("en")) + " ms";
const megabytes = (bytes) => (bytes >= 1e6 ? Math.round(bytes / 1e6).toLocaleString("en") + " MB" : plural(bytes, "byte", "bytes"));

// Why a name found no file, where the programs look for it as they would in a directory that
// holds only this file (web/module.js): the program's narration says only that it found none.
function whyNoFile(name) {
  const last = name.split("/").pop();
  if (last === "." || last === ".." || last === "") {
    return shownName(name) + " names a directory, not a file.";
  }
  if (name.includes("/")) {
    return "The page keeps the graph file in a directory of its own, and " + shownName(name) +
      " names one in another directory: name it without a /.";
  }
  return shownName(name) + " is longer than file systems take a file's name (255 bytes).";
}

// eulersolver reads the name up to white space; with none, it reads no graph.
const withoutName = (name) => /^[ \t\n\v\f\r]*$/.test(name);

async function run() {
  const number = ++page.started;
  const name = ui.name.value;
  const nameBytes = encoder.encode(name);
  const file = fileBytes();
  const begun = performance.now();
  if (page.finished !== number - 1) {  // a run still going is of no use now
    narrator.restart(new Stopped());
    drawer.restart(new Stopped());
  }
  if (withoutName(name)) {
    setBusy(false);
    ui.status.textContent = "The file has no name: type one above, which eulersolver asks for before it reads the graph.";
    ui.stepsInfo.textContent = "No step-through without a file name.";
    page.finished = number;
    return;
  }
  setBusy(true);
  ui.status.textContent = "Running eulersolver on " + shownName(name) + "…";
  ui.saveSvg.disabled = ui.savePositions.disabled = true;
  ui.saveNarration.disabled = true;
  const current = () => number === page.started;

  const keep = page.narrationLimit;
  const narrating = narrator.job({ job: "run", name: nameBytes, file, keep }).then((result) => {
    if (!current()) return;
    page.lastRun = { name, file, output: result.output, bytes: result.bytes, lines: result.lines, whole: result.whole,
                     status: result.status, messages: result.messages, begun };
    showNarration(result, keep);
    page.lastRun.shown = performance.now();
    ui.saveNarration.disabled = false;
    ui.saveNarration.title = result.whole ? "" : "The narration's first " + megabytes(result.output.length);
    ui.status.textContent = "eulersolver: " + plural(result.lines, "line", "lines") + ", " +
      plural(result.bytes, "byte", "bytes") + " in " + milliseconds(result.milliseconds) +
      (result.whole ? "" : ", more than the page keeps: the Narration shows its first " + megabytes(keep)) +
      (result.status === 0 ? "." : ", then it stopped with status " + result.status + ": " + result.messages.trim()) +
      (result.placed ? "" : " " + whyNoFile(name));
    // A module that has run out of memory is not trusted with the next run.
    if (result.status !== 0) narrator.restart(new Stopped());
  }, (failure) => {
    if (!current() || failure instanceof Stopped) return;
    ui.status.textContent = "eulersolver could not run in this browser: " + failure.message;
    narrator.restart(new Stopped());
  });

  const drawn = draw(name, nameBytes, file, current);

  await Promise.all([narrating, drawn]);
  if (current()) {
    setBusy(false);
    page.finished = number;
  }
}

function refuse(message) {
  ui.steps.hidden = true;
  ui.steps.srcdoc = "";
  ui.refused.textContent = message;
  ui.refused.hidden = false;
  ui.stepsInfo.textContent = "No step-through for this graph.";
}

ui.run.addEventListener("click", run);
ui.stop.addEventListener("click", () => {
  ++page.started;
  narrator.restart(new Stopped());
  drawer.restart(new Stopped());
  setBusy(false);
  ui.status.textContent = "Stopped.";
  if (!drawing.done) {
    ui.stepsInfo.textContent = "Stopped: no drawing" + (drawing.trying ? " (it was at " + drawing.trying + ")" : "") + ".";
  }
  page.finished = page.started;
});
document.addEventListener("keydown", (event) => {
  if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
    event.preventDefault();
    run();
  }
});
