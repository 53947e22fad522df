/*
 * Turns arbitrary bytes into text that DOT strings, Graphviz labels, HTML and JSON can hold. Each
 * function builds a new string in one pass and shares no changing state. The display and JSON
 * forms both ask one UTF-8 check whether bytes beyond ASCII may stay as they are; the other three
 * change a few special characters and pass the rest on, malformed bytes included.
 */
#include "dotwriting.h"

#include <cctype>

namespace dotwriting {

namespace {

// The length of the well-formed UTF-8 sequence at `position` that encodes a character beyond
// ASCII, or 0 when the bytes there are none.
std::size_t utf8SequenceAt(std::string_view text, std::size_t position) {
  // The position must lie inside the text, since the lead byte is read before the length check.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[position + k]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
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
  // A sequence cut off by the end of the text is refused here, before its later bytes are read.
  if (position + length > text.size()) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

// Malformed bytes are escaped one at a time, so reading resumes at the very next byte: 61 FF 62
// becomes a\xFFb.
std::string displayName(std::string_view name) {
  static const char hexDigits[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(name.size());
  for (std::size_t position = 0; position < name.size();) {
    const auto c = static_cast<unsigned char>(name[position]);
    if (c >= 0x20 && c < 0x7F) {
      shown.push_back(name[position++]);
    } else if (const std::size_t length = c >= 0x80 ? utf8SequenceAt(name, position) : 0; length > 0) {
      shown.append(name.substr(position, length));
      position += length;
    } else {
      shown += "\\x";
      shown.push_back(hexDigits[c >> 4]);
      shown.push_back(hexDigits[c & 0x0F]);
      ++position;
    }
  }
  return shown;
}

std::string quoted(std::string_view value) {
  std::string text = "\"";
  for (const char c : value) {
    if (c == '"') text.push_back('\\');
    text.push_back(c);
  }
  text.push_back('"');
  return text;
}

// Graphviz reads backslash escapes and HTML entities inside labels, so both openers are
// neutralised to show literally.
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
  static const char hexDigits[] = "0123456789abcdef";
  const auto escaped = [](std::string& json, unsigned code) {
    json += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) json.push_back(hexDigits[(code >> shift) & 0xF]);
  };
  std::string json = "\"";
  json.reserve(text.size() + 2);
  for (std::size_t position = 0; position < text.size();) {
    const auto c = static_cast<unsigned char>(text[position]);
    if (c == '"' || c == '\\') {
      json.push_back('\\');
      json.push_back(static_cast<char>(c));
      ++position;
    } else if (c == '\t') {
      json += "\\t";
      ++position;
    } else if (c == '\n') {
      json += "\\n";
      // Escaping these keeps markup such as a closing script tag out of the JSON, while a parser
      // still gets the same characters back.
      ++position;
    } else if (c == '<' || c == '>' || c == '&') {
      escaped(json, c);
      ++position;
    } else if (c >= 0x20 && c < 0x7F) {
      json.push_back(static_cast<char>(c));
      ++position;
    } else if (const std::size_t length = c >= 0x80 ? utf8SequenceAt(text, position) : 0; length > 0) {
      // U+2028 and U+2029 are E2 80 A8 and E2 80 A9.
      if (length == 3 && c == 0xE2 && static_cast<unsigned char>(text[position + 1]) == 0x80 &&
          (static_cast<unsigned char>(text[position + 2]) & 0xFE) == 0xA8) {
        escaped(json, 0x2000 + (static_cast<unsigned char>(text[position + 2]) - 0x80));
      } else {
        json.append(text.substr(position, length));
      }
      position += length;
    } else {
      // As displayName shows it: a backslash, x and two hex digits.
      json += "\\\\x";
      json.push_back(static_cast<char>(std::toupper(hexDigits[c >> 4])));
      json.push_back(static_cast<char>(std::toupper(hexDigits[c & 0x0F])));
      ++position;
    }
  }
  json.push_back('"');
  return json;
}

}  // namespace dotwriting
