// The words and the marks of each step, from the trace alone.

// What a step is about, in words, and what it marks.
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
      const found = data.outcome === "eulerCircuit";
      return { text: data.headline, nodes: stuck, edges: [], part: found ? 5 : 6, why: found ? "" : whyNoCircuit() };
    }
  }
}

// Why the search found no Euler circuit, from the trace's outcome.
function whyNoCircuit() {
  const last = data.walks[data.walks.length - 1];
  const odd = data.odd.flatMap((isOdd, node) => (isOdd ? [name(node)] : []));
  const oddText = odd.length === 0 ? "" : " " + (odd.length > 4 ? odd.length + " vertices" : odd.join(", ")) +
    (odd.length === 1 ? " has" : " have") + " odd degree, and every vertex of a circuit has even degree.";
  switch (data.outcome) {
    case "emptyGraph": return " Here: the graph has no edge to walk.";
    case "firstWalkNotClosed":
    case "laterWalkNotClosed":
      return " Here: walk " + data.walks.length + " stuck at " + name(last.vertices[last.vertices.length - 1]) +
        ", not back at " + name(last.vertices[0]) + "." + oddText;
    case "notConnected":
      return " Here: every walk closed, but " + data.edgesLeft + (data.edgesLeft === 1 ? " edge is" : " edges are") +
        " left that no walk reached from the solution: the graph is in pieces." + oddText;
    default: return "";
  }
}
