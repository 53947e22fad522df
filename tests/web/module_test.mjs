// The WebAssembly module against the native programs, byte for byte, under node:
//   node module_test.mjs MODULE NPM_DIR EULERSOLVER EULERDRAW WRITEGRAPH SOURCE_DIR RENDERS
// RENDERS is 1 when the native eulerdraw renders with Graphviz, 0 when it writes DOT only. Each case runs the native program in a fresh directory holding the graph file under its name,
// as the module holds it, and compares output, exit status and, for eulerdraw, standard error.
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";

const [modulePath, npmDir, eulersolver, eulerdraw, writegraph, sourceDir, renders] = process.argv.slice(2);
const createEulerModule = createRequire(import.meta.url)(modulePath);
const { instance } = await import(pathToFileURL(path.join(npmDir, "node_modules/@viz-js/viz/dist/viz.js")));

let failures = 0;
function check(what, ok, detail = "") {
  if (!ok) {
    failures++;
    console.log(`FAIL ${what}${detail ? ": " + detail : ""}`);
  } else {
    console.log(`ok   ${what}`);
  }
}

// The first line where two outputs part, for the report.
function firstDifference(a, b) {
  const x = Buffer.from(a).toString("latin1").split("\n");
  const y = Buffer.from(b).toString("latin1").split("\n");
  for (let k = 0; k < Math.max(x.length, y.length); k++) {
    if (x[k] !== y[k]) return `line ${k + 1}: ${JSON.stringify(x[k])} against ${JSON.stringify(y[k])}`;
  }
  return "the same lines";
}

// Runs a native program with `input` on standard input in a fresh directory holding the file
// `name` with `bytes`, where it can be written there.
function native(program, args, input, name, bytes) {
  const directory = fs.mkdtempSync(path.join(os.tmpdir(), "eulerweb-"));
  try {
    try {
      if (name !== "" && !name.includes("\0") && !fs.existsSync(path.join(directory, name))) {
        fs.writeFileSync(path.join(directory, name), bytes);
      }
    } catch {
      // No such directory: the name names no file, in the module too.
    }
    const run = spawnSync(program, args, { cwd: directory, input, maxBuffer: 1 << 30 });
    return { output: run.stdout, status: run.status, messages: run.stderr.toString() };
  } finally {
    fs.rmSync(directory, { recursive: true, force: true });
  }
}

function sameSession(M, what, name, bytes) {
  const web = M.runSession(name, bytes);
  const run = native(eulersolver, [], name + "\n", name, bytes);
  const same = Buffer.from(web.output).equals(run.output) && web.status === run.status;
  check(`runSession ${what}`, same, same ? "" : `status ${web.status} against ${run.status}, ${firstDifference(web.output, run.output)}`);
}

const M = await createEulerModule();
check("version", M.version === execFileSync(eulerdraw, ["--version"]).toString().split(" ")[1]);

// Every example, and names that name no file or more than one.
const examples = path.join(sourceDir, "examples");
for (const file of fs.readdirSync(examples).filter((f) => f.endsWith(".txt")).sort()) {
  sameSession(M, file, file, fs.readFileSync(path.join(examples, file)));
}
// Every case of tests/data with a reviewed session, as the native program's golden tests read it:
// its graph file tests/data/CASE/CASE.txt, or for an example examples/CASE.txt.
const data = path.join(sourceDir, "tests", "data");
for (const name of fs.readdirSync(data).sort()) {
  const expected = path.join(data, name, "session.out");
  if (!fs.existsSync(expected)) continue;
  const own = path.join(data, name, name + ".txt");
  const web = M.runSession(name + ".txt", fs.readFileSync(fs.existsSync(own) ? own : path.join(examples, name + ".txt")));
  const reviewed = fs.readFileSync(expected);
  const same = Buffer.from(web.output).equals(reviewed) && web.status === 0;
  check(`runSession ${name}.txt against tests/data/${name}/session.out`, same,
    same ? "" : `status ${web.status}, ${firstDifference(web.output, reviewed)}`);
}
const triangle = fs.readFileSync(path.join(examples, "triangle.txt"));
for (const [what, name] of [
  ["a name in a directory that does not exist", "missing/triangle.txt"],
  ["an empty name", ""],
  ["two names on the line", "triangle.txt triangle.txt"],
  ["a directory", "."],
  ["a name of UTF-8 with a slash in front", "./Königsberg.txt"],
]) {
  sameSession(M, what, name, triangle);
}

// Generated graphs of 10^5 edges.
const large = {};
for (const family of ["random", "hub", "torus"]) {
  large[family] = execFileSync(writegraph, [family, "100000"], { stdio: ["ignore", "pipe", "ignore"], maxBuffer: 1 << 30 });
  sameSession(M, `a ${family} graph of 10^5 edges`, `${family}.txt`, large[family]);
}

// A narration past what the caller keeps: its first whole lines, and all that was written counted.
{
  const run = native(eulersolver, [], "random.txt\n", "random.txt", large.random);
  const web = M.runSession("random.txt", large.random, 100000);
  const lines = run.output.toString("latin1").split("\n").length - (run.output.at(-1) === 10 ? 1 : 0);
  const kept = run.output.subarray(0, run.output.lastIndexOf(10, 99999) + 1);
  check("runSession keeping 100000 bytes", !web.whole && web.bytes === run.output.length && web.lines === lines &&
        Buffer.from(web.output).equals(kept), `${web.bytes} bytes, ${web.lines} lines, ${web.output.length} kept`);
}

