#pragma once

// What the tests of eulerdraw compare its drawings with: eulersolver's own output.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../testsupport.h"

// The circuit that eulersolver prints for `fileName` in `directory`, one name per line.
inline std::vector<std::string> printedCircuit(const std::string& directory, const std::string& fileName) {
  const std::string output = directory + "/output";
  const std::string command = "cd '" + directory + "' && echo " + fileName + " | '" EULERSOLVER_PROGRAM "' > output";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::istringstream lines(testsupport::readWholeFile(output));
  std::vector<std::string> circuit;
  std::string line;
  while (std::getline(lines, line) && line.rfind("One Euler circuit found", 0) != 0) {
  }
  std::getline(lines, line);  // the row of asterisks
  std::getline(lines, line);  // the empty line
  while (std::getline(lines, line) && !line.empty()) circuit.push_back(line);
  return circuit;
}
