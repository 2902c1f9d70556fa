// The walk from a first launch to a running mission, shared by the page tests that need one.

import { clickButton, clickControl, waitForFrame } from './harness.mjs';

/// Consent, the day-1 reward, the menus, level 1-1: resolves with the mission's first frame.
/// `afterPress` runs after each press of the main menu scene's buttons.
export async function walkToMission(page, afterPress = async () => {}) {
  await waitForFrame(page, (f) => f.scene === 'Consent', { what: 'the consent screen' });
  await clickButton(page, page.locator('button', { hasText: /^Yes$/ }));
  await waitForFrame(page, (f) => f.scene === 'MainMenu' && f.controls.some((c) => c.name === 'Claim'),
    { what: 'the main menu with the day-1 reward', timeout: 40000 });
  for (const name of ['Claim', 'CloseReward', 'MainMenuPlay', 'LoadMaps', 'MainMenuPlay']) {
    await clickControl(page, name);
    await afterPress();
  }
  await clickButton(page, page.locator('button', { hasText: /^1-1$/ }));
  await afterPress();
  await clickControl(page, 'MainMenuPlay');
  await afterPress();
  return waitForFrame(page, (f) => f.hud && f.world && f.hud.outcome === 'running',
    { what: 'the mission', timeout: 30000 });
}
