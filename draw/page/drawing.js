// The drawing as Graphviz laid it out, made ready to step through once, and redrawn at each step:
// a step only changes classes and texts.
const nodeOf = data.names.map((_, k) => byId("n" + k));
const edgeOf = data.edges.map((_, k) => byId("e" + k));
const labelOf = edgeOf.map((edge) => (edge ? edge.querySelector("text") : null));
const svgNS = "http://www.w3.org/2000/svg";

// Chromium works over every child of a group when one of them changes its outline: with the
// thousands of vertices and edges of a large graph side by side in Graphviz's one group, that
// is most of a step's time. In groups of a few dozen, in the same order, a step touches a few.
const groupSize = 64;
function intoGroups(children) {
  for (let k = 0; k < children.length; k += groupSize) {
    const group = document.createElementNS(svgNS, "g");
    children[k].before(group);
    group.append(...children.slice(k, k + groupSize));
  }
}
const graph = ui.drawing && ui.drawing.querySelector("g.graph");
if (graph) intoGroups([...graph.children].filter((child) => child.matches("g.node, g.edge")));

// An edge's arrowhead stands between the two pieces of its line and shows only once a walk has
// taken the edge: until then a piece of line under it, styled as the line, joins the two.
const pointsOf = (text) => text.trim().split(/[\s,MLC]+/).filter((t) => t !== "").map(Number);
edgeOf.forEach((edge) => {
  const arrow = edge && edge.querySelector('polygon:not([fill="white"])');
  const pieces = edge ? [...edge.querySelectorAll("path")] : [];
  if (!arrow || pieces.length === 0) return;
  const corners = pointsOf(arrow.getAttribute("points"));
  const tip = corners.slice(2, 4);
  const base = [(corners[0] + corners[4]) / 2, (corners[1] + corners[5]) / 2];
  // The end of the piece that stops at the arrowhead: the line end nearest the middle of its base.
  let start = null, nearest = Infinity;
  pieces.forEach((piece) => {
    const p = pointsOf(piece.getAttribute("d"));
    [p.slice(0, 2), p.slice(-2)].forEach(([x, y]) => {
      const d = Math.hypot(x - base[0], y - base[1]);
      if (d < nearest) { nearest = d; start = [x, y]; }
    });
  });
  const bridge = document.createElementNS(svgNS, "path");
  bridge.setAttribute("d", "M" + start[0] + "," + start[1] + "L" + tip[0] + "," + tip[1]);
  bridge.setAttribute("fill", "none");
  bridge.setAttribute("stroke", pieces[0].getAttribute("stroke"));
  bridge.setAttribute("stroke-linecap", "round");
  edge.insertBefore(bridge, arrow);
});

// Each vertex's count of unused edges stands at the top right of its outer border, a little
// smaller than its name, in a group of their own above the drawing.
const counts = document.createElementNS(svgNS, "g");
counts.setAttribute("id", "counts");
const countOf = nodeOf.map((node) => {
  const rings = node ? [...node.querySelectorAll("ellipse")] : [];
  const label = node && node.querySelector("text");
  if (rings.length === 0 || !label) return null;
  const ring = rings[rings.length - 1];
  const [cx, cy, rx, ry] = ["cx", "cy", "rx", "ry"].map((a) => Number(ring.getAttribute(a)));
  const size = 0.8 * Number(label.getAttribute("font-size") || 14);
  const count = document.createElementNS(svgNS, "text");
  count.setAttribute("class", "unused");
  count.setAttribute("x", String(cx + 0.75 * rx));
  count.setAttribute("y", String(cy - 0.7 * ry));
  count.setAttribute("font-size", size.toFixed(2));
  count.setAttribute("font-family", label.getAttribute("font-family") || "sans-serif");
  counts.append(count);
  return count;
});
if (graph) {
  graph.append(counts);
  intoGroups(countOf.filter((count) => count !== null));
}

