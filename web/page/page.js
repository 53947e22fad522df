// The page that runs eulersolver and eulerdraw in the browser: an editor for the graph file, the
// narration exactly as eulersolver writes it, and eulerdraw's own step-through page in a sandboxed
// frame. The programs run in two workers, one narrating and one drawing, so that the narration of a
// large graph comes first and the page stays responsive; Stop ends both and makes them anew.
//
// Names from the graph reach this page's DOM only as text (textContent), with the characters that
// would steer the display shown escaped (shownName); eulerdraw's page, which escapes them itself,
// is shown in a frame whose scripts cannot reach this page.
"use strict";
(() => {
  const element = (id) => document.getElementById(id);
  const ui = {};
  for (const id of ["name", "examples", "open", "graph", "kept", "run", "stop", "share", "link", "status", "notice",
                    "steps", "steps-info", "refused", "save-svg", "narration", "narration-scroll", "narration-space",
                    "narration-info", "save-narration", "edit-all", "about", "about-open", "versions", "licences"]) {
    ui[id.replace(/-(.)/g, (_, letter) => letter.toUpperCase())] = element(id);
  }
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();  // invalid bytes become U+FFFD, as the narration is shown
  const about = JSON.parse(element("about-data").textContent);

  // What the tests read: the last run's bytes (and when it began and was shown, from the page's
  // start, for measuring), and how many runs were asked for and have ended.
  // limitMemory(bytes) makes the workers anew with a cap on their memory (0: the module's own), for
  // the tests to run out of it with a graph of some megabytes; limitNarration(bytes) keeps that much
  // of a narration (0: the page's own bound), for the tests to pass it with a small graph.
  const narrationKept = 50 * 1000 * 1000;
  const page = { lastRun: null, started: 0, finished: 0, maximumMemory: 0, narrationLimit: narrationKept };
  window.eulerPage = page;
  page.limitNarration = (bytes) => {
    page.narrationLimit = bytes || narrationKept;
  };

  // ---- Showing names -------------------------------------------------------------------------------
  // The characters that steer the display instead of showing, as eulerdraw tells them
  // (draw/escaping.cpp): the controls, and the format characters, among which are the bidirectional
  // controls that would turn a name around, the zero-width characters and the tags. What the page
  // shows of a name or a narration has them as escapes, \xNN below U+0080 and \uNNNN above, the
  // narration its tabs and line feeds kept; what runs, downloads and is copied keeps them as they are.
  const steering = "\\x7f-\\x9f\\xad\\u0600-\\u0605\\u061c\\u06dd\\u070f\\u0890\\u0891\\u08e2\\u180e\\u200b-\\u200f" +
    "\\u2028-\\u202e\\u2060-\\u2064\\u2066-\\u206f\\ufeff\\ufff9-\\ufffb\\u{110bd}\\u{110cd}\\u{13430}-\\u{1343f}" +
    "\\u{1bca0}-\\u{1bca3}\\u{1d173}-\\u{1d17a}\\u{e0001}\\u{e0020}-\\u{e007f}";
  const steersInName = new RegExp("[\\x00-\\x1f" + steering + "]", "gu");
  const steersInNarration = new RegExp("[\\x00-\\x08\\x0b-\\x1f" + steering + "]", "gu");
  const escapeOf = (character) => {
    const code = character.codePointAt(0);
    return code < 0x80 ? "\\x" + code.toString(16).toUpperCase().padStart(2, "0")
                       : "\\u" + code.toString(16).toUpperCase().padStart(4, "0");
  };
  const nameShownAtMost = 200;

  // A name as the page shows it: its steering characters escaped, and at most 200 characters of it.
  function shownName(name) {
    const shown = name.replace(steersInName, escapeOf);
    return shown.length > nameShownAtMost ? shown.slice(0, nameShownAtMost) + "\u2026" : shown;
  }

  // Puts `text` of the narration in `element`: each steering character as its escape, marked, the
  // character itself kept for copying.
  function showNarrationText(element, text) {
    if (text.search(steersInNarration) < 0) {
      element.textContent = text;
      return;
    }
    const shown = document.createDocumentFragment();
    let from = 0;
    for (const match of text.matchAll(steersInNarration)) {
      shown.append(text.slice(from, match.index));
      const escape = document.createElement("span");
      escape.className = "escape";
      escape.dataset.character = match[0];
      escape.textContent = escapeOf(match[0]);
      shown.append(escape);
      from = match.index + match[0].length;
    }
    shown.append(text.slice(from));
    element.replaceChildren(shown);
  }

  // ---- The workers -------------------------------------------------------------------------------
  // Their code is the page's own text made into blob: URLs. The module and viz-js see no fetch()
  // and no XMLHttpRequest: both carry their WebAssembly inside, and may look for no other.
  const sealed = (source, exported) => "self." + exported + " = (function (fetch, XMLHttpRequest) {\n" + source +
    "\nreturn " + exported + ";\n}).call(self);\n";
  const moduleSource = sealed(element("module-source").textContent, "createEulerModule");
  const workerSource = element("worker-source").textContent;
  const workerUrl = (drawing) => URL.createObjectURL(new Blob(drawing
    ? [moduleSource, sealed(element("viz-source").textContent, "Viz"), workerSource]
    : [moduleSource, workerSource], { type: "text/javascript" }));
  const urls = { narrating: workerUrl(false), drawing: workerUrl(true) };

  class Stopped extends Error {}

  class ProgramWorker {
    constructor(drawing) {
      this.drawing = drawing;
      this.calls = new Map();
      this.count = 0;
      this.make();
    }

    make() {
      this.worker = new Worker(this.drawing ? urls.drawing : urls.narrating);
      this.worker.onmessage = ({ data }) => {
        const call = this.calls.get(data.id);
        if (!call) return;
        this.calls.delete(data.id);
        if (data.failure !== undefined) call.reject(new Error(data.failure));
        else call.resolve(data);
      };
      this.worker.onerror = (event) => {
        event.preventDefault();
        this.failAll(new Error(event.message || "the worker failed"));
      };
      this.ready = this.call({ job: "start", drawing: this.drawing, maximumMemory: page.maximumMemory });
      this.ready.catch(() => {});
    }

    call(message) {
      const id = ++this.count;
      return new Promise((resolve, reject) => {
        this.calls.set(id, { resolve, reject });
        this.worker.postMessage({ ...message, id });
      });
    }

    async job(message) {
      await this.ready;
      return this.call(message);
    }

    failAll(reason) {
      for (const call of this.calls.values()) call.reject(reason);
      this.calls.clear();
    }

    // Ends what the worker is doing, at once, and starts a fresh one.
    restart(reason) {
      this.worker.terminate();
      this.failAll(reason);
      this.make();
    }
  }

  const narrator = new ProgramWorker(false);
  const drawer = new ProgramWorker(true);
  page.limitMemory = (bytes) => {
    page.maximumMemory = bytes;
    narrator.restart(new Stopped());
    drawer.restart(new Stopped());
  };

  // ---- The editor --------------------------------------------------------------------------------
  // A file opened, dropped, picked or shared is run with its exact bytes until it is edited; from
  // then on the editor's text is the file, in UTF-8.
  const editor = { bytes: null };

  // A text area of megabytes takes the browser seconds to lay out: a larger file shows its
  // beginning, read-only, until the user asks for all of it.
  const editableUpTo = 256 * 1024;

  // `where` tells where the file came from, with its name shown by shownName.
  function setFile(name, bytes, where) {
    ui.name.value = name;
    ui.examples.value = examples[name] !== undefined && equalBytes(bytes, example(name)) ? name : "";
    editor.bytes = bytes;
    const size = bytes.length.toLocaleString("en") + " bytes";
    const large = bytes.length > editableUpTo;
    ui.editAll.hidden = !large;
    ui.graph.readOnly = large;
    if (large) {
      const shown = decoder.decode(bytes.subarray(0, bytes.lastIndexOf(10, 64 * 1024) + 1));
      ui.graph.value = shown + "…\n";
      ui.kept.textContent = where + ", " + size + ": the editor shows its beginning, read-only. Run runs all of it, " +
        "byte for byte.";
      return;
    }
    ui.graph.value = decoder.decode(bytes);
    const same = equalBytes(encoder.encode(ui.graph.value), bytes);
    ui.kept.textContent = where + ", " + size + (same ? "." :
      ": shown as UTF-8 text, which is not byte for byte the file (invalid UTF-8 or carriage returns). " +
      "Run uses the file's own bytes until you edit it.");
  }

  ui.editAll.addEventListener("click", () => {
    ui.graph.value = decoder.decode(editor.bytes);
    ui.graph.readOnly = false;
    ui.editAll.hidden = true;
    ui.kept.textContent = "The whole file, " + editor.bytes.length.toLocaleString("en") +
      " bytes. Run uses its own bytes until you edit it.";
    ui.graph.focus();
  });

  function fileBytes() {
    return editor.bytes || encoder.encode(ui.graph.value);
  }

  function equalBytes(a, b) {
    if (a.length !== b.length) return false;
    for (let k = 0; k < a.length; ++k) if (a[k] !== b[k]) return false;
    return true;
  }

  ui.graph.addEventListener("input", () => {
    if (editor.bytes) ui.kept.textContent = "Edited: the text is the file, in UTF-8.";
    editor.bytes = null;
  });

  // A paste as large as that is taken as a file's bytes, as an opened file is, with the editor's
  // text round it, and shown as its beginning: the text area would take it in for a minute.
  ui.graph.addEventListener("paste", (event) => {
    if (ui.graph.readOnly || !event.clipboardData) return;
    const pasted = event.clipboardData.getData("text/plain");
    if (pasted.length <= editableUpTo) return;
    event.preventDefault();
    const text = ui.graph.value;
    const whole = text.slice(0, ui.graph.selectionStart) + pasted.replace(/\r\n?/g, "\n") + text.slice(ui.graph.selectionEnd);
    setFile(ui.name.value, encoder.encode(whole), "Pasted");
  });

  async function openFile(file) {
    setFile(file.name, new Uint8Array(await file.arrayBuffer()), "Opened " + shownName(file.name));
    run();
  }

  ui.open.addEventListener("change", () => {
    if (ui.open.files.length) openFile(ui.open.files[0]);
    ui.open.value = "";
  });
  ui.graph.addEventListener("dragover", (event) => {
    if (event.dataTransfer.types.includes("Files")) {
      event.preventDefault();
      ui.graph.classList.add("dropping");
    }
  });
  ui.graph.addEventListener("dragleave", () => ui.graph.classList.remove("dropping"));
  ui.graph.addEventListener("drop", (event) => {
    ui.graph.classList.remove("dropping");
    if (event.dataTransfer.files.length) {
      event.preventDefault();
      openFile(event.dataTransfer.files[0]);
    }
  });

  const examples = JSON.parse(element("examples-data").textContent);
  for (const name of Object.keys(examples)) {
    const option = document.createElement("option");
    option.value = option.textContent = name;
    ui.examples.append(option);
  }
  const example = (name) => Uint8Array.from(atob(examples[name]), (c) => c.charCodeAt(0));
  ui.examples.addEventListener("change", () => {
    if (!ui.examples.value) return;
    setFile(ui.examples.value, example(ui.examples.value), "The example " + ui.examples.value);
    run();
  });

  // ---- Running -------------------------------------------------------------------------------------
  function setBusy(busy) {
    ui.run.textContent = busy ? "Running…" : "Run";
    ui.stop.disabled = !busy;
  }

  const plural = (count, one, many) => count.toLocaleString("en") + " " + (count === 1 ? one : many);
  const milliseconds = (value) => (value < 10 ? value.toFixed(1) : Math.round(value).toLocaleString("en")) + " ms";
  const megabytes = (bytes) => (bytes >= 1e6 ? Math.round(bytes / 1e6).toLocaleString("en") + " MB" : plural(bytes, "byte", "bytes"));

  // Why a name found no file, where the programs look for it as they would in a directory that
  // holds only this file (web/module.js): the program's narration says only that it found none.
  function whyNoFile(name) {
    const last = name.split("/").pop();
    if (last === "." || last === ".." || last === "") {
      return shownName(name) + " names a directory, not a file.";
    }
    if (name.includes("/")) {
      return "The page keeps the graph file in a directory of its own, and " + shownName(name) +
        " names one in another directory: name it without a /.";
    }
    return shownName(name) + " is longer than file systems take a file's name (255 bytes).";
  }

  // eulersolver reads the name up to white space; with none, it reads no graph.
  const withoutName = (name) => /^[ \t\n\v\f\r]*$/.test(name);

  async function run() {
    const number = ++page.started;
    const name = ui.name.value;
    const nameBytes = encoder.encode(name);
    const file = fileBytes();
    const begun = performance.now();
    if (page.finished !== number - 1) {  // a run still going is of no use now
      narrator.restart(new Stopped());
      drawer.restart(new Stopped());
    }
    if (withoutName(name)) {
      setBusy(false);
      ui.status.textContent = "The file has no name: type one above, which eulersolver asks for before it reads the graph.";
      ui.stepsInfo.textContent = "No step-through without a file name.";
      page.finished = number;
      return;
    }
    setBusy(true);
    ui.status.textContent = "Running eulersolver on " + shownName(name) + "…";
    ui.stepsInfo.textContent = "Drawing…";
    ui.saveSvg.disabled = true;
    ui.saveNarration.disabled = true;
    const current = () => number === page.started;

    const keep = page.narrationLimit;
    const narrating = narrator.job({ job: "run", name: nameBytes, file, keep }).then((result) => {
      if (!current()) return;
      page.lastRun = { name, file, output: result.output, bytes: result.bytes, lines: result.lines, whole: result.whole,
                       status: result.status, messages: result.messages, begun };
      showNarration(result, keep);
      page.lastRun.shown = performance.now();
      ui.saveNarration.disabled = false;
      ui.saveNarration.title = result.whole ? "" : "The narration's first " + megabytes(result.output.length);
      ui.status.textContent = "eulersolver: " + plural(result.lines, "line", "lines") + ", " +
        plural(result.bytes, "byte", "bytes") + " in " + milliseconds(result.milliseconds) +
        (result.whole ? "" : ", more than the page keeps: the Narration shows its first " + megabytes(keep)) +
        (result.status === 0 ? "." : ", then it stopped with status " + result.status + ": " + result.messages.trim()) +
        (result.placed ? "" : " " + whyNoFile(name));
      // A module that has run out of memory is not trusted with the next run.
      if (result.status !== 0) narrator.restart(new Stopped());
    }, (failure) => {
      if (!current() || failure instanceof Stopped) return;
      ui.status.textContent = "eulersolver could not run in this browser: " + failure.message;
      narrator.restart(new Stopped());
    });

    const drawing = drawer.job({ job: "draw", name: nameBytes, file, format: "html" }).then((result) => {
      if (!current()) return;
      page.lastDrawing = { name, file, status: result.status, messages: result.messages };
      if (result.status === 0) {
        ui.refused.hidden = true;
        ui.steps.hidden = false;
        ui.steps.srcdoc = decoder.decode(result.output);
        ui.saveSvg.disabled = false;
        ui.stepsInfo.textContent = "eulerdraw's page of " + shownName(name) + ", drawn in " + milliseconds(result.milliseconds) + ".";
      } else {
        refuse(result.messages.trim() || "eulerdraw stopped with status " + result.status + ".");
        drawer.restart(new Stopped());
      }
    }, (failure) => {
      if (!current() || failure instanceof Stopped) return;
      refuse("eulerdraw could not run in this browser: " + failure.message);
      drawer.restart(new Stopped());
    });

    await Promise.all([narrating, drawing]);
    if (current()) {
      setBusy(false);
      page.finished = number;
    }
  }

  function refuse(message) {
    ui.steps.hidden = true;
    ui.steps.srcdoc = "";
    ui.refused.textContent = message;
    ui.refused.hidden = false;
    ui.stepsInfo.textContent = "No step-through for this graph.";
  }

  ui.run.addEventListener("click", run);
  ui.stop.addEventListener("click", () => {
    ++page.started;
    narrator.restart(new Stopped());
    drawer.restart(new Stopped());
    setBusy(false);
    ui.status.textContent = "Stopped.";
    ui.stepsInfo.textContent = "Stopped.";
    page.finished = page.started;
  });
  document.addEventListener("keydown", (event) => {
    if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      run();
    }
  });

  // ---- The narration ---------------------------------------------------------------------------------
  // A narration of tens of megabytes has hundreds of thousands of lines: beyond a few thousand only
  // the lines in view are in the DOM, each a fixed height, and scrolling puts others in their place.
  // A browser's element cannot be taller than some millions of pixels, so a longer narration
  // scrolls a shorter space, each pixel of it more than a pixel of lines.
  const wholeUpTo = 5000;
  const tallest = 4000000;
  const narrationLines = { text: "", starts: new Uint32Array(1), count: 0, height: 20 };

  // Shows the narration that a run kept, `result.output`: the whole of it, or its first lines
  // when the run wrote more than `keep` bytes, said so with the counts of all it wrote.
  function showNarration(result, keep) {
    const text = decoder.decode(result.output);
    const starts = [0];
    for (let at = text.indexOf("\n"); at !== -1 && at + 1 < text.length; at = text.indexOf("\n", at + 1)) {
      starts.push(at + 1);
    }
    const count = text.length === 0 ? 0 : starts.length;
    Object.assign(narrationLines, { text, starts: Uint32Array.from(starts), count });
    ui.narrationScroll.scrollTop = 0;
    const escaped = (text.match(steersInNarration) || []).length;
    const info = (result.whole ? plural(count, "line", "lines") + ", exactly as eulersolver wrote them"
      : "The narration is longer than this page keeps (" + megabytes(keep) + "): here are its first " +
        plural(count, "line", "lines") + " of " + plural(result.lines, "line", "lines") + ", " +
        plural(result.bytes, "byte", "bytes") + ", exactly as eulersolver wrote them. For all of it, run eulersolver " +
        "itself, the native program, on this file") +
      (escaped === 0 ? "" : "; " + plural(escaped, "character that would reorder or hide text is", "characters that " +
        "would reorder or hide text are") + " shown as a marked escape, such as \\u202E, and copied as written");
    if (count <= wholeUpTo) {
      ui.narrationScroll.classList.remove("long");
      ui.narrationSpace.style.height = "";
      ui.narrationSpace.style.minWidth = "";
      ui.narration.style.top = "";
      showNarrationText(ui.narration, text);
      ui.narrationInfo.textContent = info + ".";
      return;
    }
    let longest = 0;
    for (let k = 0; k < count; ++k) {
      longest = Math.max(longest, (k + 1 < count ? starts[k + 1] : text.length) - starts[k]);
    }
    ui.narrationScroll.classList.add("long");
    ui.narration.textContent = "x";
    narrationLines.height = ui.narration.getBoundingClientRect().height || 20;
    ui.narrationSpace.style.height = Math.min(count * narrationLines.height, tallest) + "px";
    ui.narrationSpace.style.minWidth = longest + 2 + "ch";
    ui.narrationInfo.textContent = info + "; only those in view are on the page, so search the download.";
    showLinesInView();
  }

  // What is copied of the narration is what eulersolver wrote: each escape as its character.
  ui.narration.addEventListener("copy", (event) => {
    const selection = document.getSelection();
    if (!selection || selection.rangeCount === 0) return;
    const copied = selection.getRangeAt(0).cloneContents();
    const escapes = copied.querySelectorAll("span.escape");
    if (escapes.length === 0) return;
    escapes.forEach((escape) => escape.replaceWith(escape.dataset.character));
    event.clipboardData.setData("text/plain", copied.textContent);
    event.preventDefault();
  });

  function showLinesInView() {
    if (!ui.narrationScroll.classList.contains("long")) return;
    const { text, starts, count, height } = narrationLines;
    const view = ui.narrationScroll;
    const rows = view.clientHeight / height;
    const room = view.scrollHeight - view.clientHeight;
    const exact = room > 0 ? (view.scrollTop / room) * Math.max(0, count - rows) : 0;
    const first = Math.min(Math.floor(exact), Math.max(0, count - 1));
    const shown = Math.ceil(rows) + 2;
    const end = Math.min(count, first + shown);
    ui.narration.style.top = view.scrollTop - (exact - first) * height + "px";
    showNarrationText(ui.narration, text.slice(starts[first], end < count ? starts[end] : text.length));
  }
  ui.narrationScroll.addEventListener("scroll", showLinesInView, { passive: true });
  window.addEventListener("resize", showLinesInView);

  // ---- Downloads -----------------------------------------------------------------------------------
  function download(bytes, fileName, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement("a");
    link.href = url;
    link.download = fileName;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }
  const stem = (name) => name.replace(/\.[^.]*$/, "").replace(/[\\/:*?"<>|\x00-\x1f]/g, "_") || "graph";

  ui.saveNarration.addEventListener("click", () => {
    const run = page.lastRun;
    if (run) download(run.output, stem(run.name) + (run.whole ? "-narration.txt" : "-narration-beginning.txt"), "text/plain");
  });
  ui.saveSvg.addEventListener("click", async () => {
    const drawn = page.lastDrawing;
    if (!drawn) return;
    ui.saveSvg.disabled = true;
    try {
      const result = await drawer.job({ job: "draw", name: encoder.encode(drawn.name), file: drawn.file, format: "svg" });
      if (result.status === 0) download(result.output, stem(drawn.name) + ".svg", "image/svg+xml");
      else ui.stepsInfo.textContent = result.messages.trim();
    } catch (failure) {
      if (!(failure instanceof Stopped)) ui.stepsInfo.textContent = "No SVG: " + failure.message;
    } finally {
      ui.saveSvg.disabled = page.lastDrawing !== drawn;
    }
  });

  // ---- Links -----------------------------------------------------------------------------------------
  // #graph= and the name, a line feed and the file's bytes, compressed (raw DEFLATE) in base64url.
  // A link that does not open a graph is a BadLink; one whose graph is not whole, a DamagedLink.
  class BadLink extends Error {}
  class DamagedLink extends BadLink {}
  const mostInLink = 64 * 1024 * 1024;

  async function deflate(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream("deflate-raw"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  async function inflate(bytes) {
    const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate-raw")).getReader();
    const pieces = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > mostInLink) {
        reader.cancel();
        throw new BadLink("its graph is larger than 64 MB");
      }
      pieces.push(value);
    }
    const whole = new Uint8Array(size);
    let at = 0;
    for (const piece of pieces) {
      whole.set(piece, at);
      at += piece.length;
    }
    return whole;
  }

  function base64url(bytes) {
    let binary = "";
    for (let k = 0; k < bytes.length; k += 0x8000) binary += String.fromCharCode(...bytes.subarray(k, k + 0x8000));
    return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  }

  // Browsers take links of up to about 2 million characters.
  const longestLink = 2000000;

  ui.share.addEventListener("click", async () => {
    const name = encoder.encode(ui.name.value);
    const file = fileBytes();
    const payload = new Uint8Array(name.length + 1 + file.length);
    payload.set(name);
    payload[name.length] = 10;
    payload.set(file, name.length + 1);
    let fragment;
    try {
      fragment = "#graph=" + base64url(await deflate(payload));
    } catch (failure) {
      ui.status.textContent = "This browser cannot make the link: " + failure.message;
      return;
    }
    if (location.href.split("#")[0].length + fragment.length > longestLink) {
      ui.status.textContent = "The graph is too large for a link: it would take " +
        plural(fragment.length, "character", "characters") + ", and browsers take about 2 million.";
      return;
    }
    history.replaceState(null, "", fragment);
    ui.link.value = location.href;
    ui.link.hidden = false;
    ui.link.focus();
    ui.link.select();
    let copied = false;
    try {
      await navigator.clipboard.writeText(ui.link.value);
      copied = true;
    } catch (_) {
      // Not every page may write to the clipboard (a file:// page, say): the link is selected.
    }
    ui.status.textContent = (copied ? "The link is copied" : "The link is in the box above, selected: copy it") +
      " (" + plural(ui.link.value.length, "character", "characters") + ").";
  });

  // What a link picks up in a mail or a sentence: white space where it was broken into lines, and
  // after it punctuation (a full stop, a closing bracket or quote), none of which base64url has.
  const linkPunctuation = /[.,;:!?'"\u2019\u201d)\]}>]+$/;

  // The graph of the fragment `fragment` (of location.hash), and the fragment as it is made,
  // without what the link picked up.
  async function graphOfFragment(fragment) {
    let text = fragment;
    try {
      text = decodeURIComponent(fragment);
    } catch (_) {
      // A % that begins no character: the graph, of base64url, has none, and says so below.
    }
    const match = /^#graph=([^]*)$/.exec(text);
    if (!match) throw new BadLink("it does not end in #graph= and a graph");
    const encoded = match[1].replace(/\s+/g, "").replace(linkPunctuation, "");
    const stray = /[^A-Za-z0-9_-]/u.exec(encoded);
    if (stray) {
      throw new DamagedLink("its graph holds \u201c" + shownName(stray[0]) + "\u201d, which a link made by this page " +
        "never holds there");
    }
    const cut = "its graph ends too soon or is changed. Copy the whole link, to its last character (mail programs " +
      "may break a long link into lines)";
    // Four characters of base64url hold three bytes: one left over holds none, and is a cut.
    if (encoded.length === 0 || encoded.length % 4 === 1) throw new DamagedLink(cut);
    const binary = atob(encoded.replace(/-/g, "+").replace(/_/g, "/"));
    const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
    if (typeof DecompressionStream === "undefined") throw new BadLink("this browser cannot decompress its graph");
    let payload;
    try {
      payload = await inflate(bytes);
    } catch (failure) {
      if (failure instanceof BadLink) throw failure;
      throw new DamagedLink(cut);
    }
    const end = payload.indexOf(10);
    if (end < 0) throw new DamagedLink("its graph has no file name");
    return { name: new TextDecoder("utf-8", { fatal: false }).decode(payload.subarray(0, end)),
             file: payload.slice(end + 1), fragment: "#graph=" + encoded };
  }

  function notify(message) {
    ui.notice.textContent = message;
    ui.notice.hidden = !message;
  }

  async function openFragment() {
    if (location.hash === "" || location.hash === "#") return false;
    try {
      const { name, file, fragment } = await graphOfFragment(location.hash);
      if (fragment !== location.hash) history.replaceState(null, "", fragment);
      setFile(name, file, "From the link");
      notify("");
      return true;
    } catch (failure) {
      if (!(failure instanceof BadLink)) throw failure;
      notify((failure instanceof DamagedLink ? "This link is cut short or damaged: " : "This link does not open a graph: ") +
        failure.message + ". The page shows an example instead.");
      return false;
    }
  }

  window.addEventListener("hashchange", async () => {
    if (await openFragment()) run();
  });

  // ---- Views ---------------------------------------------------------------------------------------
  const tabs = [...document.querySelectorAll("[role=tab]")];
  function selectTab(tab) {
    for (const other of tabs) {
      const selected = other === tab;
      other.setAttribute("aria-selected", String(selected));
      other.tabIndex = selected ? 0 : -1;
      element(other.getAttribute("aria-controls")).hidden = !selected;
    }
    showLinesInView();
  }
  tabs.forEach((tab, k) => {
    tab.addEventListener("click", () => selectTab(tab));
    tab.addEventListener("keydown", (event) => {
      const step = { ArrowRight: 1, ArrowLeft: -1 }[event.key];
      if (!step) return;
      const next = tabs[(k + step + tabs.length) % tabs.length];
      selectTab(next);
      next.focus();
    });
  });

  // ---- About ---------------------------------------------------------------------------------------
  function addVersion(text) {
    const item = document.createElement("li");
    item.textContent = text;
    ui.versions.append(item);
  }
  narrator.ready.then(({ versions }) => addVersion("eulersolver and eulerdraw " + versions.eulersolver +
    ", compiled to WebAssembly"));
  drawer.ready.then(({ versions }) => addVersion("Graphviz " + versions.graphviz + ", compiled to WebAssembly by viz-js " +
    about.vizjs));
  for (const licence of about.licences) {
    const details = document.createElement("details");
    const summary = document.createElement("summary");
    const text = document.createElement("pre");
    summary.textContent = licence.title;
    text.textContent = licence.text;
    details.append(summary, text);
    ui.licences.append(details);
  }
  ui.aboutOpen.addEventListener("click", () => ui.about.showModal());

  // ---- The start: a shared graph, or an example ------------------------------------------------------
  (async () => {
    if (!(await openFragment())) {
      const first = examples["stitches.txt"] ? "stitches.txt" : Object.keys(examples)[0];
      setFile(first, example(first), "The example " + first);
    }
    run();
  })();
})();
