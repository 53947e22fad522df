// Names and narrations as the page shows them.
//
// The characters that steer the display instead of showing, as eulerdraw tells them
// (src/escaping.cpp): the controls, and the format characters, among which are the bidirectional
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
