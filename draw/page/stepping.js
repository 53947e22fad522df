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
  // The address follows the step once the stepping rests: replacing it costs a millisecond.
  clearTimeout(addressTimer);
  addressTimer = setTimeout(() => {
    const fragment = "#step=" + (current + 1);
    if (location.hash !== fragment) history.replaceState(null, "", fragment);
  }, 200);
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
document.addEventListener("keydown", (event) => {
  if (event.altKey || event.ctrlKey || event.metaKey || (event.shiftKey && event.key !== "+")) return;
  const tag = event.target.tagName;
  if (tag === "INPUT" || tag === "SELECT") return;
  const zooms = { "+": zoomIn, "=": zoomIn, "-": zoomOut, "0": resetView };
  if (event.key in zooms) {
    event.preventDefault();
    zooms[event.key]();
    return;
  }
  if (question && !question.forced && /^[1-9h]$/.test(event.key)) {
    const choice = event.key === "h" ? ui.hint : ui.choices.children[Number(event.key) - 1];
    if (choice) {
      event.preventDefault();
      choice.click();
    }
    return;
  }
  // A verdict stays until the student goes on; on a button, Enter presses that button.
  if (event.key === "Enter" && !ui.goOn.hidden && tag !== "BUTTON" && tag !== "SUMMARY") {
    event.preventDefault();
    ui.goOn.click();
    return;
  }
  const moves = { ArrowRight: current + 1, ArrowLeft: current - 1, Home: 0, End: steps.length - 1 };
  if (!(event.key in moves)) return;
  event.preventDefault();
  show(moves[event.key]);
});

// On a phone the narration starts folded, so that the drawing and the solution fit together.
if (window.matchMedia("(max-width: 760px)").matches) ui.told.open = false;
document.body.classList.add("stepping");
ui.slider.max = String(steps.length);
show(stepOfFragment());
