// Try it yourself: the student walks a circuit from where the method begins, an edge at a time,
// each checked at once (an edge away from where the walk stands, one used already, one whose use
// cuts unused edges off, as Fleury's rule forbids), with undo, and at the end a verdict and how
// the walk compares with the circuit the method found. While trying, the drawing shows the
// student's walk, or the walk typed in the box of answerbox.js.
let trying = false;
const tryStart = data.walks.length > 0 ? data.walks[0].vertices[0] : 0;
// The student's walk: its vertices, its edges, and the step (from 1) that took each edge, or 0.
const tried = { vertices: [tryStart], edges: [], stepOf: new Int32Array(data.edges.length) };
const otherEnd = (edge, vertex) => (data.edges[edge][0] === vertex ? data.edges[edge][1] : data.edges[edge][0]);
const listed = (edges) => edges.map(edgeName).join(", ");
// An edge as a walk takes it, from `vertex`.
const edgeFrom = (edge, vertex) => name(vertex) + " \u2013 " + name(otherEnd(edge, vertex));

// The unused edges that can be reached from `vertex` without `without`.
function reachableEdges(vertex, without) {
  const found = new Set(), seen = new Set([vertex]), waiting = [vertex];
  while (waiting.length > 0) {
    const at = waiting.pop();
    for (const edge of edgesAt[at]) {
      if (edge === without || tried.stepOf[edge] > 0 || found.has(edge)) continue;
      found.add(edge);
      const next = otherEnd(edge, at);
      if (!seen.has(next)) { seen.add(next); waiting.push(next); }
    }
  }
  return found;
}

// What is wrong with taking `edge` next, with what it marks, or null.
function mistakeOf(edge) {
  const at = tried.vertices[tried.vertices.length - 1];
  const [tail, head] = data.edges[edge];
  if (tail !== at && head !== at) {
    return { text: "Not " + edgeName(edge) + ": it does not meet " + name(at) + ", where your walk stands. Take an edge at " +
      name(at) + ".", marked: [edge] };
  }
  if (tried.stepOf[edge] > 0) {
    return { text: "Not " + edgeFrom(edge, at) + ": your walk took it already, at step " + tried.stepOf[edge] +
      ", and a circuit walks each edge once.", marked: [edge] };
  }
  const before = reachableEdges(at, -1), after = reachableEdges(otherEnd(edge, at), edge);
  const cut = [...before].filter((other) => other !== edge && !after.has(other)).sort((a, b) => a - b);
  if (cut.length === 0) return null;
  return { text: "Not " + edgeFrom(edge, at) + " yet: it is a bridge of the unused edges, and once it is used " +
    counted(cut.length, "unused edge", "unused edges") + " could no longer be reached: " + listed(cut) +
    ". Take another edge at " + name(at) + " first (Fleury's rule).", marked: [edge], cut };
}

// The verdict once no unused edge is left at the walk's end, and how it compares with the method's.
function endOfTry() {
  const at = tried.vertices[tried.vertices.length - 1];
  const left = data.edges.length - tried.edges.length;
  if (left > 0) {
    return "Your walk is stuck at " + name(at) + ", with no unused edge there and " + counted(left, "edge", "edges") +
      " unused: not an Euler circuit." + (noCircuitBecause ? " The graph has none: " + noCircuitBecause + "." : "");
  }
  if (at !== tryStart) {
    return "Your walk uses every edge once but ends at " + name(at) + ", not at " + name(tryStart) +
      " where it began: an Euler trail, not a circuit.";
  }
  if (data.outcome !== "eulerCircuit") return "Your circuit is an Euler circuit.";
  const method = data.stitched.edges;
  const parted = tried.edges.findIndex((edge, k) => edge !== method[k]);
  if (parted < 0) return "Your circuit is an Euler circuit, the same as the method's.";
  return "Your circuit is an Euler circuit; the method's is a different one: they part at step " + (parted + 1) +
    ", where yours takes " + edgeFrom(tried.edges[parted], tried.vertices[parted]) + " and the method's " +
    edgeFrom(method[parted], tried.vertices[parted]) + ".";
}

