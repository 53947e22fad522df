/*
 * Hands the command line to eulercheckMain() and returns its exit status.
 */
#include "eulercheck.h"

int main(int argc, char** argv) { return eulercheckMain(argc, argv); }
