#pragma once

/// The program eulerdraw, given its command line: draws the graph file it names and returns the
/// exit status. draw/main.cpp is main() calling it, and the WebAssembly module calls it too.
int eulerdrawMain(int argc, char** argv);
