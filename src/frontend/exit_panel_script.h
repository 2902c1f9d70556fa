#pragma once
// ExitPanelScript: the exit confirmation of the main menu. While its object shows, the device's
// back key held down opens the confirmation (again on every frame it stays down); the
// confirming button quits. The flows of the main menu expect it under the exit panel's parent,
// so it is silent on every screen but the main menu's.

#include "engine/widgets/button.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/object.h"

namespace fieldops {

class ExitPanelScript final : public Component {
 public:
  /// The confirming (quit) button.
  Ref<Button> exitButton;
  /// The confirmation panel; may be absent, and then the back key does nothing.
  Ref<GameObject> exitPanel;

  /// Quits the application.
  void ExitYesButtonClick();

  ExitPanelScript() = default;
  ExitPanelScript(const ExitPanelScript& other) = default;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace fieldops
