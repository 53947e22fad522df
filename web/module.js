// The module's calls for JavaScript, over the C functions of module.cpp. Bytes come in and go out
// as Uint8Array; a text given for a name or a file is taken in UTF-8.

function eulerBytes(value) {
  if (value instanceof Uint8Array) return value;
  if (typeof value === "string") return new TextEncoder().encode(value);
  return new Uint8Array(value);
}

// The longest name of a file that file systems take, in bytes.
const eulerLongestName = 255;

// Where the graph file `name` goes in the session's directory, the program's working directory,
// as it would be found in a directory that holds only this file: the name itself, or one after
// ./ parts; null for a name that finds no file there (empty, in another directory, through ..,
// a directory, longer than file systems take). The session's own streams have no name at all, so
// no name reaches them.
function eulerPlace(name) {
  const parts = name.split("/");
  const last = parts.pop();
  if (parts.some((part) => part !== ".") || last === "" || last === "." || last === "..") return null;
  return lengthBytesUTF8(last) <= eulerLongestName ? last : null;
}

// The session's standard output and messages, and the positions that eulerdraw saves: devices
// whose writes go to the functions that the session under way gives, so that no output
// accumulates in the file system.
const eulerWriters = [null, null, null];
let eulerDevices = null;

function eulerDevice(which) {
  if (eulerDevices === null) {
    const major = FS.createDevice.major++;
    eulerDevices = [0, 1, 2].map((k) => {
      const device = FS.makedev(major, k);
      FS.registerDevice(device, {
        read: () => 0,
        write: (stream, buffer, offset, length) => {
          eulerWriters[k](new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length));
          return length;
        },
      });
      return device;
    });
  }
  return eulerDevices[which];
}

// A stream of the file that `make` makes at `path`, opened with `flags`, its name removed at once.
function eulerUnnamed(path, flags, make) {
  make(path);
  try {
    return FS.open(path, flags);
  } finally {
    FS.unlink(path);
  }
}

// Calls `program` with `streams` in the places of descriptors 0, 1 and 2, and then closes them and
// puts back what was there.
function eulerWithStandardStreams(streams, program) {
  const saved = [0, 1, 2].map((k) => FS.streams[k]);
  streams.forEach((stream, k) => {
    FS.streams[stream.fd] = null;
    stream.fd = k;
    FS.streams[k] = stream;
  });
  try {
    return program();
  } finally {
    streams.forEach((stream, k) => {
      FS.close(stream);
      FS.streams[k] = saved[k];
    });
  }
}

// What a session writes: all of it counted, bytes and lines, and its first `keep` bytes kept, cut
// back to the last whole line when there is more.
class EulerOutput {
  constructor(keep) {
    this.keep = keep;
    this.pieces = [];
    this.kept = 0;
    this.bytes = 0;
    this.lineFeeds = 0;
    this.last = 10;
  }

  write(bytes) {
    for (let at = bytes.indexOf(10); at !== -1; at = bytes.indexOf(10, at + 1)) ++this.lineFeeds;
    this.bytes += bytes.length;
    if (bytes.length > 0) this.last = bytes[bytes.length - 1];
    const room = Math.min(this.keep - this.kept, bytes.length);
    if (room > 0) {
      this.pieces.push(bytes.slice(0, room));
      this.kept += room;
    }
  }

  get whole() {
    return this.kept === this.bytes;
  }

  get lines() {
    return this.lineFeeds + (this.last === 10 ? 0 : 1);
  }

  bytesKept() {
    const all = new Uint8Array(this.kept);
    let at = 0;
    for (const piece of this.pieces) {
      all.set(piece, at);
      at += piece.length;
    }
    this.pieces = [];
    if (this.whole) return all;
    const end = all.lastIndexOf(10);
    return end < 0 ? all : all.slice(0, end + 1);
  }
}

