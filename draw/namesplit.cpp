/*
 * Words the note and the warning about a word that was cut into names. Both show the word and its
 * names through escaping::shownName and list the names with joined().
 */
#include "namesplit.h"

#include <vector>

#include "escaping.h"

namespace {

// "a, b and c"
std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t k = 0; k < names.size(); ++k) {
    // The last name follows " and ", the others a comma: two names give "a and b", three "a, b and
    // c".
    if (k > 0) text += k + 1 == names.size() ? " and " : ", ";
    text += escaping::shownName(names[k]);
  }
  return text;
}

}  // namespace

std::string nameSplitNote(const NameSplit& split) {
  const std::string word = escaping::shownName(split.word);
  return "line " + std::to_string(split.line) + " of the file: " + word + " is read as the names " + joined(split.names) +
         "; in quotation marks, \"" + word + "\" is one name";
}

std::string nameSplitWarning(const NameSplit& split) {
  const std::string word = escaping::shownName(split.word);
  return word + " is read as " + std::to_string(split.names.size()) + " names, " + joined(split.names) +
         ": a name ends where a letter, digit or full stop meets an underscore or a character beyond ASCII. "
         "Quotation marks keep a name whole: \"" + word + "\"";
}
