#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

/// The whole of the file `path`; a missing fixture ends the test with its name.
inline std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("missing fixture file: " + path);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}