// Memory that runs out under a low cap: the program's message and status, and then the module
// goes on as before.
{
  const small = await createEulerModule({ maximumMemory: 24 << 20 });
  const web = small.runSession("random.txt", execFileSync(writegraph, ["random", "1000000"], { stdio: ["ignore", "pipe", "ignore"], maxBuffer: 1 << 30 }));
  check("out of memory: status 3", web.status === 3, `status ${web.status}`);
  check("out of memory: the message", /^eulersolver: out of memory while \w+ random\.txt\n$/.test(web.messages), JSON.stringify(web.messages));
  sameSession(small, "after running out of memory", "triangle.txt", triangle);
}

// eulerdraw, with viz-js's Graphviz. Its SVG may differ from the native one (another version of
// Graphviz), so the page is compared without it.
const viz = await instance();
M.graphviz = (graph, engine, format) => viz.renderString(graph, { engine, format });
const withoutSvg = (page) => Buffer.from(page).toString("utf8").replace(/<svg[^]*<\/svg>/, "<svg/>");
{
  const stitches = fs.readFileSync(path.join(examples, "stitches.txt"));
  const web = M.draw("stitches.txt", stitches, "html");
  const run = native(eulerdraw, ["-T", "html", "stitches.txt"], "", "stitches.txt", stitches);
  check("draw html: the status", web.status === 0, `${web.status} ${web.messages}`);
  if (renders === "1") {
    check("draw html: the page but its drawing", withoutSvg(web.output) === withoutSvg(run.output) && run.status === 0,
          firstDifference(withoutSvg(web.output), withoutSvg(run.output)));
  }
  check("draw html: a drawing", /<svg[^]*<\/svg>/.test(Buffer.from(web.output).toString()));
  const dot = M.draw("stitches.txt", stitches, "dot");
  const nativeDot = native(eulerdraw, ["-T", "dot", "stitches.txt"], "", "stitches.txt", stitches);
  check("draw dot", Buffer.from(dot.output).equals(nativeDot.output) && dot.status === 0);
}
// The textbook shapes: eulerdraw places their vertices itself, so the module draws them where the
// native eulerdraw does, to a point from the first vertex, whatever Graphviz lays out beside it (the
// legend, whose width sets where the drawing stands), and names them alike.
if (renders === "1") {
  const layoutOf = (svg) => (/<!-- (layout: [^>]*) -->/.exec(svg) || [])[1];
  const centres = (svg) => [...svg.matchAll(/<g id="node\d+" class="node">[^]*?<ellipse[^>]* cx="([-\d.]+)" cy="([-\d.]+)"/g)]
    .map((m, k, all) => [Number(m[1]) - Number(all[0][1]), Number(m[2]) - Number(all[0][2])]);
  const graph = (lists) => Buffer.from(`${lists.length}\n` + lists.map((list) => list + "\n").join(""));
  for (const [what, bytes] of [
    ["K5", graph(["a : b c d e", "b : a c d e", "c : a b d e", "d : a b c e", "e : a b c d"])],
    ["the cube", graph(["p : q s t", "q : p r u", "r : q s v", "s : p r w", "t : p u w", "u : q t v", "v : r u w", "w : s t v"])],
    ["K(3,3)", graph(["a : x y z", "b : x y z", "c : x y z", "x : a b c", "y : a b c", "z : a b c"])],
    ["examples/koenigsberg.txt", fs.readFileSync(path.join(examples, "koenigsberg.txt"))],
  ]) {
    const web = Buffer.from(M.draw("graph.txt", bytes, "svg").output).toString();
    const run = native(eulerdraw, ["-T", "svg", "graph.txt"], "", "graph.txt", bytes).output.toString();
    const [here, there] = [centres(web), centres(run)];
    const near = here.length === there.length && here.length > 0 &&
      here.every(([x, y], k) => Math.abs(x - there[k][0]) <= 1 && Math.abs(y - there[k][1]) <= 1);
    check(`draw ${what}: the same textbook shape`, layoutOf(web) === layoutOf(run) && !/neato|circo|sfdp/.test(layoutOf(run)) && near,
          `${layoutOf(web)} against ${layoutOf(run)}, ${JSON.stringify(here)} against ${JSON.stringify(there)}`);
  }
}
// The refusals; the last column is set where the native eulerdraw refuses so only with Graphviz.
for (const [what, name, bytes, format, withGraphviz] of [
  ["a graph over the limit of edges", "big.txt", execFileSync(writegraph, ["cycle", "5001"], { stdio: ["ignore", "pipe", "ignore"] }), "svg", true],
  ["a missing file", "missing/big.txt", triangle, "html", false],
  ["an empty name", "", triangle, "svg", false],
]) {
  if (withGraphviz && renders !== "1") continue;
  const web = M.draw(name, bytes, format);
  const run = native(eulerdraw, ["-T", format, name], "", name, bytes);
  check(`draw: ${what}`, web.status === run.status && web.messages === run.messages && Buffer.from(web.output).equals(run.output),
        `status ${web.status} against ${run.status}, ${JSON.stringify(web.messages)} against ${JSON.stringify(run.messages)}`);
}
{
  M.graphviz = () => { throw new Error("syntax error in line 1"); };
  const web = M.draw("triangle.txt", triangle, "svg");
  check("draw: Graphviz's failure told", web.status === 1 &&
        web.messages === "eulerdraw: cannot draw triangle.txt: the layout (neato) failed: syntax error in line 1\n", JSON.stringify(web.messages));
}

process.exit(failures === 0 ? 0 : 1);
