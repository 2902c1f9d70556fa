#pragma once
// Text laid out on the terminal's rows: split into lines, wrapped to the terminal's width, cut
// to the rows there are.

#include <string>
#include <vector>

namespace fieldops {

/// `text` split at line breaks (no empty last line).
std::vector<std::string> Lines(const std::string& text);

/// The first lines that fit in `rows`, the rest counted on the last row.
std::vector<std::string> FitRows(std::vector<std::string> lines, int rows);

/// The lines as rows of at most `columns` characters (UTF-8 sequences kept whole): a long line
/// (the HUD on a narrow terminal) wraps instead of losing its end. A line breaks at its last
/// space in reach, and its further rows are indented under where its text starts (under a
/// description column when the line has one, as `help` does), so a wrapped entry still reads as
/// one; a word longer than the row is cut.
std::vector<std::string> WrapToColumns(const std::vector<std::string>& lines, int columns);

}  // namespace fieldops
