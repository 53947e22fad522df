#include "escaping.h"

#include <algorithm>

namespace escaping {

namespace {

// The length of the well-formed UTF-8 sequence at `position` that encodes a character beyond
// ASCII, or 0 when the bytes there are none.
std::size_t utf8SequenceAt(std::string_view text, std::size_t position) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[position + k]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return 0;
  }
  if (position + length > text.size()) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
  }
  return length;
}

// The character that the well-formed UTF-8 sequence of `length` bytes at `position` encodes.
char32_t codeAt(std::string_view text, std::size_t position, std::size_t length) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[position + k]); };
  char32_t code = byte(0) & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) code = code << 6 | (byte(k) & 0x3F);
  return code;
}

// Whether the character steers the display instead of showing: the C1 controls, the line and
// paragraph separators, and the format characters (Unicode's category Cf), among which are the
// bidirectional controls that would turn a name around, the zero-width characters and the tags.
bool steersDisplay(char32_t code) {
  struct Range {
    char32_t first, last;
  };
  static const Range ranges[] = {
      {0x0080, 0x009F}, {0x00AD, 0x00AD}, {0x0600, 0x0605}, {0x061C, 0x061C}, {0x06DD, 0x06DD},
      {0x070F, 0x070F}, {0x0890, 0x0891}, {0x08E2, 0x08E2}, {0x180E, 0x180E}, {0x200B, 0x200F},
      {0x2028, 0x202E}, {0x2060, 0x2064}, {0x2066, 0x206F}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB},
      {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
      {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
  };
  for (const Range& range : ranges) {
    if (code < range.first) return false;
    if (code <= range.last) return true;
  }
  return false;
}

const char hexDigits[] = "0123456789ABCDEF";

// Appends how displayName() shows the character at `position`, which is not a printable ASCII
// character, and returns the bytes it takes in `text`.
std::size_t appendShown(std::string_view text, std::size_t position, std::string& shown) {
  const auto c = static_cast<unsigned char>(text[position]);
  const std::size_t length = c >= 0x80 ? utf8SequenceAt(text, position) : 0;
  if (length == 0) {
    shown += "\\x";
    shown.push_back(hexDigits[c >> 4]);
    shown.push_back(hexDigits[c & 0x0F]);
    return 1;
  }
  const char32_t code = codeAt(text, position, length);
  if (!steersDisplay(code)) {
    shown.append(text.substr(position, length));
    return length;
  }
  shown += "\\u";
  int shift = 12;
  while (code >> shift >= 0x10) shift += 4;
  for (; shift >= 0; shift -= 4) shown.push_back(hexDigits[(code >> shift) & 0xF]);
  return length;
}

// displayName(name), or when that is longer than `atMost` bytes, as much of it as they hold and
// an ellipsis.
std::string shownUpTo(std::string_view name, std::size_t atMost) {
  std::string shown;
  shown.reserve(std::min(name.size(), atMost));
  for (std::size_t position = 0; position < name.size();) {
    const std::size_t before = shown.size();
    const auto c = static_cast<unsigned char>(name[position]);
    if (c >= 0x20 && c < 0x7F) {
      shown.push_back(name[position++]);
    } else {
      position += appendShown(name, position, shown);
    }
    if (shown.size() > atMost) {
      shown.resize(before);
      shown += "\u2026";
      break;
    }
  }
  return shown;
}

}  // namespace

std::string displayName(std::string_view name) { return shownUpTo(name, static_cast<std::size_t>(-1)); }

std::string shownName(std::string_view name) { return shownUpTo(name, shownAtMost); }

std::string quoted(std::string_view value) {
  std::string text = "\"";
  for (const char c : value) {
    if (c == '"') text.push_back('\\');
    text.push_back(c);
  }
  text.push_back('"');
  return text;
}

std::string labelValue(std::string_view text) {
  std::string value;
  value.reserve(text.size());
  for (const char c : text) {
    if (c == '\\') {
      value += "\\\\";
    } else if (c == '&') {
      value += "&amp;";
    } else {
      value.push_back(c);
    }
  }
  return value;
}

std::string htmlText(std::string_view text) {
  std::string html;
  html.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': html += "&amp;"; break;
      case '<': html += "&lt;"; break;
      case '>': html += "&gt;"; break;
      case '"': html += "&quot;"; break;
      default: html.push_back(c);
    }
  }
  return html;
}

std::string jsonString(std::string_view text) {
  static const char lowerHexDigits[] = "0123456789abcdef";
  std::string json = "\"";
  json.reserve(text.size() + 2);
  const auto append = [&json](char c) {
    if (c == '"' || c == '\\') {
      json.push_back('\\');
      json.push_back(c);
    } else if (c == '<' || c == '>' || c == '&') {
      json += "\\u00";
      json.push_back(lowerHexDigits[c >> 4]);
      json.push_back(lowerHexDigits[c & 0x0F]);
    } else {
      json.push_back(c);
    }
  };
  std::string shown;  // one character as displayName() shows it
  for (std::size_t position = 0; position < text.size();) {
    const auto c = static_cast<unsigned char>(text[position]);
    if (c == '\t') {
      json += "\\t";
      ++position;
    } else if (c == '\n') {
      json += "\\n";
      ++position;
    } else if (c >= 0x20 && c < 0x7F) {
      append(text[position++]);
    } else {
      shown.clear();
      position += appendShown(text, position, shown);
      for (const char piece : shown) append(piece);
    }
  }
  json.push_back('"');
  return json;
}

}  // namespace escaping
