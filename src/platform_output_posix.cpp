// The files that replace others, on POSIX systems: a temporary file beside the target, renamed
// into place.

// realpath() is among POSIX's X/Open calls, which macOS and the BSDs have too.
#ifndef _XOPEN_SOURCE
#define _XOPEN_SOURCE 700
#endif

#include "platform.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform_signals_posix.h"

namespace platform {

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

// The temporary file beside `file.target`, with the mode `mode`, which the ending signals remove.
void openTemporary(Replacement& file, mode_t mode) {
  std::string name = directoryOf(file.target) + ".eulerdraw-XXXXXX";
  endingsignals::handle();
  const endingsignals::Held held;
  file.descriptor = ::mkstemp(&name[0]);
  if (file.descriptor < 0) {
    file.error = errno;
    return;
  }
  file.temporary = name;
  endingsignals::rememberTemporary(name);
  ::fcntl(file.descriptor, F_SETFD, FD_CLOEXEC);
  if (::fchmod(file.descriptor, mode) != 0) file.error = errno;
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

Replacement beginReplacing(const std::string& path) {
  Replacement file;
  file.target = path;
  // A file over the size limit then fails to be written, and says so, instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  struct stat status {};
  const bool exists = ::stat(path.c_str(), &status) == 0;
  // A link to nothing yet, or to a link to nothing, makes the file it names; a loop is refused.
  if (!exists && !followLinks(path, file.target)) {
    file.error = errno;
  } else if (exists && S_ISDIR(status.st_mode)) {
    file.error = EISDIR;
  } else if (exists && !S_ISREG(status.st_mode)) {
    file.descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (file.descriptor < 0) file.error = errno;
  } else {
    // Through a symbolic link, the file it names is replaced, not the link.
    if (char* const resolved = exists ? ::realpath(path.c_str(), nullptr) : nullptr) {
      file.target = resolved;
      std::free(resolved);
    }
    openTemporary(file, exists ? status.st_mode & 07777 : newFileMode());
  }
  return file;
}

int finishReplacing(Replacement& file) {
  if (file.temporary.empty()) return 0;
  const endingsignals::Held held;
  if (::rename(file.temporary.c_str(), file.target.c_str()) != 0) return errno;
  endingsignals::forgetTemporary(file.temporary);
  file.temporary.clear();
  return 0;
}

void abandonReplacement(Replacement& file) noexcept {
  const endingsignals::Held held;
  if (!file.temporary.empty()) ::unlink(file.temporary.c_str());
  endingsignals::forgetTemporary(file.temporary);
  file.temporary.clear();
}

}  // namespace platform
