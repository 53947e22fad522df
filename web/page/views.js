// The tabs of the views, and the About dialog.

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
  text.tabIndex = 0;  // it scrolls: the keyboard scrolls it once it has the focus
  details.append(summary, text);
  ui.licences.append(details);
}
ui.aboutOpen.addEventListener("click", () => ui.about.showModal());
