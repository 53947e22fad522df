// Steps through the search that the data in #search records. The drawing was laid out once;
// a step only changes classes and texts. Names go into the page as text, never as markup.
"use strict";
(function () {
  const data = JSON.parse(document.getElementById("search").textContent);
  const steps = data.steps;
  const byId = (id) => document.getElementById(id);
  const nodeOf = data.names.map((_, k) => byId("n" + k));
  const edgeOf = data.edges.map((_, k) => byId("e" + k));
  const labelOf = edgeOf.map((edge) => (edge ? edge.querySelector("text") : null));
  const ui = {
    caption: byId("caption"), narration: byId("narration"), silent: byId("silent"), walks: byId("walks"),
    solution: byId("solution"), position: byId("position"), slider: byId("slider"), play: byId("play"),
    speed: byId("speed"), first: byId("first"), previous: byId("previous"), next: byId("next"), last: byId("last"),
    walking: byId("walking"), whole: byId("whole"), parts: byId("parts").children, told: byId("told"), drawing: document.querySelector("#drawing svg"),
    predict: byId("predict"), tally: byId("tally"), question: byId("question"), ask: byId("ask"), choices: byId("choices"),
    verdict: byId("verdict"),
  };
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
  // between them. Stitching splices a walk in place of the vertex it starts from; a copy is kept
  // every so many walks, so that any step is a few splices away.
  const keptEvery = 32;
  const kept = [{ count: 0, vertices: [], edges: [] }];
  let latest = kept[0];
  function solutionOf(count) {
    if (latest.count === count) return latest;
    let from = latest.count < count ? latest : kept[Math.min(Math.floor(count / keptEvery), kept.length - 1)];
    let vertices = from.vertices.slice(), edges = from.edges.slice();
    for (let walk = from.count; walk < count; walk++) {
      const made = data.walks[walk];
      if (walk === 0) {
        vertices = made.vertices.slice();
        edges = made.edges.slice();
      } else {
        vertices.splice(made.position, 1, ...made.vertices);
        edges.splice(made.position, 0, ...made.edges);
      }
      if ((walk + 1) % keptEvery === 0 && kept.length === (walk + 1) / keptEvery) {
        kept.push({ count: walk + 1, vertices: vertices.slice(), edges: edges.slice() });
      }
    }
    latest = { count, vertices, edges };
    return latest;
  }

  const name = (node) => (node >= 0 ? data.names[node] : "");
  const edgeName = (edge) => name(data.edges[edge][0]) + " \u2013 " + name(data.edges[edge][1]);
  const walkName = (walk) => "walk " + (walk + 1) + " from " + name(data.walks[walk].vertices[0]);

  // What each step is about, in words, and what it marks.
  function describe(step) {
    const walk = data.walks[step.walk];
    switch (step.kind) {
      case "read": {
        const read = data.linesRead[step.index];
        const edges = read.neighbors.flatMap((neighbor) => edgesBetween.get(pairKey(read.vertex, neighbor)) || []);
        return { text: "The file lists the neighbours of " + read.name + ": " + read.neighbors.length + " edges",
          nodes: [read.vertex], edges, edgeClass: "read", part: 0 };
      }
      case "report": {
        const odd = data.odd.flatMap((isOdd, node) => (isOdd ? [node] : []));
        return { text: "Verification: " + data.edgeCount + " edges among " + data.vertexCount + " vertices" +
          (odd.length > 0 ? ", " + odd.length + " of odd degree (marked)" : ", every degree even"), nodes: odd, edges: [],
          part: 0 };
      }
      case "lists":
        return { text: "The neighbour lists after the repair", nodes: [],
          edges: data.edges.flatMap((edge, k) => (edge[2] ? [k] : [])), edgeClass: "repaired", part: 0 };
      case "begin":
        return { text: "Walk 1 begins at Vertices[0]=" + name(walk.vertices[0]), nodes: [walk.vertices[0]], edges: [],
          here: walk.vertices[0], part: 1 };
      case "edge": {
        const edge = walk.edges[step.taken - 1];
        const at = name(walk.vertices[step.taken]);
        const ended = step.taken < walk.edges.length ? "" : walk.closed ? ", back at its start"
          : ", stuck at " + at + ": no unused edge there";
        return { text: "Walk " + (step.walk + 1) + ", edge " + step.taken + ": " + edgeName(edge) + ended,
          nodes: [walk.vertices[step.taken]], edges: [edge], edgeClass: "current", here: walk.vertices[step.taken],
          part: step.walk === 0 ? 1 : 3 };
      }
      case "examine":
        return { text: "Vertex#" + step.index + "=" + name(walk.vertices[0]) + " of the solution has unused edges: " +
          walkName(step.walk) + " begins there", nodes: [walk.vertices[0]], edges: [], solutionMark: step.index,
          here: walk.vertices[0], part: 2 };
      case "stitch":
        return { text: "Stitch: " + walkName(step.walk) + " takes the place of Vertex#" + step.index + " in the solution",
          nodes: [walk.vertices[0]], edges: walk.edges, edgeClass: "stitched",
          solutionNew: [step.index, step.index + walk.vertices.length], part: 4 };
      default: {
        // A walk that did not close ends the search where it stopped.
        const stuck = walk && !walk.closed ? [walk.vertices[walk.vertices.length - 1]] : [];
        return { text: data.headline, nodes: stuck, edges: [], part: 5 };
      }
    }
  }

  // Class and label of every edge, class of every node and its count of unused edges, as last
  // shown: only changes are applied.
  const shownEdge = new Int32Array(data.edges.length).fill(-1);
  const shownLabel = new Int32Array(data.edges.length).fill(-1);
  const shownNode = data.names.map(() => "");
  const shownCount = data.names.map(() => null);
  let shownWalks = -1, shownSolution = null, shownMarks = [];
  // The walk each edge was taken by at the step shown, or -1, and how many edges of each vertex's
  // list no walk has taken yet.
  let walkOf = new Int32Array(data.edges.length), unused = [];

  // Whether the step's walk is being made: its edges so far carry their places in it.
  const inWalk = (step) => step.kind === "edge" || step.kind === "examine" || step.kind === "begin" ||
    (step.kind === "outcome" && step.walk > 0 && !data.walks[step.walk].closed);

  function drawEdges(step, about) {
    walkOf = new Int32Array(data.edges.length).fill(-1);
    for (let walk = 0; walk <= step.walk && walk < data.walks.length; walk++) {
      const edges = data.walks[walk].edges;
      const taken = walk === step.walk ? step.taken : edges.length;
      for (let k = 0; k < taken; k++) walkOf[edges[k]] = walk;
    }
    const place = new Int32Array(data.edges.length);
    solutionOf(step.solution).edges.forEach((edge, k) => { place[edge] = k + 1; });
    const walking = inWalk(step);
    const inThisWalk = new Int32Array(data.edges.length);
    if (walking) {
      const edges = data.walks[step.walk].edges;
      for (let k = 0; k < step.taken; k++) inThisWalk[edges[k]] = k + 1;
    }
    unused = data.lists.map((list) => list.length);
    const marked = new Set(about.edges);
    const markedClass = ["read", "current", "stitched", "repaired"].indexOf(about.edgeClass) + 1;
    const later = walking && step.walk > 0;
    // An edge's classes and label are kept as numbers, and made into text only when they change:
    // most steps change two edges of thousands.
    for (let edge = 0; edge < data.edges.length; edge++) {
      const walk = walkOf[edge];
      if (walk >= 0) {
        unused[data.edges[edge][0]]--;
        unused[data.edges[edge][1]]--;
      }
      const walkNumber = place[edge] === 0 ? inThisWalk[edge] : 0;
      const key = (walk + 1) * 64 + (walkNumber > 0 ? 1 : 0) + (place[edge] > 0 || walkNumber > 0 ? 2 : 0) +
        (later && place[edge] > 0 ? 4 : 0) + (marked.has(edge) ? 8 * markedClass : 0);
      if (edgeOf[edge] && shownEdge[edge] !== key) {
        let classes = "edge";
        if (walk >= 0) classes += " taken w" + (walk % data.walkColours);
        if (walkNumber > 0) classes += " walking";
        if (place[edge] > 0 || walkNumber > 0) classes += " numbered";
        if (later && place[edge] > 0) classes += " earlier";
        if (marked.has(edge)) classes += " " + about.edgeClass;
        edgeOf[edge].setAttribute("class", classes);
        shownEdge[edge] = key;
      }
      const label = place[edge] > 0 ? place[edge] : walkNumber;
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
      const count = String(Math.max(0, unused[node]));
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

  // The vertices of the walk being made, in its colour; a long one by its last vertices.
  const walkShownAtMost = 200;
  function listWalking(step) {
    const walking = inWalk(step);
    ui.walking.hidden = !walking;
    if (!walking) return;
    const walk = data.walks[step.walk];
    const vertices = walk.vertices.slice(Math.max(0, step.taken + 1 - walkShownAtMost), step.taken + 1);
    ui.walking.style.setProperty("--colour", walk.colour);
    const left = walk.edges.length - step.taken;
    ui.walking.textContent = "Walk " + (step.walk + 1) + " so far, " + step.taken + (step.taken === 1 ? " edge: " : " edges: ") +
      (step.taken + 1 > walkShownAtMost ? "\u2026 \u2192 " : "") + vertices.map(name).join(" \u2192 ") +
      (step.kind === "outcome" || left > 0 ? "" : walk.closed ? " (closed)" : " (stuck)");
  }

  let shownPart = null;
  function markPart(about) {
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

  let current = 0, shownAbout = null, addressTimer = 0;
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
    ui.caption.textContent = about.text;
    ui.silent.hidden = tell(step, false) > 0;
    ui.silent.textContent = "The solver prints nothing at this step: it lists a walk once the walk is made.";
    ui.position.textContent = "Step " + (current + 1) + " of " + steps.length;
    ui.slider.value = String(current + 1);
    // Marked, not disabled: a button that has the focus keeps it at either end.
    for (const button of [ui.first, ui.previous]) button.setAttribute("aria-disabled", String(current === 0));
    for (const button of [ui.next, ui.last]) button.setAttribute("aria-disabled", String(current === steps.length - 1));
    if (current === steps.length - 1) pause();
    shownAbout = about;
    follow(about);
    ask(step);
    // The address follows the step once the stepping rests: replacing it costs a millisecond.
    clearTimeout(addressTimer);
    addressTimer = setTimeout(() => {
      const fragment = "#step=" + (current + 1);
      if (location.hash !== fragment) history.replaceState(null, "", fragment);
    }, 200);
  }

  // Zoom and pan: the drawing's viewBox, between the whole drawing and a twentieth of it.
  const svg = ui.drawing;
  const whole = svg.viewBox.baseVal ? { x: svg.viewBox.baseVal.x, y: svg.viewBox.baseVal.y,
    w: svg.viewBox.baseVal.width, h: svg.viewBox.baseVal.height } : null;
  let view = whole && { ...whole };
  const zoomStep = 2, zoomMost = 20;
  function setView(next) {
    if (!whole) return;
    const w = Math.min(whole.w, Math.max(whole.w / zoomMost, next.w));
    const h = w * whole.h / whole.w;
    const x = Math.min(whole.x + whole.w - w, Math.max(whole.x, next.x + (next.w - w) / 2));
    const y = Math.min(whole.y + whole.h - h, Math.max(whole.y, next.y + (next.h - h) / 2));
    view = { x, y, w, h };
    svg.setAttribute("viewBox", [x, y, w, h].map((v) => v.toFixed(2)).join(" "));
    svg.dataset.zoom = (whole.w / w).toFixed(3);
  }
  // The point of the drawing under the screen point (px, py).
  function drawingPoint(px, py) {
    const point = svg.createSVGPoint();
    point.x = px;
    point.y = py;
    return point.matrixTransform(svg.getScreenCTM().inverse());
  }
  function zoomBy(factor, px, py) {
    if (!whole) return;
    const box = svg.getBoundingClientRect();
    const at = px === undefined ? drawingPoint(box.left + box.width / 2, box.top + box.height / 2) : drawingPoint(px, py);
    const w = Math.min(whole.w, Math.max(whole.w / zoomMost, view.w / factor));
    const scale = w / view.w;
    setView({ x: at.x - (at.x - view.x) * scale, y: at.y - (at.y - view.y) * scale, w, h: view.h * scale });
  }
  const resetView = () => whole && setView({ ...whole });
  // A step whose vertex or edges lie outside the part in view brings them into the middle of it.
  function follow(about) {
    if (!whole || view.w >= whole.w) return;
    const shown = about.here !== undefined ? [nodeOf[about.here]] : about.nodes.slice(0, 8).map((node) => nodeOf[node])
      .concat(about.edges.slice(0, 8).map((edge) => edgeOf[edge]));
    const toView = svg.getScreenCTM().inverse();
    let left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
    shown.forEach((element) => {
      if (!element) return;
      const box = element.getBBox(), matrix = toView.multiply(element.getScreenCTM());
      [[box.x, box.y], [box.x + box.width, box.y + box.height]].forEach(([x, y]) => {
        const p = new DOMPoint(x, y).matrixTransform(matrix);
        left = Math.min(left, p.x); right = Math.max(right, p.x); top = Math.min(top, p.y); bottom = Math.max(bottom, p.y);
      });
    });
    if (left > right) return;
    if (left >= view.x && right <= view.x + view.w && top >= view.y && bottom <= view.y + view.h) return;
    setView({ x: (left + right) / 2 - view.w / 2, y: (top + bottom) / 2 - view.h / 2, w: view.w, h: view.h });
  }
  // The buttons and keys zoom about the middle, and keep the step in sight.
  const zoomIn = () => { zoomBy(zoomStep); follow(shownAbout); };
  const zoomOut = () => { zoomBy(1 / zoomStep); follow(shownAbout); };
  byId("zoomin").addEventListener("click", zoomIn);
  byId("zoomout").addEventListener("click", zoomOut);
  byId("zoomreset").addEventListener("click", resetView);
  svg.addEventListener("wheel", (event) => {
    event.preventDefault();
    zoomBy(Math.pow(zoomStep, -event.deltaY / 200), event.clientX, event.clientY);
  }, { passive: false });
  // One pointer drags the drawing, two pinch it; a press that hardly moves is a click.
  const pointers = new Map();
  let dragged = false;
  svg.addEventListener("pointerdown", (event) => {
    pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    dragged = false;
  });
  svg.addEventListener("pointermove", (event) => {
    const before = pointers.get(event.pointerId);
    if (!before || !whole) return;
    const others = [...pointers].filter(([id]) => id !== event.pointerId).map(([, p]) => p);
    if (others.length === 1) {
      const other = others[0];
      const apart = (p) => Math.hypot(p.x - other.x, p.y - other.y);
      const ratio = apart({ x: event.clientX, y: event.clientY }) / Math.max(1, apart(before));
      zoomBy(ratio, (event.clientX + other.x) / 2, (event.clientY + other.y) / 2);
      dragged = true;
    } else if (others.length === 0) {
      if (!dragged && Math.hypot(event.clientX - before.x, event.clientY - before.y) < 5) return;
      if (!dragged) svg.setPointerCapture(event.pointerId);
      dragged = true;
      svg.classList.add("dragging");
      const from = drawingPoint(before.x, before.y), to = drawingPoint(event.clientX, event.clientY);
      setView({ x: view.x - (to.x - from.x), y: view.y - (to.y - from.y), w: view.w, h: view.h });
    }
    pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
  });
  const lift = (event) => {
    pointers.delete(event.pointerId);
    svg.classList.remove("dragging");
  };
  svg.addEventListener("pointerup", lift);
  svg.addEventListener("pointercancel", lift);

  // Predicting the next edge: at a step whose next step takes an edge, the page asks which one the
  // walk takes, and the pick is told right or wrong with the reason, the lists' order.
  let practising = false, question = null;
  const tally = { right: 0, asked: 0 };
  // The list of `vertex` at the step shown, without the entries that the walks so far removed:
  // a walk leaves a vertex by the last entry of its list and removes the first entry of the
  // vertex it left from the other end's list.
  function listNow(vertex, step) {
    const list = data.lists[vertex].slice();
    for (let walk = 0; walk <= step.walk && walk < data.walks.length; walk++) {
      const edges = data.walks[walk].edges;
      const taken = walk === step.walk ? step.taken : edges.length;
      for (let k = 0; k < taken; k++) {
        const [tail, head] = data.edges[edges[k]];
        if (tail === vertex) list.pop();
        const at = head === vertex ? list.indexOf(tail) : -1;
        if (at >= 0) list.splice(at, 1);
      }
    }
    return list;
  }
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
  function ask(step) {
    clearChoices();
    const next = steps[current + 1];
    if (!practising || !next || next.kind !== "edge") return;
    const walk = data.walks[next.walk];
    const from = walk.vertices[next.taken - 1];
    const edges = edgesAt[from].filter((edge) => walkOf[edge] < 0);
    // The neighbours that an edge of `from` still leads to, one choice each, in the list's order.
    const ends = [...new Set(listNow(from, step))];
    question = { from, to: walk.vertices[next.taken], edges, list: listNow(from, step) };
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
    ask(steps[current]);
  });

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
    timer = setInterval(() => (question ? pause() : show(current + 1)), Number(ui.speed.value));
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
    if (question && /^[1-9]$/.test(event.key)) {
      const choice = ui.choices.children[Number(event.key) - 1];
      if (choice) {
        event.preventDefault();
        choice.click();
      }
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
})();