// Runs `program` (given the descriptors of the standard streams) with the graph file `name`
// holding `file`, where the name can find it (eulerPlace), and `input` on its standard input. The
// name is taken as the file system takes the program's names, in UTF-8 up to a NUL byte. The
// output is kept up to `keep` bytes; the file is removed after.
function eulerSession(nameBytes, fileBytes, input, keep, program) {
  const name = UTF8ArrayToString(nameBytes, 0, nameBytes.length);
  const place = eulerPlace(name);
  if (place !== null) FS.writeFile("/session/" + place, eulerBytes(fileBytes));
  const output = new EulerOutput(keep);
  const messages = new EulerOutput(1 << 20);
  eulerWriters[0] = (bytes) => output.write(bytes);
  eulerWriters[1] = (bytes) => messages.write(bytes);
  let status;
  try {
    const streams = [
      eulerUnnamed("/tmp/session-input", 0 /* O_RDONLY */, (path) => FS.writeFile(path, input)),
      eulerUnnamed("/tmp/session-output", 1 /* O_WRONLY */, (path) => FS.mkdev(path, eulerDevice(0))),
      eulerUnnamed("/tmp/session-messages", 1 /* O_WRONLY */, (path) => FS.mkdev(path, eulerDevice(1))),
    ];
    status = eulerWithStandardStreams(streams, program);
  } finally {
    if (place !== null) FS.unlink("/session/" + place);
    eulerWriters[0] = eulerWriters[1] = null;
  }
  return { output: output.bytesKept(), bytes: output.bytes, lines: output.lines, whole: output.whole,
           placed: place !== null, status, messages: new TextDecoder().decode(messages.bytesKept()) };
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

// eulersolver's session: the name typed, the graph file of that name. Its answer holds the output
// (its first `keep` bytes, all of it by default, cut back to a whole line), how many bytes and
// lines there were in all, whether the output is whole, whether the name found the file, the
// exit status and the messages.
Module["runSession"] = function (nameBytes, fileBytes, keep = Infinity) {
  const name = eulerBytes(nameBytes);
  const input = new Uint8Array(name.length + 1);
  input.set(name);
  input[name.length] = 10;
  return eulerSession(name, fileBytes, input, keep, () => _eulerRunSession());
};

// eulerdraw -T `format` on the graph file `name` holding `file`; with the bytes of a positions file
// in `positions`, its vertices where that puts them, and with `savePositions`, the positions that it
// drew them at in the answer's `positions` (bytes, or null when it saved none).
Module["draw"] = function (nameBytes, fileBytes, format, positions = null, savePositions = false) {
  if (!["html", "svg", "dot"].includes(format)) throw new Error("unknown format '" + format + "': use html, svg or dot");
  const name = eulerBytes(nameBytes);
  const [positionsFile, savedFile] = ["/tmp/session-positions", "/tmp/session-saved-positions"];
  if (positions !== null) FS.writeFile(positionsFile, eulerBytes(positions));
  const saved = new EulerOutput(Infinity);
  if (savePositions) {
    FS.mkdev(savedFile, eulerDevice(2));
    eulerWriters[2] = (bytes) => saved.write(bytes);
  }
  try {
    const drawn = eulerSession(name, fileBytes, new Uint8Array(0), Infinity, () =>
      eulerWithBytes(eulerBytes(format + "\0"), (formatText) =>
        eulerWithBytes(name, (nameText, nameSize) =>
          _eulerDrawPlaced(nameText, nameSize, formatText, positions !== null ? 1 : 0, savePositions ? 1 : 0))));
    drawn.positions = savePositions && drawn.status === 0 && saved.bytes > 0 ? saved.bytesKept() : null;
    return drawn;
  } finally {
    eulerWriters[2] = null;
    for (const path of [positionsFile, savedFile]) if (FS.analyzePath(path).exists) FS.unlink(path);
  }
};

// What graphvizcalls_web.cpp asks of the Graphviz that the caller gives as M.graphviz(graph, engine,
// format), a function that takes the graph as viz-js's object of it and returns the output as a
// text or throws an Error that says why: {output}, or {failure} with what it said.
Module["eulerGraphviz"] = function (graph, engine, format) {
  try {
    if (typeof Module["graphviz"] !== "function") throw new Error("no Graphviz was given to the module (M.graphviz)");
    return { output: String(Module["graphviz"](graph, engine, format)) };
  } catch (error) {
    return { failure: error instanceof Error ? error.message : String(error) };
  }
};
