#include "app/terminal/text_rows.h"

#include <cstddef>

namespace fieldops {

namespace {

bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

/// Columns the text takes (one per UTF-8 sequence).
int Width(const std::string& text, std::size_t from = 0, std::size_t to = std::string::npos) {
  int width = 0;
  for (std::size_t i = from; i < text.size() && i < to; ++i) {
    if (!Continues(text[i])) ++width;
  }
  return width;
}

/// Where a continuation row starts: under the line's description column (text after a run of
/// three or more spaces in the line's first half), else two past the line's own indent.
int HangingIndent(const std::string& line, int columns) {
  std::size_t lead = line.find_first_not_of(' ');
  if (lead == std::string::npos) return 0;
  const std::size_t gap = line.find("   ", lead);
  if (gap != std::string::npos) {
    const std::size_t text = line.find_first_not_of(' ', gap);
    if (text != std::string::npos && Width(line, 0, text) <= columns / 2) return Width(line, 0, text);
  }
  const int indent = static_cast<int>(lead) + 2;
  return indent <= columns / 2 ? indent : 0;
}

}  // namespace

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> FitRows(std::vector<std::string> lines, int rows) {
  if (rows < 1) return {};
  if (static_cast<int>(lines.size()) > rows) {
    const std::size_t left = lines.size() - static_cast<std::size_t>(rows - 1);
    lines.resize(static_cast<std::size_t>(rows - 1));
    lines.push_back("  (" + std::to_string(left) + " more lines: make the terminal taller)");
  }
  return lines;
}

std::vector<std::string> WrapToColumns(const std::vector<std::string>& lines, int columns) {
  std::vector<std::string> rows;
  if (columns < 1) columns = 1;
  for (const std::string& line : lines) {
    if (Width(line) <= columns) {
      rows.push_back(line);
      continue;
    }
    const std::string indent(static_cast<std::size_t>(HangingIndent(line, columns)), ' ');
    std::string prefix;  // the first row carries its own indent
    std::size_t start = 0;
    while (start < line.size()) {
      const int room = columns - static_cast<int>(prefix.size());
      // The byte where the row's room ends, and the last space within it.
      std::size_t end = start;
      std::size_t space = std::string::npos;
      int seen = 0;
      while (end < line.size()) {
        if (!Continues(line[end])) {
          if (seen == room) break;
          ++seen;
          if (line[end] == ' ') space = end;
        }
        ++end;
      }
      if (end >= line.size()) {
        rows.push_back(prefix + line.substr(start));
        break;
      }
      // A break at a space that has text before it on this row; otherwise the word is cut.
      std::size_t cut = end;
      if (line[end] == ' ') {
        cut = end;
      } else if (space != std::string::npos && line.find_first_not_of(' ', start) < space) {
        cut = space;
      }
      std::size_t last = cut;
      while (last > start && line[last - 1] == ' ') --last;
      rows.push_back(prefix + line.substr(start, last - start));
      start = line.find_first_not_of(' ', cut);
      if (start == std::string::npos) break;
      prefix = indent;
    }
  }
  return rows;
}

}  // namespace fieldops
