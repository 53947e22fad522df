// The two workers that run the programs, one narrating and one drawing.
//
// Their code is the page's own text made into blob: URLs. The module and viz-js see no fetch()
// and no XMLHttpRequest: both carry their WebAssembly inside, and may look for no other.
const sealed = (source, exported) => "self." + exported + " = (function (fetch, XMLHttpRequest) {\n" + source +
  "\nreturn " + exported + ";\n}).call(self);\n";
const moduleSource = sealed(element("module-source").textContent, "createEulerModule");
const workerSource = element("worker-source").textContent;
const workerUrl = (drawing) => URL.createObjectURL(new Blob(drawing
  ? [moduleSource, sealed(element("viz-source").textContent, "Viz"), workerSource]
  : [moduleSource, workerSource], { type: "text/javascript" }));
const urls = { narrating: workerUrl(false), drawing: workerUrl(true) };

class Stopped extends Error {}

class ProgramWorker {
  constructor(drawing) {
    this.drawing = drawing;
    this.calls = new Map();
    this.count = 0;
    this.make();
  }

  make() {
    this.worker = new Worker(this.drawing ? urls.drawing : urls.narrating);
    this.worker.onmessage = ({ data }) => {
      const call = this.calls.get(data.id);
      if (!call) return;
      this.calls.delete(data.id);
      if (data.failure !== undefined) call.reject(new Error(data.failure));
      else call.resolve(data);
    };
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.failAll(new Error(event.message || "the worker failed"));
    };
    this.ready = this.call({ job: "start", drawing: this.drawing, maximumMemory: page.maximumMemory });
    this.ready.catch(() => {});
  }

  call(message) {
    const id = ++this.count;
    return new Promise((resolve, reject) => {
      this.calls.set(id, { resolve, reject });
      this.worker.postMessage({ ...message, id });
    });
  }

  async job(message) {
    await this.ready;
    return this.call(message);
  }

  failAll(reason) {
    for (const call of this.calls.values()) call.reject(reason);
    this.calls.clear();
  }

  // Ends what the worker is doing, at once, and starts a fresh one.
  restart(reason) {
    this.worker.terminate();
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
