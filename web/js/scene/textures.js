// Surfaces painted on canvases at start-up: ground, walls, crates, sandbags, barrels, cloth.
// Nothing is loaded from a file. Each painter draws one tile that repeats; the result is cached
// per name and colour set, so a second mission in the same section paints nothing.

import * as THREE from 'three';

const cache = new Map();

/// A small deterministic random source: the same surface every time for the same seed.
export function random(seed) {
  let s = (seed >>> 0) || 1;
  return () => {
    s ^= s << 13;
    s ^= s >>> 17;
    s ^= s << 5;
    return ((s >>> 0) % 100000) / 100000;
  };
}

function canvas(size) {
  const c = document.createElement('canvas');
  c.width = size;
  c.height = size;
  return c;
}

function css(colour, shade = 0) {
  const c = new THREE.Color(colour);
  if (shade > 0) c.lerp(new THREE.Color(0xffffff), shade);
  else if (shade < 0) c.lerp(new THREE.Color(0x000000), -shade);
  return '#' + c.getHexString();
}

/// Specks of light and dark over the whole tile: grain that keeps a flat colour from looking flat.
function grain(g, size, rnd, count, colours, maxRadius) {
  for (let i = 0; i < count; i++) {
    g.fillStyle = colours[Math.floor(rnd() * colours.length)];
    g.globalAlpha = 0.08 + rnd() * 0.22;
    const r = 0.5 + rnd() * maxRadius;
    g.beginPath();
    g.arc(rnd() * size, rnd() * size, r, 0, Math.PI * 2);
    g.fill();
  }
  g.globalAlpha = 1;
}

/// Large soft blotches, drawn wrapped so the tile repeats without a seam.
function blotches(g, size, rnd, count, colours, minR, maxR, alpha) {
  for (let i = 0; i < count; i++) {
    const x = rnd() * size;
    const y = rnd() * size;
    const r = minR + rnd() * (maxR - minR);
    const colour = colours[Math.floor(rnd() * colours.length)];
    for (const dx of [-size, 0, size]) {
      for (const dy of [-size, 0, size]) {
        const cx = x + dx;
        const cy = y + dy;
        if (cx + r < 0 || cx - r > size || cy + r < 0 || cy - r > size) continue;
        const gradient = g.createRadialGradient(cx, cy, 0, cx, cy, r);
        gradient.addColorStop(0, colour);
        gradient.addColorStop(1, 'rgba(0,0,0,0)');
        g.globalAlpha = alpha;
        g.fillStyle = gradient;
        g.fillRect(cx - r, cy - r, r * 2, r * 2);
      }
    }
  }
  g.globalAlpha = 1;
}

