#pragma once
// LineEditor: the line being typed on a terminal while the game runs, kept by libedit: the
// screen can be drawn again above it at any moment without losing what is typed, and the usual
// editing keys and history work. One at a time (libedit's callback interface is process-wide).
//
//   LineEditor editor("> ");
//   while (running) {
//     if (poll says fd 0 is readable) editor.ReadAvailable();
//     while (auto line = editor.TakeLine()) Run(*line);
//   }
//
// Output elsewhere on the terminal must leave the editor's row and the cursor as they were
// (save the cursor, paint, restore it): libedit redraws only what it knows it changed.

#include <deque>
#include <optional>
#include <string>

namespace fieldops {

class LineEditor {
 public:
  explicit LineEditor(const char* prompt);
  ~LineEditor();
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  /// Reads what standard input has now (call when it is readable).
  void ReadAvailable();
  /// The next finished line, if any.
  std::optional<std::string> TakeLine();
  /// Shows a fresh prompt on the editor's row, after the lines taken have been dealt with.
  void NewPrompt();
  /// The input ended (Ctrl-D on an empty line, or end of file).
  bool ended() const { return ended_; }
  /// The terminal's size in characters (80x24 when it cannot be told).
  static void TerminalSize(int& rows, int& columns);

 private:
  static void OnLine(char* line);

  const char* prompt_;
  std::deque<std::string> lines_;
  bool ended_ = false;
};

}  // namespace fieldops
