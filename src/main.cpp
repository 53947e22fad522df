/*
 * Hands the whole run to eulersolverMain(), whose result becomes the exit status.
 */
#include "console.h"

int main() { return eulersolverMain(); }
