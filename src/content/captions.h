#pragma once
// Captions: the words of labels.json put on the screen's objects, so a front end reads "Play"
// on the button named "MainMenuPlay" and "Damage" beside the value "22" (engine/widgets/control_label.h).
// A control (a Selectable or any pointer handler) named in `controls` gets a ControlLabel; a text
// named in `values` gets a ValueCaption. Objects that already carry one keep it.

#include "content/content_data.h"

namespace fieldops {

class GameObject;

/// The object and everything under it.
void ApplyCaptions(const LabelsData& labels, GameObject& root);
/// Every object of the loaded scenes.
void ApplyCaptionsToLoadedObjects(const LabelsData& labels);

}  // namespace fieldops
