/*
 * Ties libedit's process-wide callbacks to a single object. The constructor records itself in
 * g_editor, ReadAvailable lets libedit consume input, and OnLine then queues each finished line or
 * notes the end of input. TakeLine hands the queued lines out in the order they were typed.
 */
#include "app/terminal/line_editor.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <editline/readline.h>

namespace fieldops {

namespace {

LineEditor* g_editor = nullptr;

}  // namespace

// The prompt pointer is kept, not copied, and NewPrompt uses it again, so the string must outlive
// the editor.
LineEditor::LineEditor(const char* prompt) : prompt_(prompt) {
  if (g_editor != nullptr) throw std::logic_error("one line editor at a time");
  g_editor = this;
  // The game's own signal handlers stay in charge of Ctrl-C and termination.
  rl_catch_signals = 0;
  rl_callback_handler_install(prompt, &LineEditor::OnLine);
}

LineEditor::~LineEditor() {
  rl_callback_handler_remove();
  g_editor = nullptr;
}

void LineEditor::OnLine(char* line) {
  LineEditor* editor = g_editor;
  if (editor == nullptr) {
    std::free(line);
    return;
  }
  if (line == nullptr) {
    editor->ended_ = true;
    return;
  }
  if (*line != '\0') add_history(line);
  editor->lines_.emplace_back(line);
  // The handler owns the line libedit passes it, so it is freed once the queue holds a copy.
  std::free(line);
}

void LineEditor::NewPrompt() {
  // Installing the handler again starts an empty line and prints the prompt.
  rl_callback_handler_remove();
  rl_callback_handler_install(prompt_, &LineEditor::OnLine);
}

void LineEditor::ReadAvailable() { rl_callback_read_char(); }

std::optional<std::string> LineEditor::TakeLine() {
  if (lines_.empty()) return std::nullopt;
  std::string line = std::move(lines_.front());
  lines_.pop_front();
  return line;
}

void LineEditor::TerminalSize(int& rows, int& columns) {
  rows = 24;
  columns = 80;
  winsize size{};
  // A call that succeeds but reports 0 rows or columns leaves the defaults in place.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows = size.ws_row;
    columns = size.ws_col;
  }
}

}  // namespace fieldops
