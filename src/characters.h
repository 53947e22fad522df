#pragma once

#include <string_view>

// The classes of bytes by which names and numbers are read, the same under every locale.

/// White space: the blank, and the control characters from horizontal tab to carriage return.
constexpr bool isWhiteSpace(int c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }
/// A decimal digit.
constexpr bool isDigit(int c) { return c >= '0' && c <= '9'; }

// The rows of asterisks that frame the sections of the narration.

/// Around the title of the console's report of a circuit found.
inline constexpr std::string_view consoleStars = "*******************************************************";
/// Around the verification report and between the neighbour lists.
inline constexpr std::string_view reportStars = "*****************************************************";
/// Between the steps of the search.
inline constexpr std::string_view searchStars = "************************************************";