// The drawing while trying: the walk's edges in one colour with their steps, the edges a mistake
// marks, the vertices it marks, each vertex's unused edges, and where the walk stands.
function drawTried(shown) {
  const stepOf = new Int32Array(data.edges.length);
  shown.edges.forEach((edge, k) => { if (edge >= 0 && stepOf[edge] === 0) stepOf[edge] = k + 1; });
  const marked = new Set(shown.marked || []), cut = new Set(shown.cut || []);
  edgeOf.forEach((element, edge) => {
    if (!element) return;
    let classes = "edge";
    if (stepOf[edge] > 0) classes += " tried numbered";
    if (marked.has(edge)) classes += " wrong";
    if (cut.has(edge)) classes += " cutoff";
    element.setAttribute("class", classes);
    if (labelOf[edge]) labelOf[edge].textContent = stepOf[edge] > 0 ? String(stepOf[edge]) : "";
  });
  const nodes = new Set(shown.nodes || []);
  const left = data.names.map(() => 0);
  data.edges.forEach(([tail, head], edge) => {
    if (stepOf[edge] > 0) return;
    left[tail]++;
    left[head]++;
  });
  nodeOf.forEach((element, node) => {
    if (element) element.setAttribute("class", "node" + (nodes.has(node) ? " mark" : "") + (node === shown.here ? " here" : ""));
    if (countOf[node]) {
      countOf[node].textContent = String(left[node]);
      countOf[node].setAttribute("class", left[node] === 0 ? "unused spent" : "unused");
    }
  });
  if (shown.here !== undefined && nodeOf[shown.here]) nodeOf[shown.here].style.setProperty("--walk", "#0072B2");
  ui.drawing.classList.add("counting");
  forgetShown();
}

// Where the walk stands and the edges there, as buttons numbered as the field takes them.
const edgesOfferedAtMost = 30;
function offerTry() {
  const at = tried.vertices[tried.vertices.length - 1];
  ui.tryWalk.textContent = "Your walk, " + counted(tried.edges.length, "edge", "edges") + " of " + data.edges.length + ": " +
    tried.vertices.map(name).join(" \u2192 ");
  const edges = edgesAt[at];
  ui.tryEdges.replaceChildren(...edges.slice(0, edgesOfferedAtMost).map((edge, k) => {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = k + 1 + ". " + edgeFrom(edge, at) +
      (tried.stepOf[edge] > 0 ? " (used)" : "");
    button.addEventListener("click", () => takeEdge(edge));
    return button;
  }));
  ui.tryAt.textContent = "At " + name(at) + ": click an edge in the drawing, pick one here, or type its number or the next vertex" +
    (edges.length > edgesOfferedAtMost ? " (" + (edges.length - edgesOfferedAtMost) + " more edges not listed)" : "") + ".";
  ui.tryUndo.setAttribute("aria-disabled", String(tried.edges.length === 0));
}

function tellTry(text, shown) {
  ui.tryShows.textContent = "The drawing shows the walk you build.";
  ui.tryTold.textContent = text;
  ui.announce.textContent = text;
  offerTry();
  drawTried(Object.assign({ edges: tried.edges, here: tried.vertices[tried.vertices.length - 1] }, shown || {}));
}

function takeEdge(edge) {
  const mistake = mistakeOf(edge);
  ui.tryTold.className = mistake ? "wrong" : "right";
  if (mistake) {
    tellTry(mistake.text, mistake);
    return;
  }
  const from = tried.vertices[tried.vertices.length - 1], at = otherEnd(edge, from);
  tried.edges.push(edge);
  tried.vertices.push(at);
  tried.stepOf[edge] = tried.edges.length;
  const stuck = edgesAt[at].every((other) => tried.stepOf[other] > 0);
  const text = "Step " + tried.edges.length + ": " + edgeFrom(edge, from) + ".";
  if (stuck) ui.tryTold.className = tried.edges.length === data.edges.length && at === tryStart ? "right" : "wrong";
  tellTry(stuck ? text + " " + endOfTry() : text);
}

