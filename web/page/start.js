// The start: a shared graph, or an example.
(async () => {
  if (!(await openFragment())) {
    const first = examples["stitches.txt"] ? "stitches.txt" : Object.keys(examples)[0];
    setFile(first, example(first), "The example " + first);
  }
  run();
})();
