// Predicting the next edge: at a step whose next step takes an edge, the page asks which one the
// walk takes, and the pick is told right or wrong with the reason, the lists' order.
let practising = false, question = null;
const tally = { right: 0, asked: 0 };
function showTally() {
  ui.tally.textContent = practising || tally.asked > 0 ? "Right " + tally.right + " of " + tally.asked : "";
}
function clearChoices() {
  if (question) question.edges.forEach((edge) => {
    if (!edgeOf[edge]) return;
    edgeOf[edge].classList.remove("choice");
    const hit = edgeOf[edge].querySelector(".hit");
    if (hit) hit.remove();
  });
  question = null;
  ui.question.hidden = true;
  ui.choices.replaceChildren();
}
function ask() {
  clearChoices();
  const next = steps[current + 1];
  if (!practising || !next || next.kind !== "edge") return;
  const walk = data.walks[next.walk];
  const from = walk.vertices[next.taken - 1];
  const edges = edgesAt[from].filter((edge) => walkOf[edge] < 0);
  // The neighbours that an edge of `from` still leads to, one choice each, in the list's order.
  const list = listAt(from, walkOf);
  const ends = [...new Set(list)];
  question = { from, to: walk.vertices[next.taken], edges, list };
  ui.ask.textContent = "Which edge does walk " + (next.walk + 1) + " take from " + name(from) + "? " +
    "Click it in the drawing, or pick it here (keys 1 to 9):";
  const buttons = ends.map((end, k) => {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = (k < 9 ? k + 1 + ". " : "") + name(from) + " \u2013 " + name(end);
    button.addEventListener("click", () => answer(end));
    return button;
  });
  ui.choices.replaceChildren(...buttons);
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
  ui.question.hidden = false;
}
function answer(end) {
  if (!question) return;
  const { from, to, list } = question;
  const right = end === to;
  tally.asked++;
  if (right) tally.right++;
  const reason = "the walk leaves " + name(from) + " by the last name in its list of unused neighbours, " + name(to) +
    " (the list now: " + list.map(name).join(", ") + "): the order of the file decides.";
  ui.verdict.textContent = (right ? "Right: " : "Not " + name(from) + " \u2013 " + name(end) + ": ") + reason;
  ui.verdict.className = right ? "right" : "wrong";
  ui.verdict.hidden = false;
  showTally();
  show(current + 1);
}
svg.addEventListener("click", (event) => {
  if (!question || dragged) return;
  const picked = event.target.closest("g.edge");
  const edge = picked ? edgeOf.indexOf(picked) : -1;
  if (edge < 0 || !question.edges.includes(edge)) return;
  const [tail, head] = data.edges[edge];
  answer(tail === question.from ? head : tail);
});
ui.predict.addEventListener("click", () => {
  practising = !practising;
  ui.predict.setAttribute("aria-pressed", String(practising));
  if (!practising) ui.verdict.hidden = true;
  showTally();
  ask();
});
