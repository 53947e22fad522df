// A walk typed as vertex names, judged as eulercheck judges an answer, in its words: the names
// cut as a graph file's are, a line at a time, with commas and arrows only separating them; the
// graph's edges counted from the lists after the repair, as a multiset of pairs of ends.
const vertexNamed = new Map(data.names.map((text, vertex) => [text, vertex]));
const isWordCharacter = (c) => /^[A-Za-z0-9.]$/.test(c);
const isBlank = (c) => c === " " || (c >= "\t" && c <= "\r");
function closesToken(c, next) {
  if (",:;+-*!(){}".includes(c)) return true;
  const doubled = { "=": "=", "/": "/", ">": "=", "<": "=", "&": "&", "|": "|" };
  if (c in doubled) return next !== doubled[c];
  return isWordCharacter(c) && !isWordCharacter(next);
}

// The tokens of one line: one space is put between tokens, then the text is cut at its spaces, a
// quoted part kept whole (and closed at the line's end when it is open).
function lineTokens(line) {
  const tokens = [];
  let state = "between", token = "", inQuote = false;
  const put = (c) => {
    if (state === "between") {
      if (c === " ") return;
      token = c;
      state = c === '"' ? "quoted" : "plain";
    } else if (state === "plain") {
      if (c !== " ") token += c;
      else { tokens.push(token); state = "between"; }
    } else {
      token += c;
      if (c === '"') { tokens.push(token); state = "between"; }
    }
  };
  const characters = [...line];
  characters.forEach((c, k) => {
    const next = k + 1 < characters.length ? characters[k + 1] : "";
    if (inQuote) {
      put(isBlank(c) ? " " : c);
      if (c === '"') inQuote = false;
      return;
    }
    const u = isBlank(c) ? " " : c, n = isBlank(next) ? " " : next;
    if (u === '"') {
      put('"');
      inQuote = true;
    } else if (u === " ") {
      if (n !== " ") put(" ");
    } else {
      put(u);
      if (closesToken(u, n) && n !== " ") put(" ");
    }
  });
  if (inQuote) put('"');
  if (state !== "between") tokens.push(token);
  return tokens;
}

// The names of a walk, and whether a zero byte ends it early.
function walkNames(text) {
  const zero = text.indexOf("\0");
  const names = [];
  let afterDash = false;
  (zero >= 0 ? text.slice(0, zero) : text).split("\n").flatMap(lineTokens).forEach((token) => {
    const dash = token === "-";
    const separates = dash || token === "," || (afterDash && token === ">");
    afterDash = dash;
    const stripped = token.replace(/^\u2192+/, "");
    if (!separates && stripped !== "") names.push(stripped);
  });
  return { names, zero: zero >= 0 };
}

// A name as a verdict shows it: control characters as \xHH, a long one cut, as eulercheck does.
const shownAtMost = 200;
function shownName(text) {
  let shown = text.replace(/[\u0000-\u001f\u007f]/g, (c) => "\\x" + c.charCodeAt(0).toString(16).toUpperCase().padStart(2, "0"))
    .replace(/[\u0080-\u009f\u200b-\u200f\u2028-\u202e\u2060-\u2069\ufeff]/g,
      (c) => "\\u" + c.charCodeAt(0).toString(16).toUpperCase().padStart(4, "0"));
  const bytes = new TextEncoder().encode(shown);
  if (bytes.length > shownAtMost) shown = new TextDecoder().decode(bytes.slice(0, shownAtMost)).replace(/\ufffd$/, "") + "\u2026";
  return shown;
}

// The names' ids as the graph file first names them, which orders the two ends of an edge.
const nameOrder = new Int32Array(data.names.length).fill(-1);
{
  let seen = 0;
  const see = (vertex) => { if (vertex >= 0 && nameOrder[vertex] < 0) nameOrder[vertex] = seen++; };
  data.linesRead.forEach((read) => { see(read.vertex); read.neighbors.forEach(see); });
  data.names.forEach((_, vertex) => see(vertex));
}
const lowEnd = (u, v) => (nameOrder[u] <= nameOrder[v] ? [u, v] : [v, u]);

// Each pair of ends that the lists name: its entries at either end, in the order first named.
const pairs = new Map(), pairOrder = [];
data.lists.forEach((list, vertex) => list.forEach((neighbor) => {
  const [low, high] = lowEnd(vertex, neighbor), key = pairKey(low, high);
  if (!pairs.has(key)) { pairs.set(key, { low, high, atLow: 0, atHigh: 0, used: 0 }); pairOrder.push(pairs.get(key)); }
  const pair = pairs.get(key);
  if (nameOrder[vertex] <= nameOrder[neighbor]) pair.atLow++;
  else pair.atHigh++;
}));
const pairTimes = (pair) => (pair.low === pair.high ? pair.atLow >> 1 : Math.min(pair.atLow, pair.atHigh));
const totalEdges = pairOrder.reduce((sum, pair) => sum + pairTimes(pair), 0);
const pairName = (pair) => shownName(name(pair.low)) + "-" + shownName(name(pair.high));
const counted = (count, one, many) => count + " " + (count === 1 ? one : many);
const timesWord = (count) => (count === 1 ? "once" : count === 2 ? "twice" : count + " times");
const ordinal = (n) => n + (n % 100 >= 11 && n % 100 <= 13 ? "th" : ["th", "st", "nd", "rd"][n % 10] || "th");
const namedAtMost = 5;

