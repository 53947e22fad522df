// The narration as eulersolver wrote it, in its tab.
//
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