const PAINTERS = {
  // The ground: a base colour, patches of its second colour, grain, and the theme's marks.
  ground(g, size, rnd, p) {
    g.fillStyle = css(p.base);
    g.fillRect(0, 0, size, size);
    blotches(g, size, rnd, 26, [css(p.patch), css(p.base, -0.18), css(p.base, 0.12)], size * 0.05, size * 0.2, 0.55);
    grain(g, size, rnd, 5000, [css(p.base, -0.35), css(p.base, 0.3), css(p.patch, -0.2)], 1.6);
    if (p.marks === 'tracks') {
      // Tyre ruts and footprints pressed in snow or mud.
      g.strokeStyle = css(p.base, -0.25);
      g.globalAlpha = 0.35;
      g.lineWidth = size * 0.02;
      for (let i = 0; i < 3; i++) {
        const x = rnd() * size;
        g.beginPath();
        g.moveTo(x, 0);
        g.bezierCurveTo(x + size * 0.2, size * 0.3, x - size * 0.2, size * 0.7, x, size);
        g.stroke();
      }
    } else if (p.marks === 'ripples') {
      // Wind ripples in sand.
      g.strokeStyle = css(p.base, -0.2);
      g.lineWidth = 2;
      g.globalAlpha = 0.25;
      for (let y = 0; y < size; y += size / 24) {
        g.beginPath();
        for (let x = 0; x <= size; x += size / 32) {
          const yy = y + Math.sin((x / size) * Math.PI * 4 + y) * size * 0.012;
          if (x === 0) g.moveTo(x, yy);
          else g.lineTo(x, yy);
        }
        g.stroke();
      }
    } else if (p.marks === 'slabs') {
      // Concrete slabs with joints, stains and a painted line.
      g.strokeStyle = css(p.base, -0.35);
      g.lineWidth = 3;
      g.globalAlpha = 0.6;
      for (let i = 0; i <= 4; i++) {
        g.beginPath();
        g.moveTo(0, (i * size) / 4);
        g.lineTo(size, (i * size) / 4);
        g.moveTo((i * size) / 4, 0);
        g.lineTo((i * size) / 4, size);
        g.stroke();
      }
      g.globalAlpha = 0.7;
      g.fillStyle = p.line || '#d8b02a';
      g.fillRect(size * 0.47, 0, size * 0.03, size);
    } else if (p.marks === 'cracks') {
      // Cracked asphalt with rubble.
      g.strokeStyle = css(p.base, -0.5);
      g.globalAlpha = 0.5;
      g.lineWidth = 1.5;
      for (let i = 0; i < 14; i++) {
        let x = rnd() * size;
        let y = rnd() * size;
        g.beginPath();
        g.moveTo(x, y);
        for (let k = 0; k < 6; k++) {
          x += (rnd() - 0.5) * size * 0.12;
          y += (rnd() - 0.5) * size * 0.12;
          g.lineTo(x, y);
        }
        g.stroke();
      }
      grain(g, size, rnd, 300, [css(p.patch), css(p.base, 0.4)], 5);
    } else if (p.marks === 'grass') {
      // Blades of grass over the mud.
      g.lineWidth = 1.2;
      for (let i = 0; i < 2600; i++) {
        const x = rnd() * size;
        const y = rnd() * size;
        g.strokeStyle = rnd() < 0.5 ? css(p.patch, 0.15) : css(p.patch, -0.2);
        g.globalAlpha = 0.5;
        g.beginPath();
        g.moveTo(x, y);
        g.lineTo(x + (rnd() - 0.5) * 5, y - 4 - rnd() * 6);
        g.stroke();
      }
    }
    g.globalAlpha = 1;
  },

  // A wall: panels or blocks or bricks in rows, weathered at the foot.
  wall(g, size, rnd, p) {
    g.fillStyle = css(p.base);
    g.fillRect(0, 0, size, size);
    blotches(g, size, rnd, 10, [css(p.base, -0.15), css(p.base, 0.1)], size * 0.1, size * 0.3, 0.5);
    const rows = p.rows || 8;
    const cols = p.cols || 4;
    const h = size / rows;
    const w = size / cols;
    g.strokeStyle = css(p.base, -0.4);
    g.lineWidth = p.joint || 2;
    for (let r = 0; r < rows; r++) {
      const offset = p.offset ? (r % 2) * w * 0.5 : 0;
      g.beginPath();
      g.moveTo(0, r * h);
      g.lineTo(size, r * h);
      g.stroke();
      for (let c = -1; c <= cols; c++) {
        const x = c * w + offset;
        g.beginPath();
        g.moveTo(x, r * h);
        g.lineTo(x, r * h + h);
        g.stroke();
        g.fillStyle = css(p.base, (rnd() - 0.5) * 0.18);
        g.globalAlpha = 0.5;
        g.fillRect(x + 2, r * h + 2, w - 4, h - 4);
        g.globalAlpha = 1;
      }
    }
    grain(g, size, rnd, 2500, [css(p.base, -0.4), css(p.base, 0.3)], 1.4);
    if (p.windows) {
      // One storey: two dark windows with frames and sills.
      for (const x of [0.12, 0.62]) {
        g.fillStyle = css(p.base, -0.3);
        g.fillRect(size * (x - 0.02), size * 0.22, size * 0.3, size * 0.4);
        g.fillStyle = p.windows;
        g.fillRect(size * x, size * 0.24, size * 0.26, size * 0.34);
        g.strokeStyle = css(p.base, -0.5);
        g.lineWidth = 3;
        g.strokeRect(size * x, size * 0.24, size * 0.26, size * 0.34);
        g.beginPath();
        g.moveTo(size * (x + 0.13), size * 0.24);
        g.lineTo(size * (x + 0.13), size * 0.58);
        g.stroke();
        g.fillStyle = css(p.base, 0.2);
        g.fillRect(size * (x - 0.03), size * 0.62, size * 0.32, size * 0.03);
      }
    }
    // Dirt rising from the ground.
    const dirt = g.createLinearGradient(0, size, 0, size * 0.7);
    dirt.addColorStop(0, 'rgba(40,30,20,0.35)');
    dirt.addColorStop(1, 'rgba(40,30,20,0)');
    g.fillStyle = dirt;
    g.fillRect(0, size * 0.7, size, size * 0.3);
  },

  // A shipping container's corrugated side, in its colour.
  container(g, size, rnd, p) {
    g.fillStyle = css(p.base);
    g.fillRect(0, 0, size, size);
    for (let x = 0; x < size; x += size / 24) {
      g.fillStyle = css(p.base, -0.25);
      g.fillRect(x, 0, size / 60, size);
      g.fillStyle = css(p.base, 0.15);
      g.fillRect(x + size / 48, 0, size / 90, size);
    }
    blotches(g, size, rnd, 8, ['#5a3a20', css(p.base, -0.3)], size * 0.04, size * 0.14, 0.45);
    grain(g, size, rnd, 1500, [css(p.base, -0.4), css(p.base, 0.3)], 1.2);
    g.fillStyle = css(p.base, -0.45);
    g.fillRect(0, 0, size, size * 0.04);
    g.fillRect(0, size * 0.96, size, size * 0.04);
  },

  // A wooden crate: planks, a frame, a diagonal brace and a stencil.
  crate(g, size, rnd, p) {
    g.fillStyle = css(p.base);
    g.fillRect(0, 0, size, size);
    const planks = 5;
    for (let i = 0; i < planks; i++) {
      g.fillStyle = css(p.base, (rnd() - 0.5) * 0.2);
      g.fillRect(0, (i * size) / planks + 1, size, size / planks - 2);
      g.strokeStyle = css(p.base, -0.25);
      g.globalAlpha = 0.4;
      for (let k = 0; k < 6; k++) {
        const y = (i * size) / planks + rnd() * (size / planks);
        g.beginPath();
        g.moveTo(0, y);
        g.bezierCurveTo(size * 0.3, y + 3, size * 0.6, y - 3, size, y);
        g.stroke();
      }
      g.globalAlpha = 1;
    }
    const frame = size * 0.1;
    g.fillStyle = css(p.base, -0.3);
    g.fillRect(0, 0, size, frame);
    g.fillRect(0, size - frame, size, frame);
    g.fillRect(0, 0, frame, size);
    g.fillRect(size - frame, 0, frame, size);
    g.save();
    g.translate(size / 2, size / 2);
    g.rotate(Math.PI / 4);
    g.fillRect(-size * 0.7, -frame / 2, size * 1.4, frame);
    g.restore();
    g.fillStyle = 'rgba(20,20,20,0.55)';
    g.font = `bold ${Math.round(size * 0.1)}px sans-serif`;
    g.textAlign = 'center';
    g.fillText(p.stencil || 'FRAGILE', size * 0.5, size * 0.3);
    grain(g, size, rnd, 800, [css(p.base, -0.4)], 1.2);
  },

  // Sacking: woven cloth.
  sacking(g, size, rnd, p) {
    g.fillStyle = css(p.base);
    g.fillRect(0, 0, size, size);
    g.globalAlpha = 0.25;
    for (let i = 0; i < size; i += 3) {
      g.fillStyle = css(p.base, -0.3);
      g.fillRect(i, 0, 1, size);
      g.fillRect(0, i, size, 1);
    }
    g.globalAlpha = 1;
    blotches(g, size, rnd, 6, [css(p.base, -0.25)], size * 0.1, size * 0.3, 0.5);
  },

  // An oil drum's side: paint, two rolling hoops, rust and a hazard band.
  barrel(g, size, rnd, p) {
    g.fillStyle = css(p.base);
    g.fillRect(0, 0, size, size);
    for (const y of [0.3, 0.7]) {
      g.fillStyle = css(p.base, -0.35);
      g.fillRect(0, size * y - 4, size, 8);
      g.fillStyle = css(p.base, 0.25);
      g.fillRect(0, size * y - 4, size, 2);
    }
    if (p.band) {
      g.fillStyle = p.band;
      g.fillRect(0, size * 0.42, size, size * 0.16);
    }
    blotches(g, size, rnd, 14, ['#6a3a18', '#3a2410'], size * 0.02, size * 0.1, 0.55);
    grain(g, size, rnd, 1000, [css(p.base, -0.4), css(p.base, 0.3)], 1.2);
  },

  // Camouflage cloth for uniforms.
  camo(g, size, rnd, p) {
    g.fillStyle = css(p.base);
    g.fillRect(0, 0, size, size);
    blotches(g, size, rnd, 18, [css(p.patch), css(p.base, -0.3), css(p.base, 0.15)], size * 0.08, size * 0.18, 0.9);
    grain(g, size, rnd, 600, [css(p.base, -0.4)], 1);
  },
};

