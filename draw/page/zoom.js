// Zoom and pan: the drawing's viewBox, between the whole drawing and a twentieth of it.
const svg = ui.drawing;
const whole = svg.viewBox.baseVal ? { x: svg.viewBox.baseVal.x, y: svg.viewBox.baseVal.y,
  w: svg.viewBox.baseVal.width, h: svg.viewBox.baseVal.height } : null;
let view = whole && { ...whole };
const zoomStep = 2, zoomMost = 20;
// Printed, a drawing wider than tall goes on a landscape page, the text beside it.
if (whole && whole.w > whole.h) {
  const landscape = document.createElement("style");
  landscape.textContent = "@page { size: landscape; }";
  document.head.append(landscape);
  document.body.classList.add("wide");
}
// The height of the part in view for each unit of its width: the drawing's own, or on a phone the
// box's that shows it (openOnPhone). The view is never wider than what shows the whole drawing.
let aspect = whole ? whole.h / whole.w : 1;
const widest = () => Math.max(whole.w, whole.h / aspect);
// Where a part of `size` starts along one axis of the drawing, moved from `start` no further than
// its edge; a part larger than the drawing has it in its middle.
const along = (start, size, wholeStart, wholeSize) => (size >= wholeSize ? wholeStart - (size - wholeSize) / 2 :
  Math.min(wholeStart + wholeSize - size, Math.max(wholeStart, start)));
function setView(next) {
  if (!whole) return;
  const w = Math.min(widest(), Math.max(whole.w / zoomMost, next.w));
  const h = w * aspect;
  const x = along(next.x + (next.w - w) / 2, w, whole.x, whole.w);
  const y = along(next.y + (next.h - h) / 2, h, whole.y, whole.h);
  view = { x, y, w, h };
  svg.setAttribute("viewBox", [x, y, w, h].map((v) => v.toFixed(2)).join(" "));
  svg.dataset.zoom = (whole.w / w).toFixed(3);
}
// The point of the drawing under the screen point (px, py).
function drawingPoint(px, py) {
  const point = svg.createSVGPoint();
  point.x = px;
  point.y = py;
  return point.matrixTransform(svg.getScreenCTM().inverse());
}
function zoomBy(factor, px, py) {
  if (!whole) return;
  const box = svg.getBoundingClientRect();
  const at = px === undefined ? drawingPoint(box.left + box.width / 2, box.top + box.height / 2) : drawingPoint(px, py);
  const w = Math.min(widest(), Math.max(whole.w / zoomMost, view.w / factor));
  const scale = w / view.w;
  setView({ x: at.x - (at.x - view.x) * scale, y: at.y - (at.y - view.y) * scale, w, h: view.h * scale });
}
const resetView = () => whole && setView({ ...whole, w: widest(), h: widest() * aspect });
// Shift and an arrow move the part in view by a fifth of it, (dx, dy) its direction.
const panShare = 0.2;
const panBy = (dx, dy) => view && setView({ x: view.x + dx * panShare * view.w, y: view.y + dy * panShare * view.h,
  w: view.w, h: view.h });
// A step whose vertex or edges lie outside the part in view brings them into the middle of it.
function follow(about) {
  if (!whole || (view.w >= whole.w && view.h >= whole.h)) return;
  const shown = about.here !== undefined ? [nodeOf[about.here]] : about.nodes.slice(0, 8).map((node) => nodeOf[node])
    .concat(about.edges.slice(0, 8).map((edge) => edgeOf[edge]));
  const toView = svg.getScreenCTM().inverse();
  let left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
  shown.forEach((element) => {
    if (!element) return;
    const box = element.getBBox(), matrix = toView.multiply(element.getScreenCTM());
    [[box.x, box.y], [box.x + box.width, box.y + box.height]].forEach(([x, y]) => {
      const p = new DOMPoint(x, y).matrixTransform(matrix);
      left = Math.min(left, p.x); right = Math.max(right, p.x); top = Math.min(top, p.y); bottom = Math.max(bottom, p.y);
    });
  });
  if (left > right) return;
  if (left >= view.x && right <= view.x + view.w && top >= view.y && bottom <= view.y + view.h) return;
  setView({ x: (left + right) / 2 - view.w / 2, y: (top + bottom) / 2 - view.h / 2, w: view.w, h: view.h });
}
// On a phone the drawing opens whole where its smallest text stands 12 pixels high so, and
// otherwise at the screen's width, zoomed in as far as that text needs; its box is as tall as the
// drawing is then, up to two fifths of the screen. The rest is reached by panning, and each step
// brings its own part into view.
// The text is made a hair over 12 pixels: the view is written to a hundredth of a point.
const smallestText = 12.05, phoneHeight = 0.4;
function openOnPhone() {
  if (!whole || !window.matchMedia("(max-width: 760px)").matches) return;
  const sizes = [...svg.querySelectorAll("text")].map((text) => Number(text.getAttribute("font-size"))).filter((size) => size > 0);
  const width = svg.clientWidth;
  if (sizes.length === 0 || width === 0) return;
  const tallest = phoneHeight * window.innerHeight;
  const scale = Math.max(Math.min(width / whole.w, tallest / whole.h), smallestText / Math.min(...sizes));
  const height = Math.min(whole.h * scale, tallest);
  svg.style.setProperty("--phone-height", height.toFixed(1) + "px");
  aspect = height / width;
  setView({ x: whole.x, y: whole.y, w: width / scale, h: height / scale });
}
openOnPhone();
// The buttons and keys zoom about the middle, and keep the step in sight.
const zoomIn = () => { zoomBy(zoomStep); follow(shownAbout); };
const zoomOut = () => { zoomBy(1 / zoomStep); follow(shownAbout); };
byId("zoomin").addEventListener("click", zoomIn);
byId("zoomout").addEventListener("click", zoomOut);
byId("zoomreset").addEventListener("click", resetView);
svg.addEventListener("wheel", (event) => {
  event.preventDefault();
  zoomBy(Math.pow(zoomStep, -event.deltaY / 200), event.clientX, event.clientY);
}, { passive: false });
// One pointer drags the drawing, two pinch it; a press that hardly moves is a click.
const pointers = new Map();
let dragged = false;
svg.addEventListener("pointerdown", (event) => {
  pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
  dragged = false;
});
svg.addEventListener("pointermove", (event) => {
  const before = pointers.get(event.pointerId);
  if (!before || !whole) return;
  const others = [...pointers].filter(([id]) => id !== event.pointerId).map(([, p]) => p);
  if (others.length === 1) {
    const other = others[0];
    const apart = (p) => Math.hypot(p.x - other.x, p.y - other.y);
    const ratio = apart({ x: event.clientX, y: event.clientY }) / Math.max(1, apart(before));
    zoomBy(ratio, (event.clientX + other.x) / 2, (event.clientY + other.y) / 2);
    dragged = true;
  } else if (others.length === 0) {
    if (!dragged && Math.hypot(event.clientX - before.x, event.clientY - before.y) < 5) return;
    if (!dragged) svg.setPointerCapture(event.pointerId);
    dragged = true;
    svg.classList.add("dragging");
    const from = drawingPoint(before.x, before.y), to = drawingPoint(event.clientX, event.clientY);
    setView({ x: view.x - (to.x - from.x), y: view.y - (to.y - from.y), w: view.w, h: view.h });
  }
  pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
});
const lift = (event) => {
  pointers.delete(event.pointerId);
  svg.classList.remove("dragging");
};
svg.addEventListener("pointerup", lift);
svg.addEventListener("pointercancel", lift);
