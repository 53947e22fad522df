#pragma once

#include <string>

/// Splits the zero-terminated `line` into tokens: words of letters, digits and full stops, operator
/// tokens of one or two characters, and quoted texts (a missing closing quotation mark is supplied).
/// Stores at most `capacity` tokens in `tokenArray[0..]`, in line order, and returns how many it
/// stored; slots behind them are not touched and further tokens are dropped.
unsigned tokenize(const char* line, std::string tokenArray[], unsigned capacity);
