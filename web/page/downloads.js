// Downloads of the narration and of the picture.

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
ui.savePositions.addEventListener("click", () => {
  const drawn = page.lastDrawing;
  if (drawn && drawn.positions) download(drawn.positions, stem(drawn.name) + ".pos", "text/plain");
});
// A positions file, as eulerdraw -p reads it, for the graph of the name in the editor: it is drawn
// again with the vertices where the file puts them.
ui.openPositions.addEventListener("change", async () => {
  const file = ui.openPositions.files[0];
  ui.openPositions.value = "";
  if (!file) return;
  page.positions = { graph: ui.name.value, file: file.name, bytes: new Uint8Array(await file.arrayBuffer()) };
  run();
});
ui.saveSvg.addEventListener("click", async () => {
  const drawn = page.lastDrawing;
  if (!drawn) return;
  ui.saveSvg.disabled = true;
  try {
    const result = await drawer.job({ job: "draw", name: encoder.encode(drawn.name), file: drawn.file, format: "svg",
                                      positions: drawn.pinned });
    if (result.status === 0) download(result.output, stem(drawn.name) + ".svg", "image/svg+xml");
    else ui.stepsInfo.textContent = result.messages.trim();
  } catch (failure) {
    if (!(failure instanceof Stopped)) ui.stepsInfo.textContent = "No SVG: " + failure.message;
  } finally {
    ui.saveSvg.disabled = page.lastDrawing !== drawn;
  }
});
