#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "platform.h"

/// The file of -o, written whole or not at all, as platform::Replacement is: the old file stays as
/// it was until all of the new one is written, and after any failure.
class OutputFile {
 public:
  explicit OutputFile(const std::string& path);
  ~OutputFile();  ///< removes the temporary file if commit() did not put it in place
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::ostream& stream();

  /// Writes what is left, closes the file and puts it in place. Returns false, with the reason as
  /// the system words it ("Is a directory", "File too large"), when any of that or of the writing
  /// before failed.
  bool commit(std::string& reason);

 private:
  class Buffer;
  platform::Replacement file;
  std::unique_ptr<Buffer> buffer;
  std::ostream out;
};
