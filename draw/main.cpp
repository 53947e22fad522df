/*
 * Hands the command line to eulerdrawMain and returns its result as the exit status.
 */
#include "program.h"

int main(int argc, char** argv) { return eulerdrawMain(argc, argv); }