// Why the graph has no Euler circuit at all, or "".
function graphFault() {
  if (totalEdges === 0) return "it has no edges";
  const odd = data.lists.flatMap((list, vertex) => (list.length % 2 ? [vertex] : []));
  if (odd.length > 0) {
    return counted(odd.length, "vertex has", "vertices have") + " odd degree: " + odd.slice(0, namedAtMost)
      .map((vertex) => shownName(name(vertex)) + " (degree " + data.lists[vertex].length + ")").join(", ") +
      (odd.length > namedAtMost ? ", ..." : "");
  }
  const disagreeing = pairOrder.find((pair) => (pair.low === pair.high ? pair.atLow % 2 : pair.atLow !== pair.atHigh));
  if (disagreeing) {
    const [low, high] = [disagreeing.low, disagreeing.high].map((vertex) => shownName(name(vertex)));
    return disagreeing.low === disagreeing.high ? low + " lists itself " + timesWord(disagreeing.atLow) +
      ", and a loop is listed twice" : low + " lists " + high + " " + timesWord(disagreeing.atLow) + " but " + high +
      " lists " + low + " " + timesWord(disagreeing.atHigh);
  }
  const part = data.names.map((_, vertex) => vertex);
  const root = (v) => { while (part[v] !== v) v = part[v] = part[part[v]]; return v; };
  pairOrder.forEach((pair) => {
    if (pairTimes(pair) === 0) return;
    const a = root(pair.low), b = root(pair.high);
    part[Math.max(a, b)] = Math.min(a, b);
  });
  const through = [];
  const seen = new Set();
  data.lists.forEach((list, vertex) => {
    if (list.length === 0 || seen.has(root(vertex))) return;
    seen.add(root(vertex));
    through.push(vertex);
  });
  if (through.length <= 1) return "";
  return "its edges form " + through.length + " parts that do not meet: " + through.slice(0, namedAtMost)
    .map((vertex) => "one through " + shownName(name(vertex))).join(", ") + (through.length > namedAtMost ? ", ..." : "");
}
const noCircuitBecause = graphFault();

// The drawn edge of a pair that the walk has not drawn yet, or -1.
function drawnEdge(u, v, taken) {
  const edges = edgesBetween.get(pairKey(u, v)) || [];
  const free = edges.find((edge) => !taken.has(edge));
  return free !== undefined ? free : edges.length > 0 ? edges[0] : -1;
}

// Judges the walk that `text` holds. Returns its verdict in eulercheck's words, the edges it drew
// in order, and what the first mistake marks: vertices, edges, and the edges it left unused.
function checkWalk(text) {
  const result = { verdict: "", right: false, edges: [], nodes: [], marked: [], cut: [], here: undefined };
  if (noCircuitBecause) {
    result.verdict = "the graph has no Euler circuit: " + noCircuitBecause;
    return result;
  }
  pairOrder.forEach((pair) => { pair.used = 0; });
  const { names, zero } = walkNames(text);
  const taken = new Set();
  const not = (fault) => { result.verdict = "not an Euler circuit: " + fault; return result; };
  let first = -1, last = -1;
  for (let k = 0; k < names.length; k++) {
    const vertex = vertexNamed.has(names[k]) ? vertexNamed.get(names[k]) : -1;
    if (vertex < 0) {
      if (last >= 0) result.here = last;
      return not("name " + (k + 1) + ", " + shownName(names[k]) + ", is not a vertex of the graph");
    }
    if (k === 0) first = vertex;
    if (k > 0) {
      const pair = pairs.get(pairKey(last, vertex));
      const where = "step " + k + ", from " + shownName(name(last)) + " to " + shownName(name(vertex)) + ", ";
      if (!pair) {
        result.nodes = [last, vertex];
        return not(where + "is not an edge of the graph");
      }
      const times = pairTimes(pair);
      if (pair.used >= times) {
        result.marked = edgesBetween.get(pairKey(last, vertex)) || [];
        result.nodes = [last, vertex];
        return not(where + "takes " + (last === vertex ? "the loop at " + shownName(name(last)) : "the edge " +
          pairName(pair)) + " a " + ordinal(times + 1) + " time; the graph has it " + timesWord(times));
      }
      pair.used++;
      const edge = drawnEdge(last, vertex, taken);
      taken.add(edge);
      result.edges.push(edge);
    }
    last = vertex;
    result.here = vertex;
  }
  if (zero) return not(names.length === 0 ? "a zero byte comes before its first name; an answer is text"
    : "a zero byte follows name " + names.length + "; an answer is text");
  if (names.length === 0) return not("it names no vertex");
  if (first !== last) {
    result.nodes = [first, last];
    return not("it ends at " + shownName(name(last)) + ", not at " + shownName(name(first)) + " where it began");
  }
  const used = names.length - 1;
  if (used < totalEdges) {
    const left = [];
    pairOrder.forEach((pair) => { for (let n = pairTimes(pair) - pair.used; n > 0; n--) left.push(pair); });
    result.cut = data.edges.flatMap((_, edge) => (taken.has(edge) ? [] : [edge]));
    return not("it leaves " + counted(totalEdges - used, "edge", "edges") + " unused: " +
      left.slice(0, namedAtMost).map(pairName).join(", ") + (left.length > namedAtMost ? ", ..." : ""));
  }
  result.right = true;
  result.verdict = "an Euler circuit";
  return result;
}
