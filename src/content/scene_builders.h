#pragma once
// The builders of the five scenes of the build (see game_content.h). Each creates the scene's
// objects and wires their references; the engine wakes them once the builder returns.

namespace fieldops {

class GameContent;

void BuildConsentScene(GameContent& content);
void BuildSplashScene(GameContent& content);
void BuildMainMenuScene(GameContent& content);
void BuildLoadingScene(GameContent& content);
void BuildGameplayScene(GameContent& content);

}  // namespace fieldops
