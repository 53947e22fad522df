#pragma once

// eulerdraw run as a process of its own, for the tests of what it does to files and processes.

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../testsupport.h"

namespace drawrun {

/// Starts eulerdraw with `arguments` in `directory`, its output streams into the files stdout and
/// stderr there, with the signals that end it at their default actions, as from a terminal (a
/// shell leaves SIGINT ignored in a command that it runs in the background); `setUp` runs in its
/// process before it starts.
inline pid_t start(const testsupport::ScratchDirectory& directory, const std::vector<std::string>& arguments,
                   const std::function<void()>& setUp = {}) {
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(directory.file("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(directory.file("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || chdir(directory.path.c_str()) != 0) _exit(127);
    dup2(out, 1);
    dup2(err, 2);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) std::signal(signal, SIG_DFL);
    if (setUp) setUp();
    std::vector<char*> argv = {const_cast<char*>(EULERDRAW_PROGRAM)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(EULERDRAW_PROGRAM, argv.data());
    _exit(127);
  }
  return child;
}

struct Run {
  int status = -1;  ///< the exit status, or 128 + the signal that ended the program
  std::string output, errors;
  long peakKilobytes = 0;  ///< of resident memory
};

/// Runs eulerdraw as start() does and waits for it to end.
inline Run run(const testsupport::ScratchDirectory& directory, const std::vector<std::string>& arguments,
               const std::function<void()>& setUp = {}) {
  const pid_t child = start(directory, arguments, setUp);
  Run run;
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.peakKilobytes = usage.ru_maxrss;
  run.output = testsupport::readWholeFile(directory.file("stdout"));
  run.errors = testsupport::readWholeFile(directory.file("stderr"));
  return run;
}

}  // namespace drawrun
