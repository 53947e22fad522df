// Work done in a child process that may crash or run away, on POSIX systems.
#include "platform.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <poll.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

// Linux's own calls are used on Linux alone; EULERSOLVER_WITHOUT_LINUX_CALLS leaves them out there
// too, for .ci/steps/posix.sh, as in platform_posix.cpp.
#if defined(__linux__) && !defined(EULERSOLVER_WITHOUT_LINUX_CALLS)
#define EULERSOLVER_LINUX_CALLS
#include <sys/prctl.h>
#endif

#include "platform_signals_posix.h"

// A sanitizer build checks the child for leaks before it ends, since _exit() skips the check.
#if defined(__SANITIZE_ADDRESS__)
#define EULERSOLVER_CHECK_CHILD_LEAKS
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EULERSOLVER_CHECK_CHILD_LEAKS
#endif
#endif
#ifdef EULERSOLVER_CHECK_CHILD_LEAKS
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

std::string signalDescription(int signal) {
  const char* const name = ::strsignal(signal);
  return "killed by signal " + std::to_string(signal) + (name != nullptr ? " (" + std::string(name) + ")" : "");
}

namespace {

// In the child: does the work, sends its output through `outputPipe`, and ends. Its standard
// error is already the pipe of its messages.
[[noreturn]] void beTheChild(const std::function<bool(std::string& output)>& work, int outputPipe) {
  bool done = false;
  {
    std::string output;
    try {
      done = work(output);
    } catch (const std::bad_alloc&) {
      std::fputs("out of memory\n", stderr);
    }
    done = done && writeAll(outputPipe, output.data(), output.size()) == 0;
  }
#ifdef EULERSOLVER_CHECK_CHILD_LEAKS
  __lsan_do_leak_check();
#endif
  ::_exit(done ? 0 : 1);
}

// In the child, before it does its work: it ends with its parent, however the parent ends, and by
// itself at its own deadline, `seconds` from now, should nobody be left to kill it then.
void becomeTheChild(pid_t parent, double seconds) {
  endingsignals::leaveToTheParent();
#ifdef EULERSOLVER_LINUX_CALLS
  // Killed as soon as the parent ends, even by SIGKILL; and the parent may have ended already.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(1);
#else
  (void)parent;
#endif
  std::signal(SIGALRM, SIG_DFL);
  sigset_t alarm;
  sigemptyset(&alarm);
  sigaddset(&alarm, SIGALRM);
  ::sigprocmask(SIG_UNBLOCK, &alarm, nullptr);
  itimerval deadline {};
  deadline.it_value.tv_sec = static_cast<time_t>(seconds);
  deadline.it_value.tv_usec = static_cast<suseconds_t>((seconds - static_cast<double>(deadline.it_value.tv_sec)) * 1e6);
  if (deadline.it_value.tv_sec == 0 && deadline.it_value.tv_usec == 0) deadline.it_value.tv_usec = 1;
  ::setitimer(ITIMER_REAL, &deadline, nullptr);
}

// Reads the child's two pipes as it fills them, so that it never waits on a full one, until both
// are closed or the deadline has passed. Returns false at the deadline.
bool readUntilClosed(int outputPipe, int messagePipe, ChildOutcome& outcome,
                     std::chrono::steady_clock::time_point deadline) {
  pollfd pipes[2] = {{outputPipe, POLLIN, 0}, {messagePipe, POLLIN, 0}};
  std::string* const into[2] = {&outcome.output, &outcome.messages};
  std::vector<char> chunk(1 << 16);
  for (int open = 2; open > 0;) {
    using std::chrono::milliseconds;
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    const int ready = ::poll(pipes, 2, static_cast<int>(std::min<long long>(left.count() + 1, 1000 * 1000)));
    if (ready < 0 && errno != EINTR) return false;
    for (int k = 0; k < 2 && ready > 0; ++k) {
      if (pipes[k].fd < 0 || pipes[k].revents == 0) continue;
      const ssize_t length = ::read(pipes[k].fd, chunk.data(), chunk.size());
      if (length > 0) {
        into[k]->append(chunk.data(), static_cast<std::size_t>(length));
      } else if (length == 0 || errno != EINTR) {
        pipes[k].fd = -1;  // poll() passes over it; the caller closes it
        --open;
      }
    }
  }
  return true;
}

// Makes the child, which does `work` and ends; its process id, or -1 with errno set. The parent
// keeps the reading ends of the pipes.
pid_t startChild(const std::function<bool(std::string& output)>& work, double seconds, const int outputPipe[2],
                 const int messagePipe[2]) {
  endingsignals::handle();
  const endingsignals::Held held;
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  const int forkError = errno;
  if (child == 0) {
    becomeTheChild(parent, seconds);
    ::close(outputPipe[0]);
    ::close(messagePipe[0]);
    ::dup2(messagePipe[1], STDERR_FILENO);
    ::close(messagePipe[1]);
    beTheChild(work, outputPipe[1]);
  }
  if (child > 0) endingsignals::rememberChild(child);
  errno = forkError;
  return child;
}

// How the child that ended with `status` did; `inTime` when it closed its pipes before the deadline.
void tellEnd(int status, bool inTime, ChildOutcome& outcome) {
  // SIGALRM is the child's own deadline, a moment after the one kept here.
  if (!inTime || (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)) {
    outcome.end = ChildOutcome::End::timedOut;
  } else if (WIFSIGNALED(status)) {
    outcome.end = ChildOutcome::End::killed;
    outcome.signal = WTERMSIG(status);
  } else if (WEXITSTATUS(status) != 0) {
    outcome.end = ChildOutcome::End::failed;
    outcome.exitStatus = WEXITSTATUS(status);
  } else {
    outcome.end = ChildOutcome::End::succeeded;
  }
  if (outcome.end != ChildOutcome::End::succeeded) outcome.output.clear();
}

}  // namespace

ChildOutcome runInChild(const std::function<bool(std::string& output)>& work, double timeLimit) {
  ChildOutcome outcome;
  int outputPipe[2], messagePipe[2];
  if (::pipe(outputPipe) != 0) {
    outcome.error = errno;
    return outcome;
  }
  if (::pipe(messagePipe) != 0) {
    outcome.error = errno;
    ::close(outputPipe[0]);
    ::close(outputPipe[1]);
    return outcome;
  }
  using Clock = std::chrono::steady_clock;
  const double seconds = std::min(timeLimit, 1e9);  // some 30 years, within the clock's range
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  const pid_t child = startChild(work, seconds, outputPipe, messagePipe);
  const int forkError = errno;
  ::close(outputPipe[1]);
  ::close(messagePipe[1]);
  bool inTime = false;
  if (child > 0) {
    try {
      inTime = readUntilClosed(outputPipe[0], messagePipe[0], outcome, deadline);
    } catch (...) {
      endingsignals::rememberChild(0);
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
      ::close(outputPipe[0]);
      ::close(messagePipe[0]);
      throw;
    }
  }
  ::close(outputPipe[0]);
  ::close(messagePipe[0]);
  if (child < 0) {
    outcome.error = forkError;
    return outcome;
  }
  if (!inTime) ::kill(child, SIGKILL);
  // Killed, or ending now that it has closed its pipes, the child is left to end, and its process
  // id, which may be given to another process once it is waited for, to nobody's signal.
  endingsignals::rememberChild(0);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  tellEnd(status, inTime, outcome);
  return outcome;
}

}  // namespace platform
