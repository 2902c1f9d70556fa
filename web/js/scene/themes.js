// How each map section looks: sky, fog (in the horizon's colour), sun, the far horizon's
// silhouette, ground and what its cover is made of. Sections are
// counted from 1 as the HUD counts them; a section past the table takes the table's looks again.
// The sky's name (from the world message) picks the sky when it is one of these; otherwise the
// section's own.

const THEMES = [
  {
    name: 'arctic',
    horizon: 'peaks',
    sky: { top: 0x5f8fc8, horizon: 0xdfe9f2, bottom: 0xc8d6e2, sun: 0xfff6e8 },
    fog: { near: 30, far: 170 },
    sun: { colour: 0xfff2e0, intensity: 2.4, elevation: 28, azimuth: 140 },
    hemisphere: { sky: 0xcfe2ff, ground: 0x8a9aa8, intensity: 1.3 },
    ground: { base: 0xe6edf2, patch: 0xbfcdd9, marks: 'tracks', seed: 11 },
    groundTile: 9,
    building: { painter: 'wall', base: 0xb8c6d0, rows: 6, cols: 3, joint: 3, seed: 3 },
    wall: { painter: 'wall', base: 0xa8b4bc, rows: 4, cols: 2, joint: 3, seed: 4 },
    cover: ['crates', 'barrels', 'crates'],
    crate: { base: 0x6c7a52, stencil: 'ARMY', seed: 5 },
    barrel: { base: 0x3c5f8a, band: '#e8e8e8', seed: 6 },
    sacking: { base: 0xd8d8cc, seed: 8 },
  },
  {
    name: 'desert',
    horizon: 'dunes',
    sky: { top: 0x3a3f7a, horizon: 0xf0a45a, bottom: 0xc88a5a, sun: 0xffd090 },
    fog: { near: 35, far: 180 },
    sun: { colour: 0xffc890, intensity: 2.6, elevation: 18, azimuth: 250 },
    hemisphere: { sky: 0xffd8b0, ground: 0x8a6a48, intensity: 1.2 },
    ground: { base: 0xd8b47a, patch: 0xc09a62, marks: 'ripples', seed: 21 },
    groundTile: 10,
    building: { painter: 'wall', base: 0xc8a070, rows: 9, cols: 4, offset: true, joint: 2, windows: '#2a2018', seed: 23 },
    wall: { painter: 'wall', base: 0xc09868, rows: 7, cols: 3, offset: true, joint: 2, seed: 24 },
    cover: ['sandbags', 'crates', 'sandbags'],
    crate: { base: 0xa07848, stencil: 'SUPPLY', seed: 25 },
    barrel: { base: 0x8a3a22, band: '#e8c040', seed: 26 },
    sacking: { base: 0xc4a878, seed: 28 },
  },
  {
    name: 'harbour',
    horizon: 'skyline',
    sky: { top: 0x6a7888, horizon: 0xb8c2c8, bottom: 0x9aa4aa, sun: 0xf0f0f0 },
    fog: { near: 25, far: 150 },
    sun: { colour: 0xf0f4ff, intensity: 1.7, elevation: 40, azimuth: 200 },
    hemisphere: { sky: 0xd0dae4, ground: 0x5a6068, intensity: 1.6 },
    ground: { base: 0x8a8c8c, patch: 0x6a6e70, marks: 'slabs', line: '#d8b02a', seed: 31 },
    groundTile: 12,
    building: { painter: 'container', base: 0x2f6a9a, seed: 33 },
    buildingColours: [0x2f6a9a, 0xa8402c, 0x3c7a48, 0xc89028],
    wall: { painter: 'container', base: 0xa8402c, seed: 34 },
    cover: ['barrels', 'crates', 'barrels'],
    crate: { base: 0x8a6a40, stencil: 'CARGO', seed: 35 },
    barrel: { base: 0x2c5a8a, band: '#f0f0f0', seed: 36 },
    sacking: { base: 0xb8a888, seed: 38 },
  },
  {
    name: 'jungle',
    horizon: 'trees',
    sky: { top: 0x2e78c0, horizon: 0xbfe0d8, bottom: 0x6a8a60, sun: 0xfff4c8 },
    fog: { near: 22, far: 130 },
    sun: { colour: 0xffeec0, intensity: 2.5, elevation: 55, azimuth: 110 },
    hemisphere: { sky: 0xd8f0d0, ground: 0x4a5a30, intensity: 1.3 },
    ground: { base: 0x5a4a30, patch: 0x4f7a32, marks: 'grass', seed: 41 },
    groundTile: 7,
    building: { painter: 'wall', base: 0x7a5a38, rows: 10, cols: 1, joint: 3, seed: 43 },
    wall: { painter: 'wall', base: 0x6a5034, rows: 10, cols: 1, joint: 3, seed: 44 },
    cover: ['sandbags', 'crates', 'sandbags'],
    crate: { base: 0x6a7040, stencil: 'AMMO', seed: 45 },
    barrel: { base: 0x4a5a2a, band: '#c8b030', seed: 46 },
    sacking: { base: 0x9a8a58, seed: 48 },
  },
  {
    name: 'ruins',
    horizon: 'skyline',
    sky: { top: 0x6a6258, horizon: 0xc8b498, bottom: 0x8a7c6a, sun: 0xffe0b0 },
    fog: { near: 20, far: 140 },
    sun: { colour: 0xffe0c0, intensity: 1.9, elevation: 32, azimuth: 300 },
    hemisphere: { sky: 0xe0d0b8, ground: 0x4a4038, intensity: 1.4 },
    ground: { base: 0x5a5650, patch: 0x7a6a58, marks: 'cracks', seed: 51 },
    groundTile: 10,
    building: { painter: 'wall', base: 0x8a7c6c, rows: 2, cols: 1, joint: 4, windows: '#1a1a1c', seed: 53 },
    wall: { painter: 'wall', base: 0x9a5a40, rows: 14, cols: 5, offset: true, joint: 2, seed: 54 },
    cover: ['barrels', 'sandbags', 'crates'],
    crate: { base: 0x7a6a50, stencil: 'DANGER', seed: 55 },
    barrel: { base: 0x9a2a1a, band: '#f0d040', seed: 56 },
    sacking: { base: 0xa8987a, seed: 58 },
  },
];

const SKY_NAMES = { sky_arctic: 0, sky_dusk: 1, sky_overcast: 2, sky_tropical: 3, sky_smog: 4 };

/// The looks of section `section` (from 1); `skyName` as the world message names the sky.
export function themeFor(section, skyName) {
  const index = Number.isInteger(section) && section > 0 ? (section - 1) % THEMES.length : 0;
  const theme = { ...THEMES[index] };
  if (skyName && Object.hasOwn(SKY_NAMES, skyName)) {
    const skyTheme = THEMES[SKY_NAMES[skyName]];
    theme.sky = skyTheme.sky;
    theme.fog = skyTheme.fog;
    theme.sun = skyTheme.sun;
    theme.hemisphere = skyTheme.hemisphere;
  }
  return theme;
}

/// The studio look of the menus' backdrop.
export const STUDIO = {
  background: 0x141a14,
  key: 0xfff0d8,
  rim: 0xe8b040,
  fill: 0x6a88a8,
};
