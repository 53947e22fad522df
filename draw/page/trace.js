// The search as the page's data (#search) records it, and what a step reads of it: the walks, the
// solution after each stitch and each list after each step, all as the solver made them.
const data = JSON.parse(document.getElementById("search").textContent);
const steps = data.steps;

const name = (node) => (node >= 0 ? data.names[node] : "");
const edgeName = (edge) => name(data.edges[edge][0]) + " \u2013 " + name(data.edges[edge][1]);
const walkName = (walk) => "walk " + (walk + 1) + " from " + name(data.walks[walk].vertices[0]);

const edgesAt = data.names.map(() => []);
data.edges.forEach(([tail, head], edge) => {
  edgesAt[tail].push(edge);
  if (head !== tail) edgesAt[head].push(edge);
});

// The edges between two vertices, for the steps that read a line of the file.
const pairKey = (u, v) => (u < v ? u + "," + v : v + "," + u);
const edgesBetween = new Map();
data.edges.forEach(([tail, head], edge) => {
  const key = pairKey(tail, head);
  if (!edgesBetween.has(key)) edgesBetween.set(key, []);
  edgesBetween.get(key).push(edge);
});

// The solution after the first `count` walks have gone into it, as vertices and as the edges
// between them: the entries of the stitched solution that were in it by then. Most steps ask for
// the same one as the step before.
let latestSolution = null;
function solutionOf(count) {
  if (latestSolution && latestSolution.count === count) return latestSolution;
  const stitched = data.stitched;
  latestSolution = { count, vertices: stitched.vertices.filter((_, k) => stitched.since[k] <= count),
    edges: stitched.edges.filter((_, k) => stitched.edgeSince[k] <= count) };
  return latestSolution;
}

// The walk that has taken each edge at `step`, or -1.
function takenAt(step) {
  const walkOf = new Int32Array(data.edges.length).fill(-1);
  for (let walk = 0; walk <= step.walk && walk < data.walks.length; walk++) {
    const edges = data.walks[walk].edges;
    const taken = walk === step.walk ? step.taken : edges.length;
    for (let k = 0; k < taken; k++) walkOf[edges[k]] = walk;
  }
  return walkOf;
}

// Whether an entry of a list is still there when the edges that `walkOf` marks have been taken.
const remains = (removedBy, walkOf) => removedBy < 0 || walkOf[removedBy] < 0;

// The list of `vertex` without the entries that the edges taken so far removed.
const listAt = (vertex, walkOf) => data.lists[vertex].filter((_, k) => remains(data.removedBy[vertex][k], walkOf));

// How many entries of each vertex's list the edges taken so far left.
const unusedAt = (walkOf) =>
  data.removedBy.map((list) => list.reduce((left, by) => left + (remains(by, walkOf) ? 1 : 0), 0));

// Whether the step's walk is being made: its edges so far carry their places in it.
const inWalk = (step) => step.kind === "edge" || step.kind === "examine" || step.kind === "begin" ||
  (step.kind === "outcome" && step.walk > 0 && !data.walks[step.walk].closed);
