// What eulerdraw asks of Windows: the output file, replaced whole or not at all, and whether -o
// names the graph file. Laying out in a child process (runInChild()) is for a build with Graphviz,
// which is made on POSIX systems only.
#include "system.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace {

// `text` in UTF-16, as Windows names files; a name that is not valid UTF-8 is taken as typed in the
// ANSI code page, as the command line gives it. The same rule as the solver's graph files.
std::wstring wideName(const std::string& text) {
  const int size = static_cast<int>(std::min<std::size_t>(std::strlen(text.c_str()), INT_MAX));
  if (size == 0) return std::wstring();
  UINT codePage = CP_UTF8;
  DWORD flags = MB_ERR_INVALID_CHARS;
  int length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
  if (length == 0) {
    codePage = CP_ACP;
    flags = 0;
    length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (length > 0) MultiByteToWideChar(codePage, flags, text.data(), size, &wide[0], length);
  return wide;
}

// Writes all of `data`; returns 0, or the errno of the failure.
int writeAll(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
    const unsigned int chunk = size > INT_MAX ? INT_MAX : static_cast<unsigned int>(size);
    const int written = _write(descriptor, data, chunk);
    if (written < 0) return errno;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

// The errno that stands for the Windows error `code` of a failed rename.
int errnoOf(DWORD code) {
  switch (code) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    default: return EIO;
  }
}

// The directory that holds `path`, as a prefix to put before a name in it.
std::string directoryOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("/\\:");
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

}  // namespace

// Two names of one file have the same volume and file index, through any hard link.
bool sameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION first{}, second{};
  const auto identify = [](const std::string& name, BY_HANDLE_FILE_INFORMATION& information) {
    const HANDLE file = CreateFileW(wideName(name).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(file, &information) != 0;
    CloseHandle(file);
    return known;
  };
  return identify(a, first) && identify(b, second) && first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

// A stream buffer over a C runtime descriptor that keeps the errno of its first failed write.
class OutputFile::Buffer : public std::streambuf {
 public:
  explicit Buffer(int descriptor) : descriptor(descriptor) { setp(space, space + sizeof space); }
  ~Buffer() override {
    if (descriptor >= 0) _close(descriptor);
  }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  // Writes out what is buffered and closes the descriptor; returns the errno of the first failure,
  // or 0.
  int close() {
    drain();
    if (_close(descriptor) != 0 && error == 0) error = errno;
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
  const std::wstring wideTarget = wideName(path);
  struct _stat64 status {};
  const bool exists = _wstat64(wideTarget.c_str(), &status) == 0;
  int descriptor = -1;
  if (exists && (status.st_mode & _S_IFMT) == _S_IFDIR) {
    error = EISDIR;
    return;
  }
  if (exists && (status.st_mode & _S_IFMT) != _S_IFREG) {
    // A device such as NUL is written directly.
    descriptor = _wopen(wideTarget.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
  } else {
    // A name of its own beside the target, made with _O_EXCL so that it is nobody else's.
    const std::string stem = directoryOf(path) + ".eulerdraw-" + std::to_string(GetCurrentProcessId()) + "-";
    for (unsigned attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
      const std::string name = stem + std::to_string(attempt);
      descriptor = _wopen(wideName(name).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
      if (descriptor >= 0) {
        temporary = name;
      } else if (errno != EEXIST) {
        break;
      }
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
  if (!temporary.empty()) _wunlink(wideName(temporary).c_str());
}

std::ostream& OutputFile::stream() { return out; }

bool OutputFile::commit(std::string& reason) {
  if (buffer && error == 0) error = buffer->close();
  if (error == 0 && !temporary.empty()) {
    if (MoveFileExW(wideName(temporary).c_str(), wideName(target).c_str(), MOVEFILE_REPLACE_EXISTING) != 0) {
      temporary.clear();
    } else {
      error = errnoOf(GetLastError());
    }
  }
  if (error == 0) return true;
  reason = std::strerror(error);
  return false;
}
