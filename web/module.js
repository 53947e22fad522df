// The module's calls for JavaScript, over the C functions of module.cpp. Bytes come in and go out
// as Uint8Array; a text given for a name or a file is taken in UTF-8.

function eulerBytes(value) {
  if (value instanceof Uint8Array) return value;
  if (typeof value === "string") return new TextEncoder().encode(value);
  return new Uint8Array(value);
}

// Runs `program` with the graph file `name` holding `file`, where the name can be a file: not in
// a directory that does not exist, nor one that names a directory or a device, nor an empty one.
// The name is taken as the file system takes the program's names, in UTF-8 up to a NUL byte. The
// file is removed after, with the session's own files.
function eulerSession(nameBytes, fileBytes, input, program) {
  const name = UTF8ArrayToString(nameBytes, 0, nameBytes.length);
  let written = false;
  const existing = name === "" ? null : FS.analyzePath(name);
  if (existing !== null && existing.parentExists && (!existing.exists || FS.isFile(existing.object.mode))) {
    try {
      FS.writeFile(name, eulerBytes(fileBytes));
      written = true;
    } catch (error) {
      // Not a place for a file: the program finds none there, as it would find none anywhere.
    }
  }
  FS.writeFile("/tmp/session-input", input);
  let status;
  try {
    status = program();
  } finally {
    if (written) FS.unlink(name);
  }
  const output = FS.readFile("/tmp/session-output");
  const messages = new TextDecoder().decode(FS.readFile("/tmp/session-messages"));
  ["/tmp/session-input", "/tmp/session-output", "/tmp/session-messages"].forEach((path) => FS.unlink(path));
  return { output, status, messages };
}

// Calls `fn` with `bytes` copied into the module's memory, as a pointer and a size, and frees
// them after.
function eulerWithBytes(bytes, fn) {
  const block = _malloc(Math.max(bytes.length, 1));
  if (block === 0) throw new Error("out of memory");
  HEAPU8.set(bytes, block);
  try {
    return fn(block, bytes.length);
  } finally {
    _free(block);
  }
}

Module["runSession"] = function (nameBytes, fileBytes) {
  const name = eulerBytes(nameBytes);
  const input = new Uint8Array(name.length + 1);
  input.set(name);
  input[name.length] = 10;
  return eulerSession(name, fileBytes, input, () => _eulerRunSession());
};

Module["draw"] = function (nameBytes, fileBytes, format) {
  if (!["html", "svg", "dot"].includes(format)) throw new Error("unknown format '" + format + "': use html, svg or dot");
  const name = eulerBytes(nameBytes);
  return eulerSession(name, fileBytes, new Uint8Array(0), () =>
    eulerWithBytes(eulerBytes(format + "\0"), (formatText) =>
      eulerWithBytes(name, (nameText, nameSize) => _eulerDraw(nameText, nameSize, formatText))));
};

// What graphvizcalls_web.cpp asks of the Graphviz that the caller gives as M.graphviz(dot, engine,
// format), a function that returns the output as a text or throws an Error that says why.
Module["eulerGraphviz"] = function (dot, engine, format) {
  if (typeof Module["graphviz"] !== "function") throw new Error("no Graphviz was given to the module (M.graphviz)");
  return String(Module["graphviz"](dot, engine, format));
};

// A text in UTF-8 in a block of the module's memory, which the module frees; 0 without memory.
Module["eulerText"] = function (text) {
  const size = lengthBytesUTF8(text) + 1;
  const block = _malloc(size);
  if (block !== 0) stringToUTF8(text, block, size);
  return block;
};

// Lays `dot` out with `engine` and gives the layout as numbers, in points, y upwards: the box
// round it; the count of vertices, then each one's centre, width and height; the count of edges,
// then each one's tail and head (the vertices' places in that list), the width and height of its
// label (0 for none), the count of its curve's points and the points, its pieces joined.
Module["eulerLayOut"] = function (dot, engine) {
  const laid = JSON.parse(Module["eulerGraphviz"](dot, engine, "json"));
  const numbers = (laid.bb || "0,0,0,0").split(",").map(Number);
  const point = (text) => text.split(",").slice(0, 2).map(Number);
  const vertices = (laid.objects || []).filter((object) => object.pos !== undefined);
  const index = new Map(vertices.map((vertex, k) => [vertex._gvid, k]));
  numbers.push(vertices.length);
  for (const vertex of vertices) numbers.push(...point(vertex.pos), Number(vertex.width) * 72, Number(vertex.height) * 72);
  const edges = laid.edges || [];
  numbers.push(edges.length);
  for (const edge of edges) {
    // The label's box: the white ground that Graphviz draws under its number, else its text.
    let size = [0, 0];
    const points = (edge._ldraw_ || []).filter((op) => op.op === "P" || op.op === "p").flatMap((op) => op.points);
    const text = (edge._ldraw_ || []).find((op) => op.op === "T");
    if (points.length > 0) {
      const xs = points.map((p) => p[0]);
      const ys = points.map((p) => p[1]);
      size = [Math.max(...xs) - Math.min(...xs), Math.max(...ys) - Math.min(...ys)];
    } else if (text !== undefined) {
      size = [text.width, 1.2 * ((edge._ldraw_.find((op) => op.op === "F") || { size: 14 }).size)];
    }
    // This Graphviz has no fonts: it estimates the width of a text, narrower than a browser
    // draws it, by about the room that Graphviz's libraries leave round a number measured in its
    // fonts. The number's box is taken that much wider, so that its arrowhead stands clear of it.
    if (size[0] > 0) size[0] += 6;
    const curve = [];
    (edge.pos || "").split(";").forEach((piece) => {
      const piecePoints = piece.trim().split(/\s+/).filter((t) => t !== "" && !/^[se],/.test(t)).map(point);
      curve.push(...(curve.length > 0 ? piecePoints.slice(1) : piecePoints));
    });
    numbers.push(index.get(edge.tail) ?? 0, index.get(edge.head) ?? 0, size[0], size[1], curve.length, ...curve.flat());
  }
  return Float64Array.from(numbers);
};
