/*
 * Gives a whole run's expected output as pieces that a test joins with + in the order the program
 * prints them. Each piece carries its own line feeds, so nothing may be added between two of them.
 * Counts, verdicts and orders come from the caller and are not worked out or checked here.
 */
#pragma once

// The program's narration, built from its fixed texts, for tests that expect whole outputs.
#include <string>
#include <utility>
#include <vector>

namespace expected {

using Names = std::vector<std::string>;

inline const std::string prompt = "Read a graph from the file:";
// Parentheses matter in these three: braces would make a list of two characters, 55 and '*',
// instead of 55 asterisks.
inline const std::string consoleStars(55, '*');
inline const std::string reportStars(53, '*');
inline const std::string searchStars(48, '*');

// The narration of each step, as the program words it.
inline std::string header(const std::string& count) { return "\nReading the adjacency information of " + count + " vertices\n"; }

inline std::string block(const std::string& vertex, const Names& neighbors) {
  std::string text = "\nEdges incident on vertex " + vertex + "\n";
  for (const std::string& neighbor : neighbors) text += "(" + vertex + "," + neighbor + ")\n";
  return text;
}

inline std::string report(int edges, int vertices, bool even) {
  return "\n\n\n" + reportStars + "\nThe vertex adjacency information has been verified: \n\tIn total, there are " +
         std::to_string(edges) + " edges among " + std::to_string(vertices) + " vertices.\n\t" +
         (even ? "Yes. All vertices have even vertex degrees." : "No. at least one of the vertices has an odd vertex degree.") +
         "\n\n";
}

// A vector of pairs keeps the vertices in the caller's order, where a map would sort them.
inline std::string listing(const std::vector<std::pair<std::string, Names>>& lists) {
  std::string text;
  for (const auto& [vertex, neighbors] : lists) {
    text += "\n" + reportStars + "\nNeighoring vertices of vertex " + vertex + ":\n";
    // No line feed ends the row of names: the next vertex's leading one does, or the closing pair
    // after the last vertex.
    for (const std::string& neighbor : neighbors) text += "  " + neighbor;
  }
  return text + "\n\n";
}

inline std::string opening(const std::string& vertex) {
  return "\nFirst. Let's try to find an exhaustive circuit starting at Vertices[0]=" + vertex +
         "\nas an initial solution circuit.\n\n";
}

inline std::string firstWalkFails(const std::string& vertex) {
  return "\nNo exhaustive circuit exists starting at Vertices[0]=." + vertex + "\nThere is no Euler circuit for this graph!\n\n";
}

// Must stay below searchStars, which is read when this string is initialised.
inline const std::string searchSucceeds =
    "All edges have been used exactly once in the current circuit. \nIt is an Euler circuit for this graph!\n" + searchStars + "\n";
inline const std::string emptyGraph = "\nEmpty graph! No graph information found here.\n";

inline std::string notFound(const std::string& file) { return "No Euler circuit found in the graph from the file " + file + "\n"; }

// Names are written as given, so a start that is repeated at the end must be in `circuit` twice:
// a, b, a gives three lines, then two empty ones.
inline std::string found(const std::string& file, const Names& circuit) {
  std::string text = "\n" + consoleStars + "\nOne Euler circuit found in the graph from the file " + file + "\n" + consoleStars + "\n\n";
  for (const std::string& name : circuit) text += name + "\n";
  return text + "\n\n";
}

}  // namespace expected
