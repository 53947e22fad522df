// The panel beside the drawing, redrawn from the step it is given: the walk being made, the part
// of the method, the walks, the solution and the narration.

// The vertices of the walk being made, in its colour; a long one by its last vertices.
const walkShownAtMost = 200;
function listWalking(step) {
  const walking = inWalk(step);
  ui.walking.hidden = !walking;
  if (!walking) return;
  const walk = data.walks[step.walk];
  const vertices = walk.vertices.slice(Math.max(0, step.taken + 1 - walkShownAtMost), step.taken + 1);
  ui.walking.style.setProperty("--colour", walk.colour);
  ui.walking.style.setProperty("--pattern", walk.pattern);
  ui.walking.style.setProperty("--width", walk.width + "px");
  const left = walk.edges.length - step.taken;
  // A walk that ended the search did not close: it is named so, never as a solution.
  const failed = step.kind === "outcome" && !walk.closed;
  ui.walking.textContent = "Walk " + (step.walk + 1) + (failed ? ", which did not close, " : " so far, ") + step.taken +
    (step.taken === 1 ? " edge: " : " edges: ") +
    (step.taken + 1 > walkShownAtMost ? "\u2026 \u2192 " : "") + vertices.map(name).join(" \u2192 ") +
    (failed ? " (stuck at " + name(walk.vertices[step.taken]) + ")" : step.kind === "outcome" || left > 0 ? "" :
      walk.closed ? " (closed)" : " (stuck)");
}

// The solution's heading: at a search's end without an Euler circuit, what the list holds instead.
function headSolution(step) {
  let head = "Current solution";
  if (step.kind === "outcome" && data.outcome !== "eulerCircuit" && data.walks.length > 0) {
    head = data.walks[0].closed ? "The solution so far: no Euler circuit" : "Walk 1, which did not close: no solution";
  }
  if (ui.solutionHead.textContent !== head) ui.solutionHead.textContent = head;
}

let shownPart = null, shownWalks = -1, shownSolution = null, shownMarks = [];
function markPart(about) {
  ui.why.textContent = about.why || "";
  if (shownPart === about.part) return;
  if (shownPart !== null) ui.parts[shownPart].removeAttribute("aria-current");
  ui.parts[about.part].setAttribute("aria-current", "step");
  shownPart = about.part;
}

function listWalks(count) {
  if (count === shownWalks) return;
  while (ui.walks.children.length > count) ui.walks.lastChild.remove();
  for (let walk = ui.walks.children.length; walk < count; walk++) {
    const item = document.createElement("li");
    item.style.setProperty("--colour", data.walks[walk].colour);
    item.style.setProperty("--pattern", data.walks[walk].pattern);
    item.style.setProperty("--width", data.walks[walk].width + "px");
    item.textContent = walkName(walk);
    ui.walks.append(item);
  }
  shownWalks = count;
  ui.walks.scrollTop = ui.walks.scrollHeight;
}


// A long solution is listed a stretch at a time, the stretch around what the step marks in it,
// with the count of the vertices left out at either end: making thousands of items at a step
// would take longer than the step may.
const listedAtMost = 400;
let listedFrom = 0;
function listSolution(step, about) {
  const solution = solutionOf(step.solution);
  const vertices = solution.vertices;
  const marked = about.solutionNew || (about.solutionMark !== undefined ? [about.solutionMark, about.solutionMark + 1] : null);
  let from = listedFrom;
  if (vertices.length <= listedAtMost) from = 0;
  else if (marked && (marked[0] < from || marked[0] >= from + listedAtMost)) from = Math.max(0, marked[0] - listedAtMost / 4);
  else if (shownSolution !== vertices && !marked) from = 0;
  from = Math.min(from, Math.max(0, vertices.length - listedAtMost));
  const to = Math.min(vertices.length, from + listedAtMost);
  if (shownSolution !== vertices || from !== listedFrom) {
    const gap = (count, where) => {
      const item = document.createElement("li");
      item.className = "gap";
      item.textContent = "\u2026 " + count + (count === 1 ? " vertex " : " vertices ") + where;
      return item;
    };
    const items = [];
    if (from > 0) items.push(gap(from, "before"));
    for (let k = from; k < to; k++) {
      const item = document.createElement("li");
      item.value = k;
      item.append(document.createElement("span"));
      item.firstChild.textContent = name(vertices[k]);
      items.push(item);
    }
    if (to < vertices.length) items.push(gap(vertices.length - to, "after"));
    ui.solution.replaceChildren(...items);
    shownSolution = vertices;
    listedFrom = from;
    shownMarks = [];
  }
  shownMarks.forEach((item) => item.classList.remove("mark", "new"));
  shownMarks = [];
  const items = ui.solution.children, offset = from > 0 ? 1 - from : -from;
  if (marked) {
    for (let k = Math.max(marked[0], from); k < marked[1] && k < to; k++) {
      items[k + offset].classList.add(about.solutionNew ? "new" : "mark");
      shownMarks.push(items[k + offset]);
    }
  }
  // A long solution scrolls to what the step marks in it, and only the list scrolls.
  if (shownMarks.length > 0) ui.solution.scrollTop = shownMarks[0].offsetTop - ui.solution.clientHeight / 3;
}

// The narration of a step can run to thousands of lines (the lists, a long solution): it is
// shown up to this many characters, and whole at a click, so that the step stays quick.
// Returns how many lines it has.
const toldAtMost = 10000;
function tell(step, whole) {
  const lines = data.narration.slice(step.lines[0], step.lines[1]);
  const text = lines.length > 0 ? lines.join("\n") + "\n" : "";
  // An examination ends with what it found, below the solution it printed: that is shown first.
  const fromEnd = step.kind === "examine";
  let shown = text;
  if (text.length > toldAtMost && !whole) {
    // Cut at a line end, or inside the line when one line alone is longer, never inside a character.
    let at = fromEnd ? text.indexOf("\n", text.length - toldAtMost - 1) + 1 : text.lastIndexOf("\n", toldAtMost - 1) + 1;
    if (at <= 0 || at >= text.length) at = fromEnd ? text.length - toldAtMost : toldAtMost;
    if (/[\uDC00-\uDFFF]/.test(text[at])) at += fromEnd ? 1 : -1;
    shown = fromEnd ? text.slice(at) : text.slice(0, at);
  }
  ui.narration.textContent = shown;
  ui.narration.scrollTop = fromEnd ? ui.narration.scrollHeight : 0;
  ui.whole.hidden = shown === text;
  ui.whole.textContent = "Show the whole narration of this step: " + lines.length + (lines.length === 1 ? " line" : " lines");
  return lines.length;
}
