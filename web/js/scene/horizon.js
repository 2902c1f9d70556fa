// The far distance beyond the fog: a ring of silhouettes around the section (mountains, dunes,
// a tree line, a city skyline, cranes over the docks) in the haze's colour, so the world does not
// stop at the edge of the fog. One mesh, drawn just in front of the sky, never fogged.

import * as THREE from 'three';
import { random } from './textures.js';

const RADIUS = 330;
const STEPS = 360;

/// The silhouette's height (metres) at `t` of the way round, for each kind of horizon.
const PROFILES = {
  peaks(t, rnd, bumps) {
    let h = 0;
    for (const b of bumps) h += b.height * Math.max(0, 1 - Math.abs(((t - b.at + 1.5) % 1) - 0.5) / b.width);
    return 12 + h;
  },
  dunes(t, rnd, bumps) {
    let h = 4;
    for (const b of bumps) h += b.height * 0.35 * (0.5 + 0.5 * Math.cos(((t - b.at) / b.width) * Math.PI * 2));
    return h;
  },
  trees(t, rnd, bumps, noise) {
    return 16 + noise[Math.floor(t * noise.length) % noise.length] * 7 + PROFILES.dunes(t, rnd, bumps) * 0.6;
  },
  skyline(t, rnd, bumps, noise) {
    const block = Math.floor(t * 140);
    return 10 + noise[block % noise.length] * 42;
  },
};

/// The horizon of `theme`; `material` is the one to recolour and reuse, when there is one.
export function horizon(theme, material) {
  const rnd = random(theme.ground.seed * 13 + 5);
  const bumps = [];
  for (let i = 0; i < 14; i++) bumps.push({ at: rnd(), width: 0.03 + rnd() * 0.08, height: 15 + rnd() * 55 });
  const noise = [];
  for (let i = 0; i < 97; i++) noise.push(rnd());
  const profile = PROFILES[theme.horizon] || PROFILES.peaks;
  const positions = new Float32Array((STEPS + 1) * 2 * 3);
  for (let i = 0; i <= STEPS; i++) {
    const t = i / STEPS;
    const a = t * Math.PI * 2;
    const x = Math.sin(a) * RADIUS;
    const z = Math.cos(a) * RADIUS;
    const h = profile(t, rnd, bumps, noise);
    positions.set([x, -20, z, x, h, z], i * 6);
  }
  const index = [];
  for (let i = 0; i < STEPS; i++) {
    const o = i * 2;
    index.push(o, o + 2, o + 1, o + 1, o + 2, o + 3);
  }
  const geometry = new THREE.BufferGeometry();
  geometry.setAttribute('position', new THREE.BufferAttribute(positions, 3));
  geometry.setIndex(index);
  // Far hills take the haze's colour, a little darker than the horizon behind them.
  const colour = new THREE.Color(theme.sky.horizon).lerp(new THREE.Color(theme.sky.bottom), 0.35).multiplyScalar(0.82);
  const look = material || new THREE.MeshBasicMaterial({ fog: false, side: THREE.DoubleSide, depthWrite: false });
  look.color.copy(colour);
  const mesh = new THREE.Mesh(geometry, look);
  mesh.renderOrder = -9;
  mesh.frustumCulled = false;
  return mesh;
}
