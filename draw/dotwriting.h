#pragma once

#include <string>
#include <string_view>

/// How eulerdraw puts texts into DOT: every text that comes from a graph file passes through
/// these functions, so that no name can end a string early, add an attribute or be read as an
/// escape of Graphviz's labels.
namespace dotwriting {

/// The name as a label can show it: printable ASCII and well-formed UTF-8 as they stand, every
/// other byte (control characters, stray high bytes) as the four characters \xHH.
std::string displayName(std::string_view name);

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

}  // namespace dotwriting
