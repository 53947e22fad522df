#pragma once

// Within the POSIX platform layer: the signals that end the program (SIGTERM, SIGHUP, SIGINT)
// first remove the temporary file that a Replacement is writing and kill the child that
// runInChild() waits for, which would otherwise be left behind: a file of many megabytes, a
// layout that runs on.

#include <string>

#include <signal.h>
#include <sys/types.h>

namespace platform::endingsignals {

/// Makes the ending signals run the handler, once; a signal that the program was started
/// ignoring, as nohup leaves SIGHUP, stays ignored.
void handle();

/// The ending signals wait while one lives, so that the handler finds the temporary file and the
/// child either registered or not, never half.
class Held {
 public:
  Held();
  ~Held();
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

 private:
  sigset_t before;
};

/// The handler removes the file `name` from now on; one at a time, and only a name that fits the
/// handler's room. Called while the signals are held.
void rememberTemporary(const std::string& name);
/// The handler leaves `name` alone from now on, once it is renamed or removed. Called while the
/// signals are held.
void forgetTemporary(const std::string& name);
/// The handler kills `child`, or nobody when it is 0. Called while the signals are held.
void rememberChild(pid_t child);

/// In a child just made by fork(), with the signals held: the handler is its parent's, and the
/// child has no temporary file to remove nor a child to kill. The signals get their default
/// actions back and are let through.
void leaveToTheParent();

}  // namespace platform::endingsignals
