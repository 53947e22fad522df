// Steps through the search: the step shown, the buttons, the slider, Play, the keys and the
// fragment that follows the step. Names go into the page as text, never as markup.
let current = 0, shownAbout = null, addressTimer = 0;
// What the live region says of the step shown; a question asked there, and its summary, follow it.
let stepTold = "";
function show(index) {
  current = Math.max(0, Math.min(steps.length - 1, index));
  const step = steps[current];
  const about = describe(step);
  drawEdges(step, about);
  drawNodes(step, about);
  listWalking(step);
  markPart(about);
  listWalks(step.walk === -1 ? 0 : Math.min(step.walk + 1, data.walks.length));
  listSolution(step, about);
  headSolution(step);
  ui.caption.textContent = about.text;
  ui.silent.hidden = tell(step, false) > 0;
  ui.silent.textContent = "The solver prints nothing at this step: it lists a walk once the walk is made.";
  ui.position.textContent = "Step " + (current + 1) + " of " + steps.length;
  // What a screen reader says when the step changes: where the search is, what the step did, and
  // the walk being made.
  stepTold = [ui.position.textContent + ".", about.text + ".",
               ui.walking.hidden ? "" : ui.walking.textContent + "."].join(" ").trim();
  ui.announce.textContent = stepTold;
  tellAccount(step, about);
  ui.slider.value = String(current + 1);
  // Marked, not disabled: a button that has the focus keeps it at either end.
  for (const button of [ui.first, ui.previous]) button.setAttribute("aria-disabled", String(current === 0));
  for (const button of [ui.next, ui.last]) button.setAttribute("aria-disabled", String(current === steps.length - 1));
  if (current === steps.length - 1) pause();
  shownAbout = about;
  follow(about);
  ask();
  showTally();
  if (!ui.summary.hidden) ui.announce.textContent = stepTold + " " + ui.summary.textContent;
  [ui.solution, ui.walks, ui.accountList].forEach(reachable);
  // The address follows the step once the stepping rests: replacing it costs a millisecond.
  clearTimeout(addressTimer);
  addressTimer = setTimeout(() => {
    const fragment = "#step=" + (current + 1);
    if (location.hash !== fragment) history.replaceState(null, "", fragment);
  }, 200);
}

// A list that scrolls takes the focus, so that the keyboard scrolls it; one that does not, stays out
// of the way of Tab.
function reachable(list) {
  const scrolls = list.scrollHeight > list.clientHeight + 1;
  if (scrolls !== (list.tabIndex === 0)) {
    if (scrolls) list.tabIndex = 0;
    else list.removeAttribute("tabindex");
  }
}

let timer = null;
function pause() {
  if (timer === null) return;
  clearInterval(timer);
  timer = null;
  ui.play.setAttribute("aria-pressed", "false");
  ui.play.textContent = "Play";
}
function play() {
  if (current === steps.length - 1) show(0);
  timer = setInterval(() => (question && !question.forced ? pause() : show(current + 1)), Number(ui.speed.value));
  ui.play.setAttribute("aria-pressed", "true");
  ui.play.textContent = "Pause";
}

const stepOfFragment = () => {
  const match = /^#step=(\d+)$/.exec(location.hash);
  return match ? Number(match[1]) - 1 : 0;
};

ui.first.addEventListener("click", () => show(0));
ui.previous.addEventListener("click", () => show(current - 1));
ui.next.addEventListener("click", () => show(current + 1));
ui.last.addEventListener("click", () => show(steps.length - 1));
ui.whole.addEventListener("click", () => tell(steps[current], true));
ui.play.addEventListener("click", () => (timer === null ? play() : pause()));
ui.speed.addEventListener("change", () => { if (timer !== null) { pause(); play(); } });
ui.slider.addEventListener("input", () => show(Number(ui.slider.value) - 1));
window.addEventListener("hashchange", () => show(stepOfFragment()));
// The page's keys, wherever the focus is but in a field: steps, zoom, Shift and an arrow pans, and
// practice's choices. Returns whether the key was one of them. The page that holds this one in a
// frame hands its own keys on here, as { key, shiftKey } messages.
function pressed(key, shift, tag) {
  if (tag === "INPUT" || tag === "SELECT" || tag === "TEXTAREA") return false;
  const pans = { ArrowRight: [1, 0], ArrowLeft: [-1, 0], ArrowDown: [0, 1], ArrowUp: [0, -1] };
  if (shift && key in pans) {
    panBy(...pans[key]);
    return true;
  }
  if (shift && key !== "+") return false;
  const zooms = { "+": zoomIn, "=": zoomIn, "-": zoomOut, "0": resetView };
  if (key in zooms) {
    zooms[key]();
    return true;
  }
  if (question && !question.forced && /^[1-9h]$/.test(key)) {
    const choice = key === "h" ? ui.hint : ui.choices.children[Number(key) - 1];
    if (choice) choice.click();
    return Boolean(choice);
  }
  // A verdict stays until the student goes on; on a button, Enter presses that button.
  if (key === "Enter" && !ui.goOn.hidden && tag !== "BUTTON" && tag !== "SUMMARY") {
    ui.goOn.click();
    return true;
  }
  const moves = { ArrowRight: current + 1, ArrowLeft: current - 1, Home: 0, End: steps.length - 1 };
  // While trying, the drawing shows the student's walk: the method's steps wait.
  if (!(key in moves) || trying) return false;
  show(moves[key]);
  return true;
}
document.addEventListener("keydown", (event) => {
  if (event.altKey || event.ctrlKey || event.metaKey) return;
  if (pressed(event.key, event.shiftKey, event.target.tagName)) event.preventDefault();
});
window.addEventListener("message", (event) => {
  if (window.parent === window || event.source !== window.parent || !event.data) return;
  const { key, shiftKey } = event.data;
  if (typeof key === "string") pressed(key, Boolean(shiftKey), "");
});

// On a phone the narration starts folded, so that the drawing and the solution fit together.
if (window.matchMedia("(max-width: 760px)").matches) ui.told.open = false;
document.body.classList.add("stepping");
ui.slider.max = String(steps.length);
show(stepOfFragment());
