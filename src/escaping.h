#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// How eulerdraw and eulercheck show a text that comes from a graph file, and how eulerdraw puts
/// it into DOT, HTML and JSON: every such text passes through these functions, so that no name can
/// steer the display, end a string early, add an attribute or be read as an escape of Graphviz's
/// labels.
namespace escaping {

/// The name as a label can show it: printable ASCII and well-formed UTF-8 as they stand, every
/// other byte (control characters, stray high bytes) as the four characters \xHH, and every
/// character that would steer the display instead of showing (C1 controls, the line and paragraph
/// separators, and the format characters, such as the bidirectional controls, the zero-width ones
/// and the tags) as \u and its code in at least four hex digits: \u202E, \uE0001.
std::string displayName(std::string_view name);

/// The most bytes of displayName() that a picture shows of a name.
constexpr std::size_t shownAtMost = 200;

/// displayName(name) as a picture shows it: when it is longer than shownAtMost bytes, as much of
/// it as fits, cut between characters and never inside an escape, and an ellipsis (U+2026).
std::string shownName(std::string_view name);

/// A DOT string in double quotes holding `value` exactly as Graphviz's parser will read it: each
/// quotation mark escaped. `value` holds no backslash that is not doubled (labelValue gives none).
std::string quoted(std::string_view value);

/// The value of a label attribute that shows `text` literally: backslashes doubled, so that
/// Graphviz reads no \N or \n in it, and ampersands written as &amp;, since Graphviz reads entities
/// in labels too.
std::string labelValue(std::string_view text);

/// `text` for an HTML-like label: &, <, > and quotation marks as entities.
std::string htmlText(std::string_view text);

/// A JSON string, in double quotes, that a page can embed in a script element: it reads back as
/// displayName(text) but keeps tabs and line feeds, and it holds no <, > or &, no control
/// character and no U+2028 or U+2029, so that no text can end the element or a line of script.
std::string jsonString(std::string_view text);

}  // namespace escaping