/// The texture painted by `painter` with `params`, repeating, with mipmaps.
export function paintedTexture(painter, params, size = 256) {
  const key = painter + JSON.stringify(params) + size;
  let texture = cache.get(key);
  if (texture) return texture;
  const c = canvas(size);
  const g = c.getContext('2d');
  PAINTERS[painter](g, size, random(params.seed || 7), params);
  texture = new THREE.CanvasTexture(c);
  texture.wrapS = THREE.RepeatWrapping;
  texture.wrapT = THREE.RepeatWrapping;
  texture.colorSpace = THREE.SRGBColorSpace;
  texture.anisotropy = 4;
  cache.set(key, texture);
  return texture;
}

/// A soft round glow, white in the middle: muzzle flashes, blasts, sparks.
export function glowTexture(spikes = 0) {
  const key = 'glow' + spikes;
  let texture = cache.get(key);
  if (texture) return texture;
  const size = 128;
  const c = canvas(size);
  const g = c.getContext('2d');
  const gradient = g.createRadialGradient(size / 2, size / 2, 0, size / 2, size / 2, size / 2);
  gradient.addColorStop(0, 'rgba(255,255,240,1)');
  gradient.addColorStop(0.25, 'rgba(255,220,120,0.9)');
  gradient.addColorStop(0.6, 'rgba(255,140,40,0.35)');
  gradient.addColorStop(1, 'rgba(255,100,20,0)');
  g.fillStyle = gradient;
  g.fillRect(0, 0, size, size);
  if (spikes > 0) {
    // The star of a muzzle flash.
    g.translate(size / 2, size / 2);
    for (let i = 0; i < spikes; i++) {
      g.rotate((Math.PI * 2) / spikes);
      const spike = g.createLinearGradient(0, 0, size / 2, 0);
      spike.addColorStop(0, 'rgba(255,250,220,0.95)');
      spike.addColorStop(1, 'rgba(255,160,40,0)');
      g.fillStyle = spike;
      g.beginPath();
      g.moveTo(0, -size * 0.04);
      g.lineTo(size / 2, 0);
      g.lineTo(0, size * 0.04);
      g.fill();
    }
  }
  texture = new THREE.CanvasTexture(c);
  texture.colorSpace = THREE.SRGBColorSpace;
  cache.set(key, texture);
  return texture;
}

