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
  };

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
    const bridge = document.createElementNS("http://www.w3.org/2000/svg", "path");
    bridge.setAttribute("d", "M" + start[0] + "," + start[1] + "L" + tip[0] + "," + tip[1]);
    bridge.setAttribute("fill", "none");
    bridge.setAttribute("stroke", pieces[0].getAttribute("stroke"));
    bridge.setAttribute("stroke-linecap", "round");
    edge.insertBefore(bridge, arrow);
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
          nodes: [read.vertex], edges, edgeClass: "read" };
      }
      case "report": {
        const odd = data.odd.flatMap((isOdd, node) => (isOdd ? [node] : []));
        return { text: "Verification: " + data.edgeCount + " edges among " + data.vertexCount + " vertices" +
          (odd.length > 0 ? ", " + odd.length + " of odd degree (marked)" : ", every degree even"), nodes: odd, edges: [] };
      }
      case "lists":
        return { text: "The neighbour lists after the repair", nodes: [],
          edges: data.edges.flatMap((edge, k) => (edge[2] ? [k] : [])), edgeClass: "repaired" };
      case "begin":
        return { text: "Walk 1 begins at Vertices[0]=" + name(walk.vertices[0]), nodes: [walk.vertices[0]], edges: [] };
      case "edge": {
        const edge = walk.edges[step.taken - 1];
        const at = name(walk.vertices[step.taken]);
        const ended = step.taken < walk.edges.length ? "" : walk.closed ? ", back at its start"
          : ", stuck at " + at + ": no unused edge there";
        return { text: "Walk " + (step.walk + 1) + ", edge " + step.taken + ": " + edgeName(edge) + ended,
          nodes: [walk.vertices[step.taken]], edges: [edge], edgeClass: "current" };
      }
      case "examine":
        return { text: "Vertex#" + step.index + "=" + name(walk.vertices[0]) + " of the solution has unused edges: " +
          walkName(step.walk) + " begins there", nodes: [walk.vertices[0]], edges: [], solutionMark: step.index };
      case "stitch":
        return { text: "Stitch: " + walkName(step.walk) + " takes the place of Vertex#" + step.index + " in the solution",
          nodes: [walk.vertices[0]], edges: walk.edges, edgeClass: "stitched",
          solutionNew: [step.index, step.index + walk.vertices.length] };
      default: {
        // A walk that did not close ends the search where it stopped.
        const stuck = walk && !walk.closed ? [walk.vertices[walk.vertices.length - 1]] : [];
        return { text: data.headline, nodes: stuck, edges: [] };
      }
    }
  }

  // Class and label of every edge, and class of every node, as last shown: only changes are applied.
  const shownEdge = data.edges.map(() => "");
  const shownLabel = data.edges.map(() => null);
  const shownNode = data.names.map(() => "");
  let shownWalks = -1, shownSolution = null, shownMarks = [];

  function drawEdges(step, about) {
    const walkOf = new Int32Array(data.edges.length).fill(-1);
    const walking = step.kind === "edge" || step.kind === "examine" || step.kind === "begin";
    for (let walk = 0; walk <= step.walk && walk < data.walks.length; walk++) {
      const edges = data.walks[walk].edges;
      const taken = walk === step.walk ? step.taken : edges.length;
      for (let k = 0; k < taken; k++) walkOf[edges[k]] = walk;
    }
    const place = new Int32Array(data.edges.length);
    solutionOf(step.solution).edges.forEach((edge, k) => { place[edge] = k + 1; });
    const marked = new Set(about.edges);
    data.edges.forEach((_, edge) => {
      let classes = "edge";
      if (walkOf[edge] >= 0) classes += " taken w" + (walkOf[edge] % data.walkColours);
      if (walking && walkOf[edge] === step.walk && place[edge] === 0) classes += " walking";
      if (place[edge] > 0) classes += " numbered";
      if (marked.has(edge)) classes += " " + about.edgeClass;
      if (edgeOf[edge] && shownEdge[edge] !== classes) {
        edgeOf[edge].setAttribute("class", classes);
        shownEdge[edge] = classes;
      }
      const label = place[edge] > 0 ? String(place[edge]) : "";
      if (labelOf[edge] && shownLabel[edge] !== label) {
        labelOf[edge].textContent = label;
        shownLabel[edge] = label;
      }
    });
  }

  function drawNodes(about) {
    const marked = new Set(about.nodes);
    data.names.forEach((_, node) => {
      const classes = marked.has(node) ? "node mark" : "node";
      if (nodeOf[node] && shownNode[node] !== classes) {
        nodeOf[node].setAttribute("class", classes);
        shownNode[node] = classes;
      }
    });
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

  function listSolution(step, about) {
    const solution = solutionOf(step.solution);
    if (shownSolution !== solution.vertices) {
      const items = solution.vertices.map((node) => {
        const item = document.createElement("li");
        item.append(document.createElement("span"));
        item.firstChild.textContent = name(node);
        return item;
      });
      ui.solution.replaceChildren(...items);
      shownSolution = solution.vertices;
      shownMarks = [];
    }
    shownMarks.forEach((item) => item.classList.remove("mark", "new"));
    shownMarks = [];
    const items = ui.solution.children;
    if (about.solutionMark !== undefined && items[about.solutionMark]) {
      items[about.solutionMark].classList.add("mark");
      shownMarks.push(items[about.solutionMark]);
    }
    if (about.solutionNew) {
      for (let k = about.solutionNew[0]; k < about.solutionNew[1] && k < items.length; k++) {
        items[k].classList.add("new");
        shownMarks.push(items[k]);
      }
    }
    // A long solution scrolls to what the step marks in it, and only the list scrolls.
    if (shownMarks.length > 0) ui.solution.scrollTop = shownMarks[0].offsetTop - ui.solution.clientHeight / 3;
  }

  let current = 0;
  function show(index) {
    current = Math.max(0, Math.min(steps.length - 1, index));
    const step = steps[current];
    const about = describe(step);
    drawEdges(step, about);
    drawNodes(about);
    listWalks(step.walk === -1 ? 0 : Math.min(step.walk + 1, data.walks.length));
    listSolution(step, about);
    ui.caption.textContent = about.text;
    const lines = data.narration.slice(step.lines[0], step.lines[1]);
    ui.narration.textContent = lines.length > 0 ? lines.join("\n") + "\n" : "";
    // An examination ends with what it found, below the solution it printed: that is shown first.
    ui.narration.scrollTop = step.kind === "examine" ? ui.narration.scrollHeight : 0;
    ui.silent.hidden = lines.length > 0;
    ui.silent.textContent = "The solver prints nothing at this step: it lists a walk once the walk is made.";
    ui.position.textContent = "Step " + (current + 1) + " of " + steps.length;
    ui.slider.value = String(current + 1);
    // Marked, not disabled: a button that has the focus keeps it at either end.
    for (const button of [ui.first, ui.previous]) button.setAttribute("aria-disabled", String(current === 0));
    for (const button of [ui.next, ui.last]) button.setAttribute("aria-disabled", String(current === steps.length - 1));
    if (current === steps.length - 1) pause();
    const fragment = "#step=" + (current + 1);
    if (location.hash !== fragment) history.replaceState(null, "", fragment);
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
    timer = setInterval(() => show(current + 1), Number(ui.speed.value));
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
  ui.play.addEventListener("click", () => (timer === null ? play() : pause()));
  ui.speed.addEventListener("change", () => { if (timer !== null) { pause(); play(); } });
  ui.slider.addEventListener("input", () => show(Number(ui.slider.value) - 1));
  window.addEventListener("hashchange", () => show(stepOfFragment()));
  document.addEventListener("keydown", (event) => {
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    const tag = event.target.tagName;
    if (tag === "INPUT" || tag === "SELECT") return;
    const moves = { ArrowRight: current + 1, ArrowLeft: current - 1, Home: 0, End: steps.length - 1 };
    if (!(event.key in moves)) return;
    event.preventDefault();
    show(moves[event.key]);
  });

  document.body.classList.add("stepping");
  ui.slider.max = String(steps.length);
  show(stepOfFragment());
})();
