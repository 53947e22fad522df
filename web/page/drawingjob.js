// The drawing of a run: eulerdraw's page made by the drawing worker within a time, its progress
// told above the frame (the layout that the search tries, and the time so far), and a plain word
// where there is no drawing. The search begins no layout after two fifths of the time, keeping
// the best so far; a layout still going at the end of the time is ended with its worker.
const drawingTime = 20000;
page.drawingTime = drawingTime;
// For the tests: another time in milliseconds (0: the page's own).
page.limitDrawing = (milliseconds) => {
  page.drawingTime = milliseconds || drawingTime;
};
const seconds = (value) => (value / 1000).toFixed(1) + " s";
// The drawing of the last run: when it began, the layout last begun, and whether it has ended.
const drawing = { begun: 0, trying: "", done: true };

function tellDrawing() {
  ui.stepsInfo.textContent = "Drawing" + (drawing.trying ? ", " + drawing.trying : "") + ": " +
    seconds(performance.now() - drawing.begun) + " of at most " + seconds(page.drawingTime) + "\u2026";
}

// The drawing of the file for the run that `current` tells is still the page's; it resolves when
// that is shown or refused, or the time is up. The time begins once the drawing worker is ready:
// on a slow network Graphviz, the page's last part, may still be coming in.
function draw(name, nameBytes, file, current) {
  drawing.trying = "";
  drawing.done = false;
  ui.stepsInfo.textContent = "Drawing\u2026";
  return drawer.ready.then(() => current() && drawInTime(name, nameBytes, file, current), (failure) => {
    if (!current() || failure instanceof Stopped) return;
    refuse("eulerdraw could not run in this browser: " + failure.message);
    drawer.restart(new Stopped());
  }).finally(() => {
    if (current()) drawing.done = true;
  });
}

function drawInTime(name, nameBytes, file, current) {
  drawing.begun = performance.now();
  tellDrawing();
  const ticking = setInterval(() => (current() ? tellDrawing() : clearInterval(ticking)), 250);
  let timer = 0;
  const timeUp = new Promise((resolve) => { timer = setTimeout(resolve, page.drawingTime); }).then(() => {
    if (!current()) return;
    drawer.restart(new Stopped());
    refuse("No drawing: laying this graph out took longer than " + seconds(page.drawingTime) + ", the page's limit" +
      (drawing.trying ? " (it was at " + drawing.trying + ")" : "") + ". The narration is whole; eulerdraw on a " +
      "computer has more time for it.");
  });
  const progress = ({ candidate, number }) => { drawing.trying = "layout " + number + " (" + candidate + ")"; };
  // A positions file opened for this graph's name places its vertices; the drawing's own are kept.
  const positions = page.positions && page.positions.graph === name ? page.positions.bytes : null;
  const made = drawer.job({ job: "draw", name: nameBytes, file, format: "html", searchFor: 0.4 * page.drawingTime,
                            positions, savePositions: true }, progress).then((result) => {
    if (!current()) return;
    page.lastDrawing = { name, file, status: result.status, messages: result.messages, searched: result.searched,
                         cut: result.cut, pinned: positions, positions: result.positions };
    ui.savePositions.disabled = !result.positions;
    if (result.status === 0) {
      ui.refused.hidden = true;
      ui.steps.hidden = false;
      ui.steps.srcdoc = decoder.decode(result.output);
      ui.saveSvg.disabled = false;
      ui.stepsInfo.textContent = "eulerdraw's page of " + shownName(name) + ", drawn in " + milliseconds(result.milliseconds) +
        (result.cut ? ", the best of the first " + plural(result.searched, "layout", "layouts") + " that the time allowed" : "") +
        (positions ? ", its vertices where " + shownName(page.positions.file) + " puts them" : "") + ".";
    } else {
      refuse(result.messages.trim() || "eulerdraw stopped with status " + result.status + ".");
      drawer.restart(new Stopped());
    }
  }, (failure) => {
    if (!current() || failure instanceof Stopped) return;
    refuse("eulerdraw could not run in this browser: " + failure.message);
    drawer.restart(new Stopped());
  });
  return Promise.race([made, timeUp]).finally(() => {
    clearTimeout(timer);
    clearInterval(ticking);
  });
}
