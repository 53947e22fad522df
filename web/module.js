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
