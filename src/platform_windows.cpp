// The platform layer on Windows, over the C runtime's descriptors (_read, _wopen; writes go to a
// descriptor's handle), so that failures are errno values as on POSIX systems.

// rand_s() is declared only when this is defined before the C runtime's headers.
#define _CRT_RAND_S

#include "platform.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

// The C runtime's own call that splits the command line's UTF-16 into arguments, as it splits the
// ANSI one into argv; the runtime's headers leave it undeclared.
struct StartupInfo {
  int newMode;
};
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** environment, int expandWildcards,
                              StartupInfo* startupInfo);

namespace platform {

namespace {

HANDLE handleOf(int descriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)); }

}  // namespace

void prepareStandardStreams() {
  // Binary mode: a line feed goes out as it is, never as CR LF, so the output has the same bytes as
  // everywhere else.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // Standard input stays in text mode at the console alone, where Ctrl-Z and Enter end it. A pipe
  // or a file is read byte for byte, as elsewhere: a 0x1A byte in it is part of a name, and the CR
  // of a CR LF is white space before the line feed.
  DWORD consoleMode = 0;
  if (GetConsoleMode(handleOf(_fileno(stdin)), &consoleMode) == 0) _setmode(_fileno(stdin), _O_BINARY);
  // The console shows the UTF-8 of names and takes typed names in UTF-8, as the files have them.
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCP(CP_UTF8);
}

namespace {

std::string utf8Of(const wchar_t* wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, &text[0], size, nullptr, nullptr);
  text.pop_back();  // the terminating zero
  return text;
}

}  // namespace

std::vector<std::string> programArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = nullptr;
  wchar_t** environment = nullptr;
  StartupInfo startupInfo{0};
  if (__wgetmainargs(&count, &wide, &environment, 0, &startupInfo) != 0 || wide == nullptr || count != argc) {
    return std::vector<std::string>(argv, argv + argc);
  }
  std::vector<std::string> arguments;
  for (int k = 0; k < count; ++k) arguments.push_back(utf8Of(wide[k]));
  return arguments;
}