/// A cross on white for the health drop, a coin face, an ammunition stencil.
export function labelTexture(kind) {
  const key = 'label' + kind;
  let texture = cache.get(key);
  if (texture) return texture;
  const size = 64;
  const c = canvas(size);
  const g = c.getContext('2d');
  if (kind === 'health') {
    g.fillStyle = '#f4f4f0';
    g.fillRect(0, 0, size, size);
    g.fillStyle = '#d22a2a';
    g.fillRect(size * 0.38, size * 0.15, size * 0.24, size * 0.7);
    g.fillRect(size * 0.15, size * 0.38, size * 0.7, size * 0.24);
  } else if (kind === 'ammo') {
    g.fillStyle = '#4f5a2e';
    g.fillRect(0, 0, size, size);
    g.fillStyle = '#e8d36a';
    g.font = 'bold 18px sans-serif';
    g.textAlign = 'center';
    g.fillText('AMMO', size / 2, size * 0.62);
  } else {
    g.fillStyle = '#f2c230';
    g.beginPath();
    g.arc(size / 2, size / 2, size / 2, 0, Math.PI * 2);
    g.fill();
    g.strokeStyle = '#b8860b';
    g.lineWidth = 5;
    g.beginPath();
    g.arc(size / 2, size / 2, size * 0.36, 0, Math.PI * 2);
    g.stroke();
    g.fillStyle = '#b8860b';
    g.font = 'bold 30px sans-serif';
    g.textAlign = 'center';
    g.fillText('$', size / 2, size * 0.66);
  }
  texture = new THREE.CanvasTexture(c);
  texture.colorSpace = THREE.SRGBColorSpace;
  cache.set(key, texture);
  return texture;
}

/// Box UVs in metres over `tile` metres, so a texture keeps its scale on a box of any size.
export function worldScaleBoxUVs(geometry, size, tile) {
  const uv = geometry.attributes.uv;
  const [sx, sy, sz] = size;
  // BoxGeometry's faces in order: +x, -x, +y, -y, +z, -z; four corners each.
  const spans = [[sz, sy], [sz, sy], [sx, sz], [sx, sz], [sx, sy], [sx, sy]];
  for (let face = 0; face < 6; face++) {
    for (let k = 0; k < 4; k++) {
      const i = face * 4 + k;
      uv.setXY(i, uv.getX(i) * spans[face][0] / tile, uv.getY(i) * spans[face][1] / tile);
    }
  }
  uv.needsUpdate = true;
  return geometry;
}
