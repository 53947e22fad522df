// A worker of the page: it runs the programs' module, and for drawing Graphviz too, away from the
// page, which stays responsive however long a run takes and can end it at once by ending the
// worker. Its source follows the module's (and viz-js's) in the text the page makes it from.
//
// Asked {id, job: "run", name, file, keep} it answers what eulersolver writes for that session, its
// first `keep` bytes, with how many bytes and lines it wrote in all; asked {id, job: "draw", name,
// file, format, searchFor, positions, savePositions} what eulerdraw writes, with the positions it
// saved, its search of layouts beginning none after searchFor milliseconds, each it begins told as
// {id, progress: {candidate, number, milliseconds}}. Names and files are bytes. The answer is {id,
// output, bytes, lines, whole, placed, status, messages, milliseconds, searched, cut, positions}
// (runSession's in web/module.js, the time, and how many layouts the search tried, and whether the
// time cut it short, and the positions saved), the output's buffer handed over, or
// {id, failure} when the module itself failed (the page then ends this worker and makes another).
"use strict";

let started = null;

async function start(options) {
  const module = await createEulerModule(options.maximumMemory ? { maximumMemory: options.maximumMemory } : {});
  const versions = { eulersolver: module.version };
  if (options.drawing) {
    const viz = await Viz.instance();
    module.graphviz = (graph, engine, format) => viz.renderString(graph, { engine, format });
    versions.graphviz = viz.graphvizVersion;
  }
  return { module, versions };
}

self.onmessage = async ({ data }) => {
  try {
    if (data.job === "start") {
      started = start(data);
      const { versions } = await started;
      self.postMessage({ id: data.id, versions });
      return;
    }
    const { module } = await started;
    const begun = performance.now();
    // eulerdraw's search asks before each layout it tries: each is told to the page, and none is
    // begun after searchFor milliseconds, the search then keeping the best it has laid out.
    let searched = 0, cut = false;
    module.onLayoutProgress = (candidate, number) => {
      const milliseconds = performance.now() - begun;
      if (!cut && number > 1 && data.searchFor !== undefined && milliseconds > data.searchFor) cut = true;
      if (cut) return false;
      searched = number;
      self.postMessage({ id: data.id, progress: { candidate, number, milliseconds } });
      return true;
    };
    const result = data.job === "run" ? module.runSession(data.name, data.file, data.keep || Infinity)
                                      : module.draw(data.name, data.file, data.format, data.positions || null,
                                                    !!data.savePositions);
    const milliseconds = performance.now() - begun;
    // The output is handed over, not copied, unless it is a view of the module's own memory.
    const given = result.output;
    const own = given.byteOffset === 0 && given.byteLength === given.buffer.byteLength &&
      !(module.HEAPU8 && given.buffer === module.HEAPU8.buffer);
    const output = own ? given : new Uint8Array(given);
    self.postMessage({ id: data.id, output, bytes: result.bytes, lines: result.lines, whole: result.whole,
                       placed: result.placed, status: result.status, messages: result.messages || "", milliseconds,
                       searched, cut, positions: result.positions || null },
                     [output.buffer]);
  } catch (failure) {
    self.postMessage({ id: data.id, failure: String(failure && failure.message || failure) });
  }
};
