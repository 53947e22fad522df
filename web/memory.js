// A lower cap on the module's memory than the one it was built with: createEulerModule({
// maximumMemory: bytes }), in whole pages of 64 KiB, at least the 16 MiB that the module starts
// with (-sINITIAL_MEMORY). Running out of memory under it ends a run as it ends the programs
// anywhere, with their message and status.
if (Module["maximumMemory"] && !Module["wasmMemory"]) {
  const initialPages = (16 << 20) / 65536;
  const pages = Math.max(initialPages, Math.floor(Module["maximumMemory"] / 65536));
  Module["wasmMemory"] = new WebAssembly.Memory({ initial: initialPages, maximum: pages });
}