function undoTry() {
  if (tried.edges.length === 0) return;
  const edge = tried.edges.pop();
  tried.vertices.pop();
  tried.stepOf[edge] = 0;
  ui.tryTold.className = "";
  const at = tried.vertices[tried.vertices.length - 1];
  tellTry("Undone: step " + (tried.edges.length + 1) + ", " + edgeFrom(edge, at) + ". Back at " + name(at) + ".");
}

// What the field holds: the number of an edge offered, the next vertex, or an edge by its ends.
function takeTyped() {
  const { names } = walkNames(ui.tryNext.value);
  const at = tried.vertices[tried.vertices.length - 1];
  const unknown = names.find((text) => !vertexNamed.has(text) && !(names.length === 1 && /^\d+$/.test(text)));
  ui.tryTold.className = "wrong";
  if (names.length === 0 || names.length > 2) {
    const example = edgesAt[at].length > 0 ? ", as \"" + name(at) + " " + name(otherEnd(edgesAt[at][0], at)) + "\"" : "";
    tellTry("Type the number of an edge offered, the next vertex, or the two ends of an edge" + example + ".");
  } else if (unknown !== undefined) {
    tellTry("Not " + shownName(unknown) + ": the graph has no vertex of that name.");
  } else if (names.length === 1 && !vertexNamed.has(names[0])) {
    const edge = edgesAt[at][Number(names[0]) - 1];
    if (edge === undefined || Number(names[0]) > edgesOfferedAtMost) {
      tellTry("No edge numbered " + names[0] + " is offered at " + name(at) + ".");
    } else {
      takeEdge(edge);
    }
  } else {
    const [u, v] = names.length === 1 ? [at, vertexNamed.get(names[0])] : names.map((text) => vertexNamed.get(text));
    const edges = edgesBetween.get(pairKey(u, v)) || [];
    if (edges.length === 0) tellTry("Not " + name(u) + " \u2013 " + name(v) + ": the graph has no edge between them.");
    else takeEdge(edges.find((edge) => tried.stepOf[edge] === 0) ?? edges[0]);
  }
  ui.tryNext.value = "";
}

// Every edge can be picked in the drawing while trying: a wide line, unseen, over each.
function offerAllEdges(on) {
  edgeOf.forEach((element) => {
    if (!element) return;
    const hit = element.querySelector(".tryhit");
    if (!on) { if (hit) hit.remove(); return; }
    const piece = element.querySelector("path");
    if (hit || !piece) return;
    const wide = piece.cloneNode(false);
    wide.removeAttribute("stroke");
    wide.setAttribute("class", "hit tryhit");
    element.append(wide);
  });
}

function toggleTry() {
  trying = !trying;
  ui.tryIt.setAttribute("aria-pressed", String(trying));
  ui.trying.hidden = !trying;
  document.body.classList.toggle("trying", trying);
  offerAllEdges(trying);
  if (!trying) {
    forgetShown();
    show(current);
    ui.announce.textContent = "Back to the method's steps. " + stepTold;
    return;
  }
  ui.tryTold.className = "";
  tellTry("Try it yourself: walk a circuit from " + name(tryStart) + ", where the method begins, an edge at a time." +
    (noCircuitBecause ? " This graph has no Euler circuit: " + noCircuitBecause + "." : ""));
}

// A graph without vertices has no walk to try.
ui.tryIt.hidden = data.names.length === 0;
ui.tryIt.addEventListener("click", toggleTry);
ui.tryUndo.addEventListener("click", undoTry);
ui.tryTake.addEventListener("click", takeTyped);
ui.tryNext.addEventListener("keydown", (event) => { if (event.key === "Enter") { event.preventDefault(); takeTyped(); } });
ui.drawing && ui.drawing.addEventListener("click", (event) => {
  if (!trying || dragged) return;
  const picked = event.target.closest("g.edge");
  const edge = picked ? edgeOf.indexOf(picked) : -1;
  if (edge >= 0) takeEdge(edge);
});
