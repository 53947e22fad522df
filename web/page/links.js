// Links that carry a graph in their fragment.
//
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
