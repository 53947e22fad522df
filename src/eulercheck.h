#pragma once

#include <string>
#include <vector>

/// The program eulercheck, given its arguments (the program's name first): judges each answer
/// file named against the graph file named first, a line each on standard output, and returns
/// the exit status: 0 when every answer is an Euler circuit (or trail), 1 when one is not, 2 when
/// a file cannot be read or the arguments are wrong, 3 when memory runs out.
int eulercheck(const std::vector<std::string>& arguments);

/// eulercheck() of the command line. src/eulercheck_main.cpp is main() calling it.
int eulercheckMain(int argc, char** argv);
