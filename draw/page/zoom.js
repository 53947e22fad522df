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
function setView(next) {
  if (!whole) return;
  const w = Math.min(whole.w, Math.max(whole.w / zoomMost, next.w));
  const h = w * whole.h / whole.w;
  const x = Math.min(whole.x + whole.w - w, Math.max(whole.x, next.x + (next.w - w) / 2));
  const y = Math.min(whole.y + whole.h - h, Math.max(whole.y, next.y + (next.h - h) / 2));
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
  const w = Math.min(whole.w, Math.max(whole.w / zoomMost, view.w / factor));
  const scale = w / view.w;
  setView({ x: at.x - (at.x - view.x) * scale, y: at.y - (at.y - view.y) * scale, w, h: view.h * scale });
}
const resetView = () => whole && setView({ ...whole });
// Shift and an arrow move the part in view by a fifth of it, (dx, dy) its direction.
const panShare = 0.2;
const panBy = (dx, dy) => view && setView({ x: view.x + dx * panShare * view.w, y: view.y + dy * panShare * view.h,
  w: view.w, h: view.h });
// A step whose vertex or edges lie outside the part in view brings them into the middle of it.
function follow(about) {
  if (!whole || view.w >= whole.w) return;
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
