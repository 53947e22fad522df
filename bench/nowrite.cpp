// Loaded before the C library (LD_PRELOAD), makes every write() to standard output succeed at
// once without a system call, so that a run of the real program shows its own work without the
// cost of its output, whatever a write() costs on the machine:
//
//   LD_PRELOAD=build-bench/bench/libnowrite.so build-bench/eulersolver < names > /dev/null
//
// Writes to any other descriptor go to the kernel as usual.

#include <cstddef>

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

extern "C" ssize_t write(int descriptor, const void* bytes, std::size_t count) {
  if (descriptor == STDOUT_FILENO) return static_cast<ssize_t>(count);
  return syscall(SYS_write, descriptor, bytes, count);
}
