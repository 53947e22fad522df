#pragma once

#include <string>
#include <string_view>

#include "picture.h"

/// How far from 0 a position may lie, in inches, in either direction: a drawing from -100 to 100
/// is 200 inches wide, the largest page of a PDF.
constexpr double positionLimit = 100;

/// Reads the whole positions file `fileName` into `text`. Returns false, with the reason as the
/// system words it ("No such file or directory", "Is a directory"), when it cannot.
bool readPositionsFile(const std::string& fileName, std::string& text, std::string& reason);

/// Pins the nodes of `picture` where the positions file `fileName`, whose content is `text`, puts
/// them: lines of NAME X Y, the name as the graph file's tokenizer cuts it, X and Y decimal numbers
/// of inches; empty lines, lines of blanks and lines whose first character other than a blank is
/// # are skipped. Returns false, with a message "FILE:LINE: what is wrong" in `error`, for a
/// malformed line, a number that is not finite or lies beyond positionLimit, a name that the
/// graph does not have or that is placed twice, and for a file without any position; the picture
/// is then left as it was. Takes time linear in the sizes of the text and the picture.
bool pinPositions(const std::string& fileName, std::string_view text, Picture& picture, std::string& error);

/// Whether the Graphviz layout `layout` keeps pinned nodes where they are pinned.
bool keepsPins(const std::string& layout);
