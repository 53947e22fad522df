#pragma once

#include <iosfwd>
#include <string>

/// Reads the next file name from `in`: skips white space, then takes everything up to the next
/// white space, NUL byte or end of input. Returns false when no name begins there (the input has
/// ended, or a NUL stands where the name would begin).
bool readFileName(std::istream& in, std::string& fileName);

/// The console dialogue: prompts for a graph file, solves it, reports the outcome, and prompts
/// again, until no further name can be read or `out` fails.
void runDialogue(std::istream& in, std::ostream& out);
