// The editor of the graph file, and the files opened, dropped and picked.
//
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
