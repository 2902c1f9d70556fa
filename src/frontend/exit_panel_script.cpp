/*
 * Polls the Escape key each frame to show the confirmation panel, which this code never hides, and
 * quits the application when the confirming button is clicked.
 */
#include "frontend/exit_panel_script.h"

#include "engine/application.h"
#include "kits/input/touch_input.h"

namespace fieldops {

void ExitPanelScript::Start() {
  if (Button* button = exitButton.get()) {
    button->onClick.AddListener(this, &ExitPanelScript::ExitYesButtonClick);
  }
}

void ExitPanelScript::Update() {
  if (!gameObject().activeInHierarchy() || !TouchInput::GetKey(KeyCode::Escape)) return;
  if (GameObject* panel = exitPanel.get()) panel->SetActive(true);
}

void ExitPanelScript::ExitYesButtonClick() { Application::Quit(); }

}  // namespace fieldops
