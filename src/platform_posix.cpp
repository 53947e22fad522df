#include "platform.h"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// getrandom() (Linux) and getentropy() (macOS, the BSDs, glibc) are declared here.
#if __has_include(<sys/random.h>)
#include <sys/random.h>
#endif

// Linux's own calls are used on Linux alone. EULERSOLVER_WITHOUT_LINUX_CALLS leaves them out there
// too, so that .ci/steps/posix.sh can compile the path of other POSIX systems, such as macOS.
#if defined(__linux__) && !defined(EULERSOLVER_WITHOUT_LINUX_CALLS)
#define EULERSOLVER_LINUX_CALLS
#endif

#include "addresssanitizer.h"

namespace platform {

void prepareStandardStreams() {}

std::vector<std::string> programArguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

int openForReading(const std::string& name) {
  const int descriptor = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return -1;
  // A directory opens like a file but cannot be read as one.
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
    const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
    close(descriptor);
    errno = error;
    return -1;
  }
  return descriptor;
}

bool closeFile(int descriptor) { return close(descriptor) == 0; }

InputSource inputSource(int descriptor) {
  InputSource source;
  source.terminal = isatty(descriptor) == 1;
  struct stat status {};
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    source.regularFileSize = static_cast<std::size_t>(status.st_size);
  }
  return source;
}

namespace {

// Waits until `descriptor` is ready for `events`; false with errno set when it cannot be waited for.
bool waitFor(int descriptor, short events) {
  pollfd ready{descriptor, events, 0};
  while (poll(&ready, 1, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

long readSome(int descriptor, char* buffer, std::size_t size, bool terminal) {
  for (;;) {
    const ssize_t count = ::read(descriptor, buffer, size);
    if (count >= 0) return static_cast<long>(count);
    if (errno == EINTR) continue;
    // A terminal that has gone away, its window closed, gives EIO until the kernel has finished
    // hanging it up, and the end of the input after that: either way nothing more can come.
    if (errno == EIO && terminal) return 0;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    // Non-blocking, as a parent process may have left standard input: wait until it has bytes.
    if (!waitFor(descriptor, POLLIN)) return -1;
  }
}

long writeSome(int descriptor, const char* bytes, std::size_t size) {
  return static_cast<long>(::write(descriptor, bytes, size));
}

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

bool waitUntilWritable(int descriptor) { return waitFor(descriptor, POLLOUT); }

bool readerGone(int error) { return error == EPIPE; }

#if defined(MAP_ANONYMOUS)
constexpr int anonymous = MAP_ANONYMOUS;
#elif defined(MAP_ANON)
constexpr int anonymous = MAP_ANON;
#else
constexpr int anonymous = 0;  // no memory apart from files: every block comes from the heap
#endif

// The address sanitizer watches heap blocks only; under it every block comes from the heap.
bool mapsLargeBlocks() { return anonymous != 0 && !underAddressSanitizer; }

void* mapLarge(std::size_t bytes) {
  void* const block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | anonymous, -1, 0);
  if (block == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
  // Only advice: where huge pages are not to be had, the block keeps ordinary pages.
  madvise(block, bytes, MADV_HUGEPAGE);
#endif
  return block;
}

void unmapLarge(void* block, std::size_t bytes) noexcept { munmap(block, bytes); }

bool randomBytes(void* bytes, std::size_t size) {
#if defined(EULERSOLVER_LINUX_CALLS)
  return getrandom(bytes, size, 0) == static_cast<ssize_t>(size);
#else
  // At most 256 bytes a call, more than any caller here asks for.
  return size <= 256 && getentropy(bytes, size) == 0;
#endif
}

}  // namespace platform
