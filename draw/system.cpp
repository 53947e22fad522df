#include "system.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes all of `data`; returns 0, or the errno of the failure.
int writeAll(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(descriptor, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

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

// A stream buffer over a file descriptor that keeps the errno of its first failed write.
class OutputFile::Buffer : public std::streambuf {
 public:
  explicit Buffer(int descriptor) : descriptor(descriptor) { setp(space, space + sizeof space); }
  ~Buffer() override {
    if (descriptor >= 0) ::close(descriptor);
  }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  // Writes out what is buffered and closes the descriptor; returns the errno of the first failure,
  // or 0.
  int close() {
    drain();
    if (::close(descriptor) != 0 && error == 0) error = errno;
    descriptor = -1;
    return error;
  }

 protected:
  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  std::streamsize xsputn(const char* data, std::streamsize size) override {
    if (size < epptr() - pptr()) {
      std::memcpy(pptr(), data, static_cast<std::size_t>(size));
      pbump(static_cast<int>(size));
      return size;
    }
    if (!drain()) return 0;
    if (error == 0) error = writeAll(descriptor, data, static_cast<std::size_t>(size));
    return error == 0 ? size : 0;
  }

  int sync() override { return drain() ? 0 : -1; }

 private:
  bool drain() {
    if (error == 0) error = writeAll(descriptor, pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(space, space + sizeof space);
    return error == 0;
  }

  int descriptor;
  int error = 0;
  char space[1 << 16];
};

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
