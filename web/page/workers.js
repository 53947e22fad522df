// The two workers that run the programs, one narrating and one drawing.
//
// Their code is the page's own text made into blob: URLs, each made as soon as the parts it needs
// are in: the narrating worker the module's, the drawing worker viz-js's too, which come later in
// the page. The module and viz-js see no fetch() and no XMLHttpRequest: both carry their
// WebAssembly inside, and may look for no other.
const partsArrived = new Map(["module-source", "viz-source"].map((id) => {
  let arrived;
  const promise = new Promise((resolve) => { arrived = resolve; });
  return [id, { promise, arrived }];
}));
document.addEventListener("partarrived", (event) => {
  const part = partsArrived.get(event.detail);
  if (part) part.arrived();
});
// The bytes of a part, once it is whole: the base64 of its raw DEFLATE, inflated.
async function unpacked(id) {
  await partsArrived.get(id).promise;
  const binary = atob(element(id).textContent);
  const bytes = new Uint8Array(binary.length);
  for (let k = 0; k < binary.length; k++) bytes[k] = binary.charCodeAt(k);
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate-raw"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}
const sealed = (source, exported) => ["self." + exported + " = (function (fetch, XMLHttpRequest) {\n", source,
  "\nreturn " + exported + ";\n}).call(self);\n"];
const workerSource = element("worker-source").textContent;
const moduleParts = unpacked("module-source").then((bytes) => sealed(bytes, "createEulerModule"));
const urlOf = (parts) => URL.createObjectURL(new Blob(parts.flat().concat([workerSource]), { type: "text/javascript" }));
const urls = {
  narrating: moduleParts.then((module) => urlOf([module])),
  drawing: Promise.all([moduleParts, unpacked("viz-source").then((bytes) => sealed(bytes, "Viz"))]).then(urlOf),
};

class Stopped extends Error {}

class ProgramWorker {
  constructor(drawing) {
    this.drawing = drawing;
    this.calls = new Map();
    this.count = 0;
    this.made = 0;
    this.make();
  }

  // A worker made anew once its URL is there; one that is restarted before then is never made.
  make() {
    const made = ++this.made;
    this.worker = null;
    this.ready = urls[this.drawing ? "drawing" : "narrating"].then((url) => {
      if (made !== this.made) throw new Stopped();
      this.worker = new Worker(url);
      this.worker.onmessage = ({ data }) => {
        const call = this.calls.get(data.id);
        if (!call) return;
        if (data.progress !== undefined) {
          if (call.progress) call.progress(data.progress);
          return;
        }
        this.calls.delete(data.id);
        if (data.failure !== undefined) call.reject(new Error(data.failure));
        else call.resolve(data);
      };
      this.worker.onerror = (event) => {
        event.preventDefault();
        this.failAll(new Error(event.message || "the worker failed"));
      };
      return this.call({ job: "start", drawing: this.drawing, maximumMemory: page.maximumMemory });
    });
    this.ready.catch(() => {});
  }

  // A call's answer; `progress`, where given, is called with each word of progress before it.
  call(message, progress) {
    const id = ++this.count;
    return new Promise((resolve, reject) => {
      this.calls.set(id, { resolve, reject, progress });
      this.worker.postMessage({ ...message, id });
    });
  }

  async job(message, progress) {
    await this.ready;
    return this.call(message, progress);
  }

  failAll(reason) {
    for (const call of this.calls.values()) call.reject(reason);
    this.calls.clear();
  }

  // Ends what the worker is doing, at once, and starts a fresh one.
  restart(reason) {
    if (this.worker) this.worker.terminate();
    this.failAll(reason);
    this.make();
  }
}

const narrator = new ProgramWorker(false);
const drawer = new ProgramWorker(true);
page.limitMemory = (bytes) => {
  page.maximumMemory = bytes;
  narrator.restart(new Stopped());
  drawer.restart(new Stopped());
};
