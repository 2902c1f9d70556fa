// Where each of the model's controls and texts goes on the page. The menus are pressed by their
// control's key, so the page lays them out itself (grid and flex, for any window) rather than at
// the game's rectangles: a control belongs to a screen or a panel by its object path, a text by
// its name, and inside its screen or panel to a slot by its name. A control this table does not
// know (the mission's HUD, a screen added later) is drawn at the game's rectangle as before.

/// The panels: popups and windows drawn centred over a dimmed backdrop. First match wins.
const PANELS = [
  // The mission's weapon list floats over the running mission: a panel with no dimmed backdrop.
  [/^HUD\/WeaponInventory\//, 'inventory'],
  [/^ConsentCanvas\//, 'consent'],
  [/^DailyRewards\/RewardPanel\//, 'reward'],
  [/^DailyRewards\//, 'daily'],
  [/(^|\/)SettingPanel\//, 'settings'],
  [/\/ExitPanel\//, 'exit'],
  [/\/NoRewardedVideo\//, 'novideo'],
  [/^Screens\/PausePanel\//, 'pause'],
  [/^Screens\/LevelCompletePanel\//, 'won'],
  [/^Screens\/LevelFailedPanel\//, 'lost'],
  [/^Screens\/TimeUpPanel\//, 'timeup'],
  [/^Screens\/RateUsPanel\//, 'rate'],
  [/^Screens\/ModeUnlockPopup\//, 'newmap'],
  [/^Screens\/ExtraTimePanel\//, 'extratime'],
  [/^Screens\/([A-Za-z]+)\//, 'popup'],
];

/// The full screens of the menus.
const SCREENS = [
  [/^MainMenuCanvas\/MainMenu\//, 'main'],
  [/^MainMenuCanvas\/WeaponSelectionScreen\//, 'weapons'],
  [/^MainMenuCanvas\/LevelSelection\/LevelMap\//, 'map'],
  [/^MainMenuCanvas\/LevelSelection\/LevelList\//, 'levels'],
  // The level selection's own buttons (back, weapons) belong to whichever layer shows.
  [/^MainMenuCanvas\/LevelSelection\//, 'selection'],
  [/^MainMenuCanvas\/EnableSettings/, 'bar'],
  [/^LoadingCanvas\/|\/LoadingSlider/, 'loading'],
];

/// Texts by name: the screen or panel they are part of. 'end' is whichever end panel shows.
const TEXT_HOMES = {
  TermsText: 'consent',
  TimeDue: 'daily',
  RewardText: 'reward',
  ExitQuestion: 'exit',
  CoinsText: 'bar',
  WeaponName: 'weapons', WeaponDetails: 'weapons', Damage: 'weapons', Force: 'weapons', Range: 'weapons',
  FireRate: 'weapons', Price: 'weapons', UpgradePrice: 'weapons', Grenades: 'weapons',
  StatusText: 'loading', LoadingText: 'loading', TipsText: 'loading',
  CompleteTitle: 'end', FailedTitle: 'end', TimeUpTitle: 'end', Kills: 'end', HeadShots: 'end', TimeTaken: 'end',
  Coins: 'end', ExtraCoinsText: 'end', ExtraCoinsLabel: 'end',
  RateUsQuestion: 'rate', ModeUnlockText: 'newmap', ExtraTimeQuestion: 'extratime', NoRewardedVideoText: 'novideo',
};

/// A title for the panels whose game content has none; end screens carry their own.
export const PANEL_TITLES = {
  daily: 'Daily rewards', reward: 'Reward', settings: 'Settings', exit: 'Quit', pause: 'Paused',
  inventory: 'Weapons', rate: 'Rate us', newmap: 'New map', extratime: 'Time is running out', novideo: 'No video', consent: 'Privacy',
};

export const SCREEN_TITLES = { weapons: 'Weapons', map: 'Select map', levels: 'Select level' };

function pathOf(control) {
  const hash = control.key.indexOf('#');
  return hash < 0 ? control.key : control.key.slice(0, hash);
}

/// 'panel:NAME', 'screen:NAME' or null (drawn at the game's rectangle).
export function homeOfControl(control) {
  const path = pathOf(control);
  for (const [pattern, name] of PANELS) if (pattern.test(path)) return 'panel:' + name;
  for (const [pattern, name] of SCREENS) if (pattern.test(path)) return 'screen:' + name;
  if (control.name === 'LoadingSlider') return 'screen:loading';
  return null;
}

export function homeOfText(text, panels) {
  const home = TEXT_HOMES[text.name];
  if (!home) return null;
  if (home === 'end') {
    for (const name of ['won', 'lost', 'timeup']) if (panels.has(name)) return 'panel:' + name;
    return null;
  }
  if (home === 'bar' || home === 'weapons' || home === 'loading') return 'screen:' + home;
  // A text of the daily panel ("RewardText") is also the name of the reward pop-up's text.
  return 'panel:' + home;
}

/// The slot of a control or text inside its screen or panel.
export function slotOf(home, item, isText) {
  const name = item.name;
  switch (home) {
    case 'screen:main':
      if (name === 'MainMenuPlay') return 'play';
      if (name === 'WeaponSelection' || name === 'LoadMaps') return 'actions';
      if (name === 'WatchVideo') return 'badge';
      return 'side';
    case 'screen:bar':
      return 'bar-right';
    case 'screen:weapons':
      if (name === 'WeaponsBack') return 'bar-left';
      if (name === 'LEFT') return 'prev';
      if (name === 'RIGHT') return 'next';
      if (name === 'WeaponName') return 'name';
      if (name === 'WeaponDetails') return 'details';
      if (['Damage', 'Force', 'Range', 'FireRate'].includes(name)) return 'stats';
      if (['Price', 'UpgradePrice', 'Grenades'].includes(name)) return 'price';
      if (['UNLOCKBYCOINS', 'UPGRADEWEAPON', 'ADDGRENADES'].includes(name)) return 'buy';
      return 'go';
    case 'screen:map':
      if (item.name === 'SectionCard(Clone)') return 'cards';
      return 'go';
    case 'screen:levels':
      if (/^LevelButton/.test(name)) return 'grid';
      return 'go';
    case 'screen:selection':
      if (name === 'LevelBack') return 'bar-left';
      return 'aside';
    case 'screen:loading':
      return name === 'TipsText' ? 'tip' : 'progress';
    default:
      break;
  }
  if (!isText) {
    if (item.kind === 'toggle' || item.kind === 'slider') return 'rows';
    if (/^Day\d+$/.test(name)) return 'days';
    if (name === 'CloseWindow') return 'corner';
    if (item.kind === 'link') return 'links';
    if (name === 'DoubleCoins') return 'offer';
    return 'buttons';
  }
  if (/Title$/.test(name)) return 'title';
  if (['Kills', 'HeadShots', 'TimeTaken', 'Coins'].includes(name)) return 'stats';
  if (name === 'ExtraCoinsText' || name === 'ExtraCoinsLabel') return 'offer';
  return 'body';
}

/// Panels over a mission that goes on under them: no backdrop dims or stops it.
export const FLOATING = new Set(['inventory']);

/// The primary action of a screen or panel: drawn in the accent colour.
export const PRIMARY = new Set(['MainMenuPlay', 'Claim', 'Yes', 'ExitNo', 'Resume', 'Next', 'UNLOCKBYCOINS', 'UPGRADEWEAPON',
  'ADDGRENADES', 'RateYes', 'ModeChange', 'GetExtraTime', 'CloseReward', 'DisableSettings', 'CloseNoVideo']);
/// Actions that lose something: drawn in the danger colour.
export const DANGER = new Set(['ExitYes', 'ClearData']);

/// Icons by control name (names in web/icons.list).
export const ICONS = {
  MainMenuPlay: 'play-button', WeaponSelection: 'ak47', LoadMaps: 'treasure-map', RateUs: 'round-star', MoreApps: 'gamepad',
  OpenConsent: 'checked-shield', WatchVideo: 'film-strip', EnableSettings: 'cog', WeaponsBack: 'return-arrow',
  LevelBack: 'return-arrow', UPGRADEWEAPON: 'upgrade', UNLOCKBYCOINS: 'padlock-open', ADDGRENADES: 'grenade',
  Claim: 'present', CloseWindow: 'cancel', Resume: 'play-button', Restart: 'cycle', Home: 'house', Next: 'fast-forward-button',
  DoubleCoins: 'film-strip', GetExtraTime: 'film-strip', ExitYes: 'exit-door', RateYes: 'round-star', ModeChange: 'treasure-map',
  GrenadeItem: 'grenade', Sound: 'speaker', Volume: 'sound-waves', Sensitivity: 'crosshair', Strafe: 'sprint',
};

/// A weapon's icon by its catalogue name: its class's where the icon set has one, else a rifle.
const WEAPON_ICONS = { USP: 'pistol-gun', MP5: 'uzi', 'UMP-45': 'uzi', GRENADES: 'grenade' };
export function weaponIcon(name) {
  return Object.hasOwn(WEAPON_ICONS, name) ? WEAPON_ICONS[name] : 'ak47';
}
