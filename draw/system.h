#pragma once

// What eulerdraw asks of the operating system, in one place: files that are replaced whole or not
// at all, and work done in a child process that may crash or run away. system.cpp has it for POSIX
// systems; system_windows.cpp has the files alone, for a Windows eulerdraw writes DOT only.

#include <functional>
#include <memory>
#include <ostream>
#include <string>

/// Whether the paths `a` and `b` both name one existing file: the same device and inode, so that
/// a symbolic link or a hard link to the file counts as the file.
bool sameFile(const std::string& a, const std::string& b);

/// A file that is written whole or not at all. The output goes to a temporary file beside it,
/// which takes its place only once all of it has been written and closed without an error; until
/// then, and after any failure, a file that was there stays as it was. The new file has the mode of
/// the one it replaces, or that of a new file under the umask. A path to something that is no
/// regular file, such as /dev/null or a pipe, is written directly. Through a symbolic link, or a
/// chain of them, the file that the last one names is written, and made where it is not there yet:
/// the links stay; a loop of links fails with ELOOP. A signal that ends eulerdraw (SIGTERM, SIGHUP,
/// SIGINT) removes the temporary file before it ends the program.
class OutputFile {
 public:
  explicit OutputFile(const std::string& path);
  ~OutputFile();  ///< removes the temporary file if commit() did not put it in place
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::ostream& stream();

  /// Writes what is left, closes the file and puts it in place. Returns false, with the reason as
  /// the system words it ("Is a directory", "File too large"), when any of that or of the writing
  /// before failed.
  bool commit(std::string& reason);

 private:
  class Buffer;
  std::unique_ptr<Buffer> buffer;
  std::ostream out;
  std::string target;     // where the file ends up: the path, its symbolic links followed
  std::string temporary;  // empty when the target is written directly
  int error = 0;          // errno of the first failure
};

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
/// process. Nor does it outlive this process: a signal that ends eulerdraw (SIGTERM, SIGHUP,
/// SIGINT) kills it first, on Linux the kernel kills it when eulerdraw ends in any way, even by
/// SIGKILL, and everywhere it ends by itself, with SIGALRM, at its own deadline `timeLimit`
/// seconds after it began, which counts as running out of time.
ChildOutcome runInChild(const std::function<bool(std::string& output)>& work, double timeLimit);

/// "killed by signal 11 (Segmentation fault)"
std::string signalDescription(int signal);
