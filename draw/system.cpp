#include "system.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// A sanitizer build checks the child for leaks before it ends, since _exit() skips the check.
#if defined(__SANITIZE_ADDRESS__)
#define EULERDRAW_CHECK_CHILD_LEAKS
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EULERDRAW_CHECK_CHILD_LEAKS
#endif
#endif
#ifdef EULERDRAW_CHECK_CHILD_LEAKS
#include <sanitizer/lsan_interface.h>
#endif

#include "outputbuffer.h"

namespace {

mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The directory that holds `path`, as a prefix to put before a name in it.
std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}


OutputFile::OutputFile(const std::string& path) : out(nullptr), target(path) {
  // A file over the size limit then fails to be written, and says so, instead of ending eulerdraw.
  std::signal(SIGXFSZ, SIG_IGN);
  struct stat status {};
  const bool exists = ::stat(path.c_str(), &status) == 0;
  int descriptor = -1;
  if (exists && S_ISDIR(status.st_mode)) {
    error = EISDIR;
    return;
  }
  if (exists && !S_ISREG(status.st_mode)) {
    descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  } else {
    // Through a symbolic link, the file it names is replaced, not the link.
    if (char* const resolved = exists ? ::realpath(path.c_str(), nullptr) : nullptr) {
      target = resolved;
      std::free(resolved);
    }
    std::string name = directoryOf(target) + ".eulerdraw-XXXXXX";
    descriptor = ::mkstemp(&name[0]);
    if (descriptor >= 0) {
      temporary = name;
      ::fcntl(descriptor, F_SETFD, FD_CLOEXEC);
      if (::fchmod(descriptor, exists ? status.st_mode & 07777 : newFileMode()) != 0) error = errno;
    }
  }
  if (descriptor < 0) {
    error = errno;
    return;
  }
  buffer = std::make_unique<Buffer>(descriptor);
  out.rdbuf(buffer.get());
}

OutputFile::~OutputFile() {
  buffer.reset();
  if (!temporary.empty()) ::unlink(temporary.c_str());
}

std::ostream& OutputFile::stream() { return out; }

bool OutputFile::commit(std::string& reason) {
  if (buffer && error == 0) error = buffer->close();
  if (error == 0 && !temporary.empty()) {
    if (::rename(temporary.c_str(), target.c_str()) == 0) {
      temporary.clear();
    } else {
      error = errno;
    }
  }
  if (error == 0) return true;
  reason = std::strerror(error);
  return false;
}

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
#ifdef EULERDRAW_CHECK_CHILD_LEAKS
  __lsan_do_leak_check();
#endif
  ::_exit(done ? 0 : 1);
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
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(outputPipe[0]);
    ::close(messagePipe[0]);
    ::dup2(messagePipe[1], STDERR_FILENO);
    ::close(messagePipe[1]);
    beTheChild(work, outputPipe[1]);
  }
  const int forkError = errno;
  ::close(outputPipe[1]);
  ::close(messagePipe[1]);
  bool inTime = false;
  if (child > 0) {
    try {
      inTime = readUntilClosed(outputPipe[0], messagePipe[0], outcome, deadline);
    } catch (...) {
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
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!inTime) {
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
  return outcome;
}
