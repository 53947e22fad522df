// Preloaded into the program by the tests, to make system calls fail as a bad disk or an odd
// device would. With EULERSOLVER_TEST_FAILING_READ=N, the Nth read() of a descriptor other than
// standard input, output and error fails with EIO. With EULERSOLVER_TEST_EMPTY_WRITES set, a
// write() to standard output writes nothing and returns 0.
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

long failingRead() {
  const char* const value = std::getenv("EULERSOLVER_TEST_FAILING_READ");
  return value != nullptr ? std::atol(value) : 0;
}

}  // namespace

extern "C" ssize_t read(int descriptor, void* buffer, size_t count) {
  static const long failing = failingRead();
  static long reads = 0;
  if (descriptor > 2 && failing > 0 && ++reads == failing) {
    errno = EIO;
    return -1;
  }
  return syscall(SYS_read, descriptor, buffer, count);
}

extern "C" ssize_t write(int descriptor, const void* buffer, size_t count) {
  static const bool empty = std::getenv("EULERSOLVER_TEST_EMPTY_WRITES") != nullptr;
  if (descriptor == 1 && empty) return 0;
  return syscall(SYS_write, descriptor, buffer, count);
}
