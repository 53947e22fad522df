#pragma once

// The real program in a child process, with its input, output and limits set up by the test:
// POSIX systems only (tests/CMakeLists.txt builds the tests that use it there alone).
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testsupport.h"

namespace testsupport {

struct ProgramRun {
  std::string output;
  std::string errors;
  int status;
};

// Runs the real program in `directory`, its standard input a pipe fed with `input`.
inline ProgramRun runProgram(const std::string& input, const std::string& directory,
                             const std::string& program = EULERSOLVER_PROGRAM, const std::string& redirect = "") {
  ScratchDirectory scratch;
  scratch.write("input", input);
  const std::string command = "cd '" + directory + "' && cat '" + scratch.file("input") + "' | '" + program +
                              "' " + (redirect.empty() ? "> '" + scratch.file("output") + "'" : redirect) + " 2> '" +
                              scratch.file("errors") + "'";
  const int status = std::system(command.c_str());
  ProgramRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = redirect.empty() ? readWholeFile(scratch.file("output")) : "";
  run.errors = readWholeFile(scratch.file("errors"));
  return run;
}

struct MeasuredRun {
  int status = -1;        // exit status, or 128 + the signal that ended the program
  long peakKilobytes = 0;  // peak resident size of the program process
  std::string errors;
};

// How the program's process is set up beyond its standard input and output.
struct ChildSetup {
  rlim_t addressSpace = RLIM_INFINITY;                            // bytes
  std::vector<std::pair<std::string, std::string>> environment;  // variables set for it
  std::function<void()> whileRunning;                            // called once it has started
};

// Runs the program in `directory` with standard input from the descriptor `input` and standard
// output to the file `output`, and measures its own process.
inline MeasuredRun runOnDescriptor(const std::string& directory, int input, const std::string& output,
                                   const ChildSetup& setup = {}) {
  const ScratchDirectory scratch;
  const std::string errors = scratch.file("errors");
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || chdir(directory.c_str()) != 0) _exit(127);
    dup2(input, 0);
    dup2(out, 1);
    dup2(err, 2);
    const rlimit limit{setup.addressSpace, setup.addressSpace};
    if (setup.addressSpace != RLIM_INFINITY && setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
    for (const auto& variable : setup.environment) setenv(variable.first.c_str(), variable.second.c_str(), 1);
    // Under the address sanitizer, freed blocks would otherwise be held back and counted, and a
    // preloaded library would stop the program.
    const char* const options = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions = std::string(options != nullptr ? options : "") + ":quarantine_size_mb=0:verify_asan_link_order=0";
    setenv("ASAN_OPTIONS", asanOptions.c_str(), 1);
    execl(EULERSOLVER_PROGRAM, EULERSOLVER_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  MeasuredRun run;
  if (child < 0) return run;
  if (setup.whileRunning) setup.whileRunning();
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.peakKilobytes = usage.ru_maxrss;
  run.errors = readWholeFile(errors);
  return run;
}

}  // namespace testsupport
