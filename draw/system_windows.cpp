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

#include "outputbuffer.h"
#include "platform.h"

namespace {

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
    const HANDLE file = CreateFileW(platform::wideFileName(name).c_str(), FILE_READ_ATTRIBUTES,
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


OutputFile::OutputFile(const std::string& path) : out(nullptr), target(path) {
  const std::wstring wideTarget = platform::wideFileName(path);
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
      descriptor = _wopen(platform::wideFileName(name).c_str(),
                          _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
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
  if (!temporary.empty()) _wunlink(platform::wideFileName(temporary).c_str());
}

std::ostream& OutputFile::stream() { return out; }

bool OutputFile::commit(std::string& reason) {
  if (buffer && error == 0) error = buffer->close();
  if (error == 0 && !temporary.empty()) {
    const std::wstring from = platform::wideFileName(temporary);
    if (MoveFileExW(from.c_str(), platform::wideFileName(target).c_str(), MOVEFILE_REPLACE_EXISTING) != 0) {
      temporary.clear();
    } else {
      error = errnoOf(GetLastError());
    }
  }
  if (error == 0) return true;
  reason = std::strerror(error);
  return false;
}