namespace {

bool isDirectory(const std::wstring& name) {
  struct _stat64 status {};
  return _wstat64(name.c_str(), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFDIR;
}

// At most this many bytes for one _read() or WriteFile(), as _read() counts in an int.
unsigned int callSize(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<unsigned int>(size); }

// The errno of a write to `file` that failed with the Windows error `code`. A pipe whose reader has
// closed it fails a write with ERROR_NO_DATA (ERROR_PIPE_NOT_CONNECTED under Wine): that is EPIPE,
// as on POSIX systems, and only for a pipe; a file or a device that fails is never a reader gone.
// Under Wine, a file over the size limit (ulimit -f) fails with ERROR_GEN_FAILURE, an EIO.
int writeError(DWORD code, HANDLE file) {
  switch (code) {
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
    case ERROR_PIPE_NOT_CONNECTED: return GetFileType(file) == FILE_TYPE_PIPE ? EPIPE : EIO;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILE_TOO_LARGE: return EFBIG;
    // A handle that cannot be written, as one opened for reading only, is a descriptor not open for
    // writing.
    case ERROR_INVALID_HANDLE:
    case ERROR_ACCESS_DENIED: return EBADF;
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    default: return EIO;
  }
}

}  // namespace

int openForReading(const std::string& name) {
  const std::wstring wide = wideFileName(name);
  if (wide.empty()) {
    errno = ENOENT;
    return -1;
  }
  // The runtime refuses to open a directory, with EACCES: it is said as elsewhere.
  if (isDirectory(wide)) {
    errno = EISDIR;
    return -1;
  }
  return _wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

bool closeFile(int descriptor) { return _close(descriptor) == 0; }

InputSource inputSource(int descriptor) {
  InputSource source;
  source.terminal = _isatty(descriptor) != 0;
  struct _stat64 status {};
  if (_fstat64(descriptor, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG && status.st_size > 0) {
    source.regularFileSize = static_cast<std::size_t>(status.st_size);
  }
  return source;
}

// Nothing here is ever non-blocking or interrupted, so each call is made once.
long readSome(int descriptor, char* buffer, std::size_t size, bool) {
  return _read(descriptor, buffer, callSize(size));
}

// WriteFile() itself, not _write(), so that a write cut short counts the bytes it wrote, and a
// failure keeps the system's reason, which _write() makes EINVAL whenever it has no errno for it.
long writeSome(int descriptor, const char* bytes, std::size_t size) {
  const HANDLE file = handleOf(descriptor);
  if (file == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  DWORD written = 0;
  if (WriteFile(file, bytes, callSize(size), &written, nullptr) == 0) {
    errno = writeError(GetLastError(), file);
    return -1;
  }
  return static_cast<long>(written);
}

bool wouldBlock(int) { return false; }

bool waitUntilWritable(int) {
  errno = ENOSYS;
  return false;
}

// writeSome() says EPIPE for a pipe whose reader has closed it, and for nothing else.
bool readerGone(int error) { return error == EPIPE; }

bool mapsLargeBlocks() { return false; }

void* mapLarge(std::size_t) { return nullptr; }

void unmapLarge(void*, std::size_t) noexcept {}

bool randomBytes(void* bytes, std::size_t size) {
  auto* const into = static_cast<unsigned char*>(bytes);
  for (std::size_t done = 0; done < size;) {
    unsigned int word = 0;
    if (rand_s(&word) != 0) return false;
    for (int k = 0; k < 4 && done < size; ++k, word >>= 8) into[done++] = static_cast<unsigned char>(word);
  }
  return true;
}

namespace {

// The errno that stands for the Windows error `code` of a failed rename.
int renameError(DWORD code) {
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

// The volume and file index of the file `name`; false when it cannot be told.
bool identify(const std::string& name, BY_HANDLE_FILE_INFORMATION& information) {
  const HANDLE file = CreateFileW(wideFileName(name).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(file, &information) != 0;
  CloseHandle(file);
  return known;
}

}  // namespace

// Two names of one file have the same volume and file index, through any hard link.
bool sameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION first{}, second{};
  return identify(a, first) && identify(b, second) && first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

Replacement beginReplacing(const std::string& path) {
  Replacement file;
  file.target = path;
  const std::wstring wideTarget = wideFileName(path);
  struct _stat64 status {};
  const bool exists = _wstat64(wideTarget.c_str(), &status) == 0;
  if (exists && (status.st_mode & _S_IFMT) == _S_IFDIR) {
    file.error = EISDIR;
    return file;
  }
  if (exists && (status.st_mode & _S_IFMT) != _S_IFREG) {
    // A device such as NUL is written directly.
    file.descriptor = _wopen(wideTarget.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
  } else {
    // A name of its own beside the target, made with _O_EXCL so that it is nobody else's.
    const std::string stem = directoryOf(path) + ".eulerdraw-" + std::to_string(GetCurrentProcessId()) + "-";
    for (unsigned attempt = 0; attempt < 100 && file.descriptor < 0; ++attempt) {
      const std::string name = stem + std::to_string(attempt);
      file.descriptor = _wopen(wideFileName(name).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                               _S_IREAD | _S_IWRITE);
      if (file.descriptor >= 0) {
        file.temporary = name;
      } else if (errno != EEXIST) {
        break;
      }
    }
  }
  if (file.descriptor < 0) file.error = errno;
  return file;
}

int finishReplacing(Replacement& file) {
  if (file.temporary.empty()) return 0;
  if (MoveFileExW(wideFileName(file.temporary).c_str(), wideFileName(file.target).c_str(), MOVEFILE_REPLACE_EXISTING) == 0) {
    return renameError(GetLastError());
  }
  file.temporary.clear();
  return 0;
}

void abandonReplacement(Replacement& file) noexcept {
  if (!file.temporary.empty()) _wunlink(wideFileName(file.temporary).c_str());
  file.temporary.clear();
}

// A name that is not valid UTF-8 is taken as typed in the ANSI code page, the only other meaning
// its bytes can have here.
std::wstring wideFileName(const std::string& text) {
  // The name ends at its first zero byte, as a C string does on POSIX systems.
  const std::size_t bytes = std::strlen(text.c_str());
  if (bytes == 0 || bytes > static_cast<std::size_t>(INT_MAX)) return std::wstring();
  const int size = static_cast<int>(bytes);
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


}  // namespace platform
