#pragma once

#include <cstddef>
#include <string>

// Everything the program asks of the operating system goes through here, so that one source per
// system holds every call: platform_posix.cpp (Linux, macOS, emscripten) and platform_windows.cpp.
// Failures are errno values, as the C runtime gives them on both.
namespace platform {

inline constexpr int standardInput = 0;
inline constexpr int standardOutput = 1;
inline constexpr int standardError = 2;

/// Prepares the standard streams before anything is read or written: on Windows, standard output
/// and error in binary mode, so that every line ends in a line feed alone, as elsewhere, and the
/// console in UTF-8. Standard input keeps its text mode there only at the console, so that Ctrl-Z
/// ends it; from a pipe or a file it is read in binary mode, its bytes as they are, as elsewhere.
void prepareStandardStreams();

/// Opens the file `name`, in UTF-8, for reading its bytes as they are. Returns its descriptor, or
/// -1 with errno set; a directory is refused with EISDIR.
int openForReading(const std::string& name);
/// Closes a descriptor; false, with errno set, when the system reports a failure (of a write
/// that it had held back, say).
bool closeFile(int descriptor);

/// What a descriptor reads from.
struct InputSource {
  bool terminal = false;            ///< a terminal or console
  std::size_t regularFileSize = 0;  ///< the size of a regular file that is not empty, or 0
};
InputSource inputSource(int descriptor);

/// Reads at most `size` bytes into `buffer`: the count, 0 at the end of the input, or -1 with
/// errno set. An interrupted read is made again; an input left non-blocking that has no bytes yet
/// is waited for; a terminal that has hung up (`terminal` as inputSource() said) reads as ended.
long readSome(int descriptor, char* buffer, std::size_t size, bool terminal);

/// Writes at most `size` bytes of `bytes` with one call: the count, or -1 with errno set.
long writeSome(int descriptor, const char* bytes, std::size_t size);
/// Whether a write failed with `error` only because it would have waited: the descriptor is
/// non-blocking and full.
bool wouldBlock(int error);
/// Waits until `descriptor` can take bytes again; false with errno set when it cannot.
bool waitUntilWritable(int descriptor);
/// Whether a write failed with `error` because nobody reads the output any more.
bool readerGone(int error);

/// Whether large blocks of memory are mapped on their own here (mapLarge()), rather than taken
/// from the heap.
bool mapsLargeBlocks();
/// A block of `bytes` mapped on its own, backed by huge pages where the system has them, or null
/// when none can be had.
void* mapLarge(std::size_t bytes);
/// Gives back a block from mapLarge(), with its size.
void unmapLarge(void* block, std::size_t bytes) noexcept;

/// Fills `size` bytes at `bytes` from the system's source of randomness; false when it has none.
bool randomBytes(void* bytes, std::size_t size);

#ifdef _WIN32
/// The file name `name` in UTF-16, as Windows names files: read as UTF-8 where it is valid UTF-8,
/// else in the ANSI code page, as typed; up to its first zero byte.
std::wstring wideFileName(const std::string& name);
#endif

}  // namespace platform
