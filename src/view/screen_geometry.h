#pragma once
// Where things are on the screen, as the model reports them: the screen the layout was made for,
// a widget's rectangle in screen pixels (origin top left, y down), what covers a widget, and the
// caption content gives a widget.

#include <string>

#include "view/screen_model.h"

namespace fieldops {

class Component;
class GameObject;

struct ScreenSize {
  int width = 0;
  int height = 0;
};

/// The screen the current layout was made for.
ScreenSize LayoutScreenSize();
/// The object's rectangle on the screen; empty for an object that has none.
ScreenRect ModelRectOf(const GameObject& go);
/// Appends the name of what catches a press at the centre of `rect` instead of `widget`; nothing
/// when the press would reach it.
void AppendCoveringName(const Component& widget, const ScreenRect& rect, std::string& out);
/// Appends the caption content gives the object (what its value means), if any.
void AppendCaptionOf(const GameObject& go, std::string& out);

}  // namespace fieldops
