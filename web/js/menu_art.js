// Pictures the menus draw themselves: each map section's card (a small landscape in the section's
// colours, docs/art-direction.md) on a canvas, kept as an image URL per section.

const THEMES = [
  { match: /ICE|SNOW|ARCTIC/, sky: ['#cfefff', '#7fb9d6'], far: '#a9cfe0', near: '#e9f3f8', detail: 'maze', tint: '#7fd3ff' },
  { match: /DESERT|SAND|DUNE/, sky: ['#ffb46b', '#7a3f6e'], far: '#c9864a', near: '#e0a862', detail: 'dunes', tint: '#ffa24a' },
  { match: /HARBOR|HARBOUR|DOCK|PORT/, sky: ['#9fb4c2', '#55687a'], far: '#5f707c', near: '#7c868c', detail: 'containers', tint: '#6fa8c9' },
  { match: /JUNGLE|FOREST|OUTPOST/, sky: ['#8fd8ff', '#3d8bbd'], far: '#2f5a2a', near: '#3e5a2a', detail: 'palms', tint: '#7ed957' },
  { match: /CITY|RUIN|TOWN/, sky: ['#b59a82', '#4e4540'], far: '#5a5350', near: '#4a4a4a', detail: 'skyline', tint: '#d08a5a' },
];

const cache = new Map();

/// The theme of a section by its name, else by its position.
export function sectionTheme(name, index) {
  const upper = String(name || '').toUpperCase();
  return THEMES.find((t) => t.match.test(upper)) || THEMES[Math.abs(index) % THEMES.length];
}

/// A data URL of the section's picture, drawn once.
export function sectionPicture(name, index) {
  const id = name + '#' + index;
  if (cache.has(id)) return cache.get(id);
  const theme = sectionTheme(name, index);
  const canvas = document.createElement('canvas');
  canvas.width = 320;
  canvas.height = 200;
  const g = canvas.getContext('2d');
  const sky = g.createLinearGradient(0, 0, 0, 200);
  sky.addColorStop(0, theme.sky[0]);
  sky.addColorStop(1, theme.sky[1]);
  g.fillStyle = sky;
  g.fillRect(0, 0, 320, 200);
  // A low sun with a halo.
  const sun = g.createRadialGradient(240, 70, 4, 240, 70, 70);
  sun.addColorStop(0, 'rgba(255,250,220,0.95)');
  sun.addColorStop(0.2, 'rgba(255,240,200,0.5)');
  sun.addColorStop(1, 'rgba(255,240,200,0)');
  g.fillStyle = sun;
  g.fillRect(0, 0, 320, 200);
  let seed = 7 + index * 13;
  const random = () => {
    seed = (seed * 16807) % 2147483647;
    return seed / 2147483647;
  };
  g.fillStyle = theme.far;
  g.beginPath();
  g.moveTo(0, 200);
  for (let x = 0; x <= 320; x += 20) g.lineTo(x, 120 - random() * 30);
  g.lineTo(320, 200);
  g.fill();
  g.fillStyle = theme.near;
  switch (theme.detail) {
    case 'maze':
      g.fillRect(0, 150, 320, 50);
      g.fillStyle = '#9cc7dd';
      for (let i = 0; i < 9; i += 1) g.fillRect(10 + i * 36, 132 + (i % 3) * 6, 26 + random() * 10, 24);
      break;
    case 'dunes':
      g.beginPath();
      g.moveTo(0, 200);
      for (let x = 0; x <= 320; x += 8) g.lineTo(x, 150 + Math.sin(x / 38) * 12);
      g.lineTo(320, 200);
      g.fill();
      g.fillStyle = '#8a6a3a';
      g.fillRect(40, 148, 30, 10);
      g.fillRect(200, 152, 44, 12);
      break;
    case 'containers': {
      g.fillRect(0, 160, 320, 40);
      const colours = ['#a8322a', '#2c5d8a', '#3f7a3a', '#c58a2a'];
      for (let i = 0; i < 8; i += 1) {
        g.fillStyle = colours[i % 4];
        const stack = 1 + Math.floor(random() * 3);
        for (let s = 0; s < stack; s += 1) g.fillRect(8 + i * 39, 142 - s * 18, 34, 17);
      }
      g.strokeStyle = '#2a3036';
      g.lineWidth = 4;
      g.beginPath();
      g.moveTo(262, 160);
      g.lineTo(262, 50);
      g.lineTo(316, 50);
      g.stroke();
      break;
    }
    case 'palms':
      g.fillRect(0, 160, 320, 40);
      for (let i = 0; i < 6; i += 1) {
        const x = 20 + i * 56 + random() * 20;
        g.strokeStyle = '#2b3b1c';
        g.lineWidth = 4;
        g.beginPath();
        g.moveTo(x, 165);
        g.quadraticCurveTo(x + 8, 120, x + 4, 95);
        g.stroke();
        g.fillStyle = '#355f25';
        for (let leaf = 0; leaf < 5; leaf += 1) {
          g.beginPath();
          g.ellipse(x + 4, 95, 26, 6, (leaf / 5) * Math.PI, 0, Math.PI * 2);
          g.fill();
        }
      }
      break;
    default:
      g.fillRect(0, 160, 320, 40);
      g.fillStyle = '#3b3532';
      for (let x = 0; x < 320; x += 26 + random() * 14) {
        const h = 40 + random() * 70;
        g.fillRect(x, 160 - h, 22, h);
        g.clearRect(x + 6, 160 - h, 6, 8);
      }
      break;
  }
  // A vignette so the card's text reads on it.
  const shade = g.createLinearGradient(0, 90, 0, 200);
  shade.addColorStop(0, 'rgba(0,0,0,0)');
  shade.addColorStop(1, 'rgba(0,0,0,0.55)');
  g.fillStyle = shade;
  g.fillRect(0, 0, 320, 200);
  const url = canvas.toDataURL('image/png');
  cache.set(id, url);
  return url;
}
