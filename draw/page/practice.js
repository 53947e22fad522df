// Practice: at a step before one of the method's decisions the page asks the question of
// questions.js, tells the pick right or wrong with its reason, and keeps the verdict until the
// student goes on. A hint costs the question its point. Each question counts once; the tally is
// kept by kind, and the last step sums it up.
let practising = false, question = null;
// Each kind of question with its name in the tally and in the summary.
const questionKinds = [["edge", "edges", "the edge a walk takes"], ["start", "starts", "where the next walk starts"],
  ["stitch", "stitches", "where a walk is stitched in"]];
const tally = Object.fromEntries(questionKinds.map(([kind]) => [kind, { right: 0, asked: 0 }]));
let hints = 0;
// The verdict of each step's question once answered, by the step's index.
const answered = new Map();
// The questions, made once practice begins.
let planned = null;

const tallyOf = (kind) => tally[kind].right + " of " + tally[kind].asked;
function showTally() {
  const any = questionKinds.some(([kind]) => tally[kind].asked > 0);
  ui.tally.textContent = practising || any ? "Right: " + questionKinds.map(([kind, short]) => short + " " + tallyOf(kind))
    .join(", ") : "";
  // The summary at the last step, of the questions answered on the way.
  const right = questionKinds.reduce((sum, [kind]) => sum + tally[kind].right, 0);
  const asked = questionKinds.reduce((sum, [kind]) => sum + tally[kind].asked, 0);
  const done = practising && current === steps.length - 1 && asked > 0;
  ui.summary.hidden = !done;
  if (!done) return;
  ui.summary.textContent = "Practice done: " + right + " of " + asked + " right (" +
    questionKinds.map(([kind, , about]) => about + ": " + tallyOf(kind)).join("; ") + "); " +
    hints + (hints === 1 ? " hint" : " hints") + " taken.";
}

function clearChoices() {
  if (question && question.edges) question.edges.forEach((edge) => {
    if (!edgeOf[edge]) return;
    edgeOf[edge].classList.remove("choice");
    const hit = edgeOf[edge].querySelector(".hit");
    if (hit) hit.remove();
  });
  question = null;
  ui.question.hidden = true;
  ui.choices.replaceChildren();
  ui.hinted.hidden = true;
  ui.verdict.hidden = true;
  ui.goOn.hidden = true;
}

// The edges of an edge question can be picked in the drawing too.
function offerEdges(edges) {
  edges.forEach((edge) => {
    if (!edgeOf[edge]) return;
    edgeOf[edge].classList.add("choice");
    const piece = edgeOf[edge].querySelector("path");
    if (!piece) return;
    const hit = piece.cloneNode(false);
    hit.removeAttribute("stroke");
    hit.setAttribute("class", "hit");
    edgeOf[edge].append(hit);
  });
}

function ask() {
  clearChoices();
  if (!practising) return;
  if (!planned) planned = planQuestions();
  const made = planned.get(current);
  if (!made) return;
  question = made;
  ui.question.hidden = false;
  if (made.forced) {
    ui.ask.textContent = made.forced;
    ui.hint.hidden = true;
    ui.announce.textContent = stepTold + " " + made.forced;
    return;
  }
  ui.ask.textContent = made.ask + (made.edges ? " Click it in the drawing, or pick it here" : " Pick it") + " (keys 1 to " +
    made.choices.length + "):";
  ui.hint.hidden = false;
  const buttons = made.choices.map((choice, k) => {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = k + 1 + ". " + choice.text;
    button.addEventListener("click", () => answer(choice.value));
    return button;
  });
  ui.choices.replaceChildren(...buttons);
  if (made.edges) offerEdges(made.edges);
  ui.announce.textContent = stepTold + " " + ui.ask.textContent + " " + buttons.map((button) => button.textContent).join("; ") + ".";
  const before = answered.get(current);
  if (before) tellVerdict(before);
}

// Names around the marked one, at most this many: a long solution is shown by its stretch.
const hintShownAtMost = 30;
function showHint() {
  if (!question || question.forced || !ui.hinted.hidden) return;
  const { before, names, marked } = question.hint();
  const from = Math.max(0, Math.min(marked - hintShownAtMost / 2, names.length - hintShownAtMost));
  const parts = [document.createTextNode(before + (from > 0 ? "\u2026 " : ""))];
  names.slice(from, from + hintShownAtMost).forEach((text, k) => {
    if (k > 0) parts.push(document.createTextNode(", "));
    const part = document.createElement(from + k === marked ? "mark" : "span");
    part.textContent = text;
    parts.push(part);
  });
  if (from + hintShownAtMost < names.length) parts.push(document.createTextNode(" \u2026"));
  ui.hinted.replaceChildren(...parts);
  ui.hinted.hidden = false;
  if (!answered.has(current)) question.hinted = true;
}

function tellVerdict(verdict) {
  ui.verdict.textContent = verdict.text;
  ui.verdict.className = verdict.right ? "right" : "wrong";
  ui.verdict.hidden = false;
  [...ui.choices.children].forEach((button, k) => {
    button.setAttribute("aria-disabled", "true");
    if (question.choices[k].value === question.right) button.classList.add("answer");
  });
  ui.goOn.hidden = false;
  ui.hint.hidden = true;
}

function answer(value) {
  if (!question || question.forced || answered.has(current)) return;
  const right = value === question.right;
  const counts = tally[question.kind];
  counts.asked++;
  if (right && !question.hinted) counts.right++;
  if (question.hinted) hints++;
  // An edge picked in the drawing may be one that the choices leave out.
  const picked = question.choices.find((choice) => choice.value === value);
  const pickedText = picked ? picked.text : name(question.from) + " \u2013 " + name(value);
  const opening = right ? (question.hinted ? "Right, with a hint, so no point: " : "Right: ") : "Not " + pickedText + ": ";
  const verdict = { right, text: opening + question.reason() };
  answered.set(current, verdict);
  tellVerdict(verdict);
  showTally();
  ui.announce.textContent = verdict.text + " " + ui.tally.textContent + ".";
  ui.goOn.focus();
}

svg.addEventListener("click", (event) => {
  if (!question || !question.edges || dragged) return;
  const picked = event.target.closest("g.edge");
  const edge = picked ? edgeOf.indexOf(picked) : -1;
  if (edge < 0 || !question.edges.includes(edge)) return;
  const [tail, head] = data.edges[edge];
  answer(tail === question.from ? head : tail);
});
ui.predict.addEventListener("click", () => {
  practising = !practising;
  ui.predict.setAttribute("aria-pressed", String(practising));
  showTally();
  ask();
});
ui.hint.addEventListener("click", showHint);
// Go on hides itself: the focus it had goes to Next, not back to the top of the page.
ui.goOn.addEventListener("click", () => {
  const focused = document.activeElement === ui.goOn;
  show(current + 1);
  if (focused) ui.next.focus();
});
