#pragma once
// The map's sections for the screen model: each section's name, its number of levels and how
// many of them the player has reached, read from the level catalogue.

#include "view/reused_list.h"
#include "view/screen_model.h"

namespace fieldops {

/// Fills `sections` (its old contents are overwritten); empty without a game manager.
void BuildSections(ReusedList<ModelSection>& sections);

}  // namespace fieldops