// Class and label of every edge, class of every node and its count of unused edges, as last
// shown: only changes are applied.
const shownEdge = new Int32Array(data.edges.length).fill(-1);
const shownLabel = new Int32Array(data.edges.length).fill(-1);
const shownNode = data.names.map(() => "");
const shownCount = data.names.map(() => null);
// The walk each edge was taken by at the step shown, or -1, and how many entries of each vertex's
// list the walks so far left.
let walkOf = new Int32Array(data.edges.length), unused = [];
// After another view has drawn on the drawing, the next step redraws every edge and node.
function forgetShown() {
  shownEdge.fill(-1);
  shownLabel.fill(-1);
  shownNode.fill("");
  shownCount.fill(null);
}

function drawEdges(step, about) {
  walkOf = takenAt(step);
  unused = unusedAt(walkOf);
  const place = new Int32Array(data.edges.length);
  solutionOf(step.solution).edges.forEach((edge, k) => { place[edge] = k + 1; });
  const walking = inWalk(step);
  const inThisWalk = new Int32Array(data.edges.length);
  if (walking) {
    const edges = data.walks[step.walk].edges;
    for (let k = 0; k < step.taken; k++) inThisWalk[edges[k]] = k + 1;
  }
  const marked = new Set(about.edges);
  const markedClass = ["read", "current", "stitched", "repaired"].indexOf(about.edgeClass) + 1;
  // While a later walk is made its own numbers stand, and the solution's edges keep their colour
  // without theirs once it has taken an edge: one numbering on screen at every step.
  const later = walking && step.walk > 0 && step.taken > 0;
  // An edge's classes and label are kept as numbers, and made into text only when they change:
  // most steps change two edges of thousands.
  for (let edge = 0; edge < data.edges.length; edge++) {
    const walk = walkOf[edge];
    const walkNumber = place[edge] === 0 ? inThisWalk[edge] : 0;
    const label = later ? walkNumber : place[edge] > 0 ? place[edge] : walkNumber;
    const key = (walk + 1) * 64 + (walkNumber > 0 ? 1 : 0) + (label > 0 ? 2 : 0) +
      (later && place[edge] > 0 ? 4 : 0) + (marked.has(edge) ? 8 * markedClass : 0);
    if (edgeOf[edge] && shownEdge[edge] !== key) {
      let classes = "edge";
      if (walk >= 0) classes += " taken w" + (walk % data.walkColours);
      // The second round of colours is drawn thinner, as in the picture.
      const round = walk >= 0 ? Math.floor(walk / data.walkColours) % data.walkWidths : 0;
      if (round > 0) classes += " r" + round;
      if (walkNumber > 0) classes += " walking";
      if (label > 0) classes += " numbered";
      if (later && place[edge] > 0) classes += " earlier";
      if (marked.has(edge)) classes += " " + about.edgeClass;
      edgeOf[edge].setAttribute("class", classes);
      shownEdge[edge] = key;
    }
    if (labelOf[edge] && shownLabel[edge] !== label) {
      labelOf[edge].textContent = label > 0 ? String(label) : "";
      shownLabel[edge] = label;
    }
  }
}

function drawNodes(step, about) {
  const marked = new Set(about.nodes);
  data.names.forEach((_, node) => {
    let classes = marked.has(node) ? "node mark" : "node";
    if (node === about.here) classes += " here";
    if (nodeOf[node] && shownNode[node] !== classes) {
      nodeOf[node].setAttribute("class", classes);
      shownNode[node] = classes;
    }
    const count = String(unused[node]);
    if (countOf[node] && shownCount[node] !== count) {
      countOf[node].textContent = count;
      countOf[node].setAttribute("class", count === "0" ? "unused spent" : "unused");
      shownCount[node] = count;
    }
  });
  if (about.here !== undefined && nodeOf[about.here]) {
    nodeOf[about.here].style.setProperty("--walk", data.walks[step.walk].colour);
  }
  // The counts tell the unused edges once the lists are whole, after the reading.
  ui.drawing.classList.toggle("counting", step.kind !== "read" && step.kind !== "report");
}
