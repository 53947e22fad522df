#pragma once

#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Everything the programs ask of the operating system goes through here, so that the sources of
// one system hold every call: platform_posix.cpp (Linux, macOS, emscripten), with the files that
// replace others in platform_output_posix.cpp, the child process in platform_child_posix.cpp and
// the signals that end the program in platform_signals_posix.cpp; and platform_windows.cpp.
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
/// Writes all of `size` bytes of `bytes`, as many calls as it takes; returns 0, or the errno of
/// the failure.
inline int writeAll(int descriptor, const char* bytes, std::size_t size) {
  while (size > 0) {
    const long written = writeSome(descriptor, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}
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

/// The program's arguments, argv[0] first, in UTF-8: as given on POSIX systems. On Windows, argv
/// has them in the ANSI code page, which cannot spell every name: they are taken from the
/// command line's UTF-16 instead.
std::vector<std::string> programArguments(int argc, char** argv);

/// Whether the names `a` and `b` both name one existing file: the same device and inode (on
/// Windows the same volume and file index), so that a symbolic link or a hard link to the file
/// counts as the file.
bool sameFile(const std::string& a, const std::string& b);

/// A file written in place of the one that a path names, whole or not at all: the bytes go to a
/// temporary file beside it, which takes its place only at finishReplacing(); until then, and
/// after any failure, a file that was there stays as it was. The new file has the mode of the one
/// it replaces, or that of a new file under the umask. A path to something that is no regular
/// file, such as /dev/null or a pipe, is written directly. Through a symbolic link, or a chain of
/// them, the file that the last one names is written, and made where it is not there yet: the
/// links stay; a loop of links fails with ELOOP. A signal that ends the program (SIGTERM, SIGHUP,
/// SIGINT) removes the temporary file before it ends the program.
struct Replacement {
  int descriptor = -1;    ///< where the bytes go, or -1 when nothing could be opened
  int error = 0;          ///< the errno of the first failure, or 0
  std::string target;     ///< where the file ends up: the path, its symbolic links followed
  std::string temporary;  ///< empty when the target is written directly, or once it is in place
};
/// Opens the file that takes the place of `path`'s. A failure is left in `error`, with the
/// descriptor -1 or, when the file opened but its mode could not be set, still open.
Replacement beginReplacing(const std::string& path);
/// Puts the temporary file in place of the target, once its descriptor is closed. Returns 0, or
/// the errno of the failure, which leaves the temporary file to abandonReplacement().
int finishReplacing(Replacement& file);
/// Removes the temporary file, where finishReplacing() did not put it in place.
void abandonReplacement(Replacement& file) noexcept;

/// How work run by runInChild() ended.
struct ChildOutcome {
  enum class End {
    succeeded,   ///< the work returned true and its output arrived whole
    failed,      ///< the child exited with `exitStatus` other than 0: the work returned false
    killed,      ///< the child was ended by `signal`
    timedOut,    ///< the child ran out of time and was killed
    notStarted,  ///< no child could be made: `error` says why
  };
  End end = End::notStarted;
  int exitStatus = 0;
  int signal = 0;
  int error = 0;
  std::string output;    ///< what the work produced, when it succeeded
  std::string messages;  ///< what the child wrote to standard error, in every case
};

/// Runs `work` in a child process, a copy of this one, which sends back the output that the work
/// fills in and whatever it writes to standard error, and kills the child after `timeLimit`
/// seconds. Nothing the child does, not even a crash, reaches this process; the child ends with
/// _exit(), without destructors, atexit handlers or the flushing of buffers it shares with this
/// process. Nor does it outlive this process: a signal that ends the program (SIGTERM, SIGHUP,
/// SIGINT) kills it first, on Linux the kernel kills it when the program ends in any way, even by
/// SIGKILL, and everywhere it ends by itself, with SIGALRM, at its own deadline `timeLimit`
/// seconds after it began, which counts as running out of time. POSIX systems only: a Windows
/// eulerdraw lays out nothing.
ChildOutcome runInChild(const std::function<bool(std::string& output)>& work, double timeLimit);

/// "killed by signal 11 (Segmentation fault)"; POSIX systems only.
std::string signalDescription(int signal);

#ifdef _WIN32
/// The file name `name` in UTF-16, as Windows names files: read as UTF-8 where it is valid UTF-8,
/// else in the ANSI code page, as typed; up to its first zero byte.
std::wstring wideFileName(const std::string& name);
#endif

}  // namespace platform
