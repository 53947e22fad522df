#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

class BufferedInput;
class Narration;

/// The bytes of standard input read at a time.
inline constexpr std::size_t standardInputBlock = 1 << 16;

/// How the dialogue ended.
enum class DialogueEnd {
  inputEnded,    ///< no further name could be read
  outputFailed,  ///< the narration could not be written
  readFailed,    ///< reading standard input or a graph file failed; told on the error stream
  outOfMemory,   ///< memory ran out; told on the error stream
};

/// Writes the report that ends a pass for the graph file `fileName`: when `found`, a title between
/// rows of asterisks and the circuit, which `printCircuit` prints a name a line; else one line
/// saying that no Euler circuit was found.
void writeReport(Narration& out, const std::string& fileName, bool found, const std::function<void()>& printCircuit);

/// Reads the next file name from `in`: skips white space, then takes everything up to the next
/// white space, NUL byte or end of input. Returns false when no name begins there (the input has
/// ended, or a NUL stands where the name would begin). Throws ReadFailure.
bool readFileName(BufferedInput& in, std::string& fileName);

/// The console dialogue: prompts for a graph file, solves it, reports the outcome, and prompts
/// again, until no further name can be read, the output fails, or a read or memory fails. A
/// failure of the last kinds is told in one line on `errors`, and nothing more is written.
///
/// This is the program's dialogue: its narration is written with write() to `standardOutput`,
/// and a failed write is told on `errors` too, unless the reader has gone away (EPIPE).
DialogueEnd runDialogue(BufferedInput& in, int standardOutput, std::ostream& errors);
/// The same over a stream of names, which is read no further than the byte behind each name, with
/// the narration on `out`.
DialogueEnd runDialogue(std::istream& in, std::ostream& out, std::ostream& errors);

/// The program eulersolver: the dialogue on the standard streams, and its exit status (0 when the
/// input ended, 1 when the output failed, 2 when a read failed, 3 when memory ran out).
/// src/main.cpp is main() calling it, and the WebAssembly module calls it too.
int eulersolverMain();
