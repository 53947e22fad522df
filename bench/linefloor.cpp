// The floor under the program's own output: copies a file to standard output with one write()
// per line, as the program does when it flushes every line, and does nothing else.

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: linefloor FILE\n");
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY);
  struct stat status {};
  if (fd < 0 || fstat(fd, &status) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  const auto size = static_cast<std::size_t>(status.st_size);
  if (size == 0) return 0;
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (mapped == MAP_FAILED) {
    std::perror(argv[1]);
    return 1;
  }
  const char* next = static_cast<const char*>(mapped);
  const char* const end = next + size;
  while (next < end) {
    const void* lineFeed = std::memchr(next, '\n', static_cast<std::size_t>(end - next));
    const char* lineEnd = lineFeed != nullptr ? static_cast<const char*>(lineFeed) + 1 : end;
    while (next < lineEnd) {
      const ssize_t written = write(STDOUT_FILENO, next, static_cast<std::size_t>(lineEnd - next));
      if (written < 0) {
        std::perror("write");
        return 1;
      }
      next += written;
    }
  }
  return 0;
}
