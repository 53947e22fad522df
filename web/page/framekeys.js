// The keys that step and pan eulerdraw's page work wherever the focus is on this page too, as they
// do inside its frame: outside the fields, the tabs (whose arrows switch the views) and the About
// dialog, each is handed on to the frame while it is shown.
const frameKeys = new Set(["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Home", "End"]);
document.addEventListener("keydown", (event) => {
  if (!frameKeys.has(event.key) || event.altKey || event.ctrlKey || event.metaKey) return;
  if (!event.shiftKey && (event.key === "ArrowUp" || event.key === "ArrowDown")) return;
  const target = event.target;
  if (target.closest("input, textarea, select, [role=tab], dialog")) return;
  if (ui.steps.hidden || ui.steps.closest("[hidden]") || !ui.steps.contentWindow) return;
  event.preventDefault();
  ui.steps.contentWindow.postMessage({ key: event.key, shiftKey: event.shiftKey }, "*");
});
