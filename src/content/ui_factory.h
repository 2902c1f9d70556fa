#pragma once
// Small builders for the widgets the scenes are made of, laid out at the reference resolution
// (1920x1080, a phone held in landscape) that every canvas's scaler fits to the actual screen
// by its height, so controls keep their size and those anchored to an edge follow a wider
// screen's edges.
//
// A control (button, toggle, slider, touch control) gets a RectTransform and an Image that
// catches presses; texts and plain images are decoration and let presses through. A button
// carries no text of its own: its object's name is the name its controller dispatches on, and
// the words a player reads on it come from the captions data (labels.json). Every button plays
// the click sound.
//
// Placing: At() puts a widget at an anchor of its parent (a corner, an edge's middle, the
// centre) with its pivot on that anchor, `offset` from it (x right, y up) and `size` big;
// Stretch() fills the parent. Backdrop() makes a full-screen panel catch every press meant for
// what lies beneath it.

#include <string_view>

#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/slider.h"
#include "engine/appearance/sprite.h"
#include "engine/widgets/text.h"
#include "engine/widgets/toggle.h"
#include "engine/objects/transform.h"

namespace fieldops::ui {

/// The layout every screen is authored at.
inline constexpr Vector2 kReference{1920.0f, 1080.0f};
/// The smallest side of a control a thumb presses.
inline constexpr float kThumb = 96.0f;

enum class Anchor : unsigned char { TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight };

/// Places `go` at `anchor` of its parent (see above); adds its RectTransform when it has none.
RectTransform& At(GameObject& go, Anchor anchor, Vector2 offset, Vector2 size);
template <class C>
C& At(C& widget, Anchor anchor, Vector2 offset, Vector2 size) {
  At(widget.gameObject(), anchor, offset, size);
  return widget;
}
/// Fills the parent, `inset` in from every edge.
RectTransform& Stretch(GameObject& go, float inset = 0.0f);
/// Fills the parent between anchors (fractions of the parent's width and height, from the
/// lower left).
RectTransform& Between(GameObject& go, Vector2 anchorMin, Vector2 anchorMax);
/// A full-screen panel's backdrop: `panel` fills its parent and catches presses (a dimmed
/// image), so nothing beneath it can be pressed while it shows.
GameObject& Backdrop(GameObject& panel);
/// A window inside a full-screen panel: a centred box of `size`, named after the panel
/// ("PausePanelWindow"); the panel's backdrop catches the presses around its controls.
GameObject& Window(GameObject& panel, Vector2 size);

/// A plain object under `parent` (the scene's root when null), shown or hidden. Under a canvas
/// it stretches over its parent until placed.
GameObject& Node(std::string_view name, Transform* parent, bool shown = true);
inline GameObject& Node(std::string_view name, GameObject& parent, bool shown = true) {
  return Node(name, &parent.transform(), shown);
}
/// A screen layer: a root canvas with a RectTransform and a scaler matching the height.
Canvas& MakeCanvas(std::string_view name, Transform* parent = nullptr, int sortingOrder = 0);
/// A text widget on its own object; it does not catch presses.
Text& MakeText(std::string_view name, GameObject& parent, std::string_view text = {});
/// A button on its own object, with the click sound and an image that catches presses.
Button& MakeButton(std::string_view name, GameObject& parent, bool shown = true);
/// An image on its own object; `filled` makes it a bar with a fill amount. Decoration: it does
/// not catch presses.
Image& MakeImage(std::string_view name, GameObject& parent, Sprite* sprite = nullptr, bool filled = false);
Toggle& MakeToggle(std::string_view name, GameObject& parent, bool isOn);
Slider& MakeSlider(std::string_view name, GameObject& parent, float minValue, float maxValue, float value);
/// An image that catches presses on `go` (for controls built by hand).
Image& PressArea(GameObject& go);

}  // namespace fieldops::ui
