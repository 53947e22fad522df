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
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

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

// The most symbolic links followed from one name, as Linux follows at most: a longer chain is
// taken for a loop.
constexpr int linkHopsAtMost = 40;

// Where writing to `path` puts the file: the end of the chain of symbolic links that begins at
// `path`, the first name that is no link, even one that does not exist yet, so that a link stays
// a link and the file that it names is made. A relative link is read from the link's directory. False,
// with errno set, where a link cannot be read, or ELOOP where the chain goes on for more than
// linkHopsAtMost links.
bool followLinks(const std::string& path, std::string& target) {
  std::string name = path;
  for (int hop = 0; hop <= linkHopsAtMost; ++hop) {
    struct stat status {};
    if (::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      target = name;
      return true;
    }
    if (hop == linkHopsAtMost) break;
    std::vector<char> text(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1);
    ssize_t length = 0;
    while ((length = ::readlink(name.c_str(), text.data(), text.size())) >= 0 &&
           static_cast<std::size_t>(length) == text.size()) {
      text.resize(2 * text.size());  // the link grew since lstat(), or its size was not told
    }
    if (length < 0) return false;
    const std::string next(text.data(), static_cast<std::size_t>(length));
    name = !next.empty() && next[0] == '/' ? next : directoryOf(name) + next;
  }
  errno = ELOOP;
  return false;
}

// A signal that ends eulerdraw (SIGTERM, SIGHUP, SIGINT) first removes the temporary file that an
// OutputFile is writing and kills the child that runInChild() is waiting for, which would otherwise
// be left behind: a file of many megabytes, a layout that runs on. The handler reads no more than
// these, written while the signals are blocked.
const int endingSignals[] = {SIGTERM, SIGHUP, SIGINT};
char temporaryBeingWritten[4096];            // its name, when temporaryInUse is set
volatile std::sig_atomic_t temporaryInUse = 0;
volatile std::sig_atomic_t childAtWork = 0;  // its process id, or 0

extern "C" void endOnSignal(int signal) {
  if (temporaryInUse != 0) ::unlink(temporaryBeingWritten);
  if (childAtWork > 0) ::kill(static_cast<pid_t>(childAtWork), SIGKILL);
  // The action is the default again (SA_RESETHAND): the signal, raised once more and let through,
  // ends eulerdraw as it would have without the handler, and the exit status tells it.
  sigset_t just;
  sigemptyset(&just);
  sigaddset(&just, signal);
  ::raise(signal);
  ::sigprocmask(SIG_UNBLOCK, &just, nullptr);
}

void handleEndingSignals() {
  static bool handled = false;
  if (handled) return;
  handled = true;
  struct sigaction action {};
  action.sa_handler = endOnSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : endingSignals) sigaddset(&action.sa_mask, signal);
  action.sa_flags = SA_RESETHAND;
  for (const int signal : endingSignals) {
    struct sigaction before {};
    // A signal that eulerdraw was started ignoring, as nohup leaves SIGHUP, stays ignored.
    if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

// The handler leaves `name` alone from now on, once it is renamed or removed. Called with the
// signals held.
void forgetTemporary(const std::string& name) {
  if (temporaryInUse != 0 && !name.empty() && name == temporaryBeingWritten) temporaryInUse = 0;
}

// The signals that end eulerdraw wait while one lives, so that the handler finds the temporary
// file and the child either registered or not, never half.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : endingSignals) sigaddset(&held, signal);
    ::sigprocmask(SIG_BLOCK, &held, &before);
  }
  ~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &before, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t before;
};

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
  // A link to nothing yet, or to a link to nothing, makes the file it names; a loop is refused.
  if (!exists && !followLinks(path, target)) {
    error = errno;
    return;
  }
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
    handleEndingSignals();
    const EndingSignalsHeld held;
    descriptor = ::mkstemp(&name[0]);
    if (descriptor >= 0) {
      temporary = name;
      if (temporaryInUse == 0 && name.size() < sizeof temporaryBeingWritten) {
        std::memcpy(temporaryBeingWritten, name.c_str(), name.size() + 1);
        temporaryInUse = 1;
      }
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
  const EndingSignalsHeld held;
  if (!temporary.empty()) ::unlink(temporary.c_str());
  forgetTemporary(temporary);
}

std::ostream& OutputFile::stream() { return out; }

bool OutputFile::commit(std::string& reason) {
  if (buffer && error == 0) error = buffer->close();
  if (error == 0 && !temporary.empty()) {
    const EndingSignalsHeld held;
    if (::rename(temporary.c_str(), target.c_str()) == 0) {
      forgetTemporary(temporary);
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

// In the child, before it does its work: it ends with eulerdraw, however eulerdraw ends, and by
// itself at its own deadline, `seconds` from now, should nobody be left to kill it then. The
// signals that end eulerdraw, held over fork(), get their default actions back before they are let
// through: the handler is eulerdraw's, and the child has no temporary file to remove.
void becomeTheChild(pid_t parent, double seconds) {
  temporaryInUse = 0;
  childAtWork = 0;
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : endingSignals) {
    sigaddset(&ending, signal);
    struct sigaction action {};
    if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == endOnSignal) {
      action.sa_handler = SIG_DFL;
      ::sigaction(signal, &action, nullptr);
    }
  }
  ::sigprocmask(SIG_UNBLOCK, &ending, nullptr);
#ifdef __linux__
  // Killed as soon as eulerdraw ends, even by SIGKILL; and eulerdraw may have ended already.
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
  handleEndingSignals();
  pid_t child = -1;
  int forkError = 0;
  {
    const EndingSignalsHeld held;
    const pid_t parent = ::getpid();
    child = ::fork();
    forkError = errno;
    if (child == 0) {
      becomeTheChild(parent, seconds);
      ::close(outputPipe[0]);
      ::close(messagePipe[0]);
      ::dup2(messagePipe[1], STDERR_FILENO);
      ::close(messagePipe[1]);
      beTheChild(work, outputPipe[1]);
    }
    if (child > 0) childAtWork = child;
  }
  ::close(outputPipe[1]);
  ::close(messagePipe[1]);
  bool inTime = false;
  if (child > 0) {
    try {
      inTime = readUntilClosed(outputPipe[0], messagePipe[0], outcome, deadline);
    } catch (...) {
      childAtWork = 0;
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
  childAtWork = 0;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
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
  return outcome;
}
