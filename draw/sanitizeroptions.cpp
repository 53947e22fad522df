// Linked into eulerdraw and its tests when they are built with the sanitizers. Graphviz's libraries
// keep what they load once per process (the plugin configuration that gvContext() reads, the font
// caches of fontconfig, pango, cairo and glib behind its text layout), and its sizing of an
// HTML-like label, the legend, drops a few small blocks each time, and so does the ranking of its
// dot layout (Graphviz 2.43), and neato's nop, which draws a laid-out graph where its coordinates
// say, keeps a block of the graph's mode that it never frees (scan_graph_mode). None of it is
// eulerdraw's to free, so the leak check passes over it, without a word. The layout runs in a child
// process, which runs the check itself before it ends (see runInChild()), so these apply there too.
// Those libraries have no frame pointers: the full unwinder is needed to see which function an
// allocation came from.

extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0:print_suppressions=0"; }

extern "C" const char* __lsan_default_suppressions() {
  return "leak:gvconfig\n"
         "leak:make_html_label\n"
         "leak:libgvplugin_dot_layout.so\n"
         "leak:scan_graph_mode\n"
         "leak:libfontconfig.so\n"
         "leak:libpango\n"
         "leak:libcairo.so\n"
         "leak:libglib-2.0.so\n";
}
