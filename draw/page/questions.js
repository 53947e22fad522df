// The questions of practice, one for each of the method's decisions, read from the trace: at the
// step before a walk takes an edge, which edge; before an examination, at which vertex of the
// solution it finds the next walk's start; before a stitch, in whose place the walk goes. Each is
// made from the lists and counts as they stand at its step, `state`: { walkOf, unused }.

// A generator of numbers in [0, 1) from a seed, mulberry32: the same seed, the same numbers.
function generator(seed) {
  let state = (seed * 2654435761) >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
function shuffled(items, random) {
  const order = items.slice();
  for (let k = order.length - 1; k > 0; k--) {
    const other = Math.floor(random() * (k + 1));
    [order[k], order[other]] = [order[other], order[k]];
  }
  return order;
}

// At most this many choices, the right one always among them: keys 1 to 9 pick them.
const choicesAtMost = 6;
const positionName = (vertices, k) => "Vertex#" + k + "=" + name(vertices[k]);

// A question's hint is made when it is shown, at the question's step, and reads the drawing's counts
// of that step and the solution then (a question keeps no solution of its own): a list of names,
// one of them marked, { before, names, marked }.
function edgeQuestion(next, state) {
  const walk = data.walks[next.walk];
  const from = walk.vertices[next.taken - 1], to = walk.vertices[next.taken];
  const list = listAt(from, state.walkOf);
  const ends = [...new Set(list)];
  const shown = list.map(name).join(", ");
  const reason = "the walk leaves " + name(from) + " by the last unused name in " + name(from) + "'s list: " +
    name(to) + " (the list now: " + shown + ").";
  if (ends.length < 2) return { kind: "edge", forced: "Walk " + (next.walk + 1) + " has one way on from " + name(from) +
    ", to " + name(to) + ": no question here." };
  return { kind: "edge", from, right: to, edges: edgesAt[from].filter((edge) => state.walkOf[edge] < 0),
    ask: "Which edge does walk " + (next.walk + 1) + " take from " + name(from) + "?",
    choices: ends.map((end) => ({ value: end, text: name(from) + " \u2013 " + name(end) })),
    reason: () => reason,
    hint: () => ({ before: name(from) + "'s list now: ", names: list.map(name), marked: list.length - 1 }) };
}

function startQuestion(next, state) {
  const vertices = solutionOf(next.solution).vertices;
  const found = next.index;
  // One choice a vertex, by its first place in the solution: the one found, then the vertices
  // before it, which have no unused edge, then the ones after it that have.
  const seen = new Set([vertices[found]]);
  const before = [], after = [];
  vertices.forEach((vertex, k) => {
    if (seen.has(vertex)) return;
    seen.add(vertex);
    (k < found ? before : state.unused[vertex] > 0 ? after : []).push(k);
  });
  const places = [found, ...before.slice(-3), ...after].slice(0, choicesAtMost);
  // The vertices passed, the last few of a long solution.
  const passed = before.slice(-8).map((k) => name(vertices[k]));
  if (before.length > 8) passed.unshift("\u2026");
  const reason = "the examination goes through the solution in order and stops at the first vertex that still has " +
    "unused edges: " + positionName(vertices, found) + (passed.length > 0 ? " (" + passed.join(", ") + " before it: none left)" : "") + ".";
  const walk = "walk " + (next.walk + 1);
  if (places.length < 2) return { kind: "start", forced: "Only " + positionName(vertices, found) + " can begin " + walk + ": no question here." };
  return { kind: "start", right: found,
    ask: "At which vertex of the solution does the examination find where " + walk + " begins?",
    choices: places.map((k) => ({ value: k, text: positionName(vertices, k) })),
    reason: () => reason,
    hint: () => ({ before: "Unused edges along the solution: ", marked: found,
      names: solutionOf(next.solution).vertices.map((vertex) => name(vertex) + " " + unused[vertex]) }) };
}

function stitchQuestion(next, state, index) {
  const vertices = solutionOf(steps[index].solution).vertices;
  const walk = data.walks[next.walk], start = walk.vertices[0], found = next.index;
  // The places a walk from `start` could seem to go: every place of its start, the ends of the
  // solution and the places beside the one found.
  const places = new Set([found]);
  vertices.forEach((vertex, k) => { if (vertex === start) places.add(k); });
  [found - 1, found + 1, 0, vertices.length - 1].forEach((k) => { if (k >= 0 && k < vertices.length) places.add(k); });
  const choices = [...places].slice(0, choicesAtMost);
  const reason = "walk " + (next.walk + 1) + " begins and ends at " + name(start) + ", where the examination found it, " +
    positionName(vertices, found) + ": it takes the place of that vertex, and the solution passes through the walk there.";
  return { kind: "stitch", right: found,
    ask: "In whose place does walk " + (next.walk + 1) + " go into the solution?",
    choices: choices.map((k) => ({ value: k, text: "in place of " + positionName(vertices, k) })),
    reason: () => reason,
    hint: () => ({ before: "Where the examination found walk " + (next.walk + 1) + "'s start: ", marked: found,
      names: solutionOf(steps[index].solution).vertices.map(name) }) };
}

// The question about the step after `index`, or null when that step decides nothing.
function questionAfter(index, state) {
  const next = steps[index + 1];
  if (!next) return null;
  const make = { edge: edgeQuestion, examine: startQuestion, stitch: stitchQuestion }[next.kind];
  return make ? make(next, state, index) : null;
}

// The choices of `question` in an order drawn from its step's number, never the list's or the
// solution's, and at most choicesAtMost of them. The right one never stands first, or last, in
// two questions running: answering always the first, or always the last, is right at most every
// other time. `previous` is the right one's place in the question before: { first, last }.
function order(question, index, previous) {
  const random = generator(index + 1);
  const others = shuffled(question.choices.filter((choice) => choice.value !== question.right), random)
    .slice(0, choicesAtMost - 1);
  const count = others.length + 1;
  const allowed = [];
  for (let k = 0; k < count; k++) if (!(k === 0 && previous.first) && !(k === count - 1 && previous.last)) allowed.push(k);
  const at = allowed.length > 0 ? allowed[Math.floor(random() * allowed.length)] : Math.floor(random() * count);
  others.splice(at, 0, question.choices.find((choice) => choice.value === question.right));
  question.choices = others;
  return { first: at === 0, last: at === count - 1 };
}

// Every question of the search, by the index of the step it is asked at: the steps are followed
// once, each edge taken in turn, so that a question sees the lists as they stand at its step.
function planQuestions() {
  const walkOf = new Int32Array(data.edges.length).fill(-1);
  const unused = data.removedBy.map((list) => list.length);
  // The lists whose entries each edge removes.
  const removes = data.edges.map(() => []);
  data.removedBy.forEach((list, vertex) => list.forEach((edge) => { if (edge >= 0) removes[edge].push(vertex); }));
  const questions = new Map();
  let previous = { first: false, last: false };
  steps.forEach((step, index) => {
    if (step.kind === "edge") {
      const edge = data.walks[step.walk].edges[step.taken - 1];
      walkOf[edge] = step.walk;
      removes[edge].forEach((vertex) => unused[vertex]--);
    }
    const question = questionAfter(index, { walkOf, unused });
    if (!question) return;
    if (question.choices) previous = order(question, index, previous);
    questions.set(index, question);
  });
  return questions;
}
