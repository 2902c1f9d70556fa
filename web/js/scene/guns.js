// A gun model per weapon class, made of simple parts at real sizes (metres): the grip at the
// origin, the muzzle towards -z, up +y. The class comes from the weapon's name; a name this table
// does not know is drawn as a rifle. Each model has its magazine (or shell) as a separate mesh, so
// a reload can move it, and says where its muzzle is.

import * as THREE from 'three';
import { Parts } from './parts.js';

const CLASS_BY_NAME = {
  USP: 'pistol',
  MP5: 'smg',
  'UMP-45': 'smg',
  'AK-47': 'rifle',
  M4A1: 'rifle',
  'SCAR-H': 'rifle',
  'SPAS-12': 'shotgun',
  SCOUT: 'sniper',
  AWP: 'sniper',
  M249: 'lmg',
  M79: 'launcher',
  KNIFE: 'knife',
  GRENADES: 'grenade',
};

/// Colours of a model: metal, its furniture (stock, grip, handguard) and an accent.
const FINISH_BY_NAME = {
  'AK-47': { metal: 0x2a2b2d, furniture: 0x7a4220, accent: 0x1c1c1c },
  'SCAR-H': { metal: 0x2a2a28, furniture: 0xa8905e, accent: 0x2a2a28 },
  AWP: { metal: 0x222422, furniture: 0x3e5a34, accent: 0x151515 },
  M79: { metal: 0x2e3a28, furniture: 0x8a5a30, accent: 0x1c1c1c },
  'UMP-45': { metal: 0x2a2a2a, furniture: 0x3a3a36, accent: 0x1a1a1a },
  SCOUT: { metal: 0x2c2e30, furniture: 0x45484a, accent: 0x161616 },
};
const DEFAULT_FINISH = { metal: 0x3a3d42, furniture: 0x2a2b2e, accent: 0x1c1c1e };

export function weaponClass(name) {
  return Object.hasOwn(CLASS_BY_NAME, name) ? CLASS_BY_NAME[name] : 'rifle';
}

let sharedMaterial = null;
/// The one material of every gun: colours from the vertices, a little metallic.
export function gunMaterial() {
  if (!sharedMaterial) {
    sharedMaterial = new THREE.MeshStandardMaterial({ vertexColors: true, metalness: 0.25, roughness: 0.45 });
  }
  return sharedMaterial;
}

const BUILDERS = {
  pistol(p, m, f) {
    p.box([0.032, 0.034, 0.19], f.metal, [0, 0.05, -0.065]);
    p.box([0.028, 0.022, 0.15], f.furniture, [0, 0.024, -0.055]);
    p.box([0.03, 0.11, 0.046], f.furniture, [0, -0.03, 0.005], [-0.28, 0, 0]);
    p.box([0.006, 0.03, 0.035], f.accent, [0, 0.005, -0.035]);
    p.tube(0.008, 0.02, f.accent, [0, 0.05, -0.162]);
    p.box([0.006, 0.008, 0.008], f.accent, [0, 0.071, -0.15]);
    p.box([0.02, 0.008, 0.01], f.accent, [0, 0.071, 0.02]);
    m.box([0.024, 0.07, 0.034], 0x151515, [0, -0.05, 0.012], [-0.28, 0, 0]);
    return { muzzle: [0, 0.05, -0.175], length: 0.2 };
  },
  smg(p, m, f) {
    p.box([0.045, 0.065, 0.28], f.metal, [0, 0.03, -0.1]);
    p.box([0.048, 0.05, 0.14], f.furniture, [0, 0.02, -0.24]);
    p.tube(0.012, 0.08, f.accent, [0, 0.035, -0.35]);
    p.box([0.034, 0.1, 0.045], f.furniture, [0, -0.045, 0.0], [-0.3, 0, 0]);
    p.box([0.012, 0.025, 0.22], f.accent, [0, 0.03, 0.13]);
    p.box([0.03, 0.07, 0.02], f.accent, [0, 0.0, 0.24]);
    p.box([0.01, 0.03, 0.02], f.accent, [0, 0.075, -0.2]);
    p.box([0.014, 0.03, 0.03], f.accent, [0, 0.07, 0.0]);
    m.box([0.028, 0.16, 0.034], 0x141414, [0, -0.075, -0.12], [0.12, 0, 0]);
    return { muzzle: [0, 0.035, -0.39], length: 0.55 };
  },
  rifle(p, m, f, name) {
    p.box([0.05, 0.07, 0.34], f.metal, [0, 0.03, -0.1]);
    p.box([0.056, 0.062, 0.26], f.furniture, [0, 0.03, -0.38]);
    p.tube(0.011, 0.24, f.accent, [0, 0.038, -0.62]);
    p.tube(0.016, 0.05, f.accent, [0, 0.038, -0.75]);
    p.box([0.034, 0.1, 0.045], f.furniture, [0, -0.045, 0.01], [-0.32, 0, 0]);
    p.box([0.045, 0.085, 0.26], f.furniture, [0, 0.0, 0.2], [0.06, 0, 0]);
    p.box([0.048, 0.11, 0.03], f.accent, [0, -0.01, 0.335]);
    if (name === 'AK-47') {
      p.box([0.014, 0.03, 0.02], f.accent, [0, 0.075, -0.47]);
      p.box([0.04, 0.02, 0.2], f.metal, [0, 0.073, -0.08]);
    } else {
      // A rail with a red-dot sight.
      p.box([0.028, 0.012, 0.3], f.accent, [0, 0.072, -0.14]);
      p.box([0.032, 0.04, 0.06], f.accent, [0, 0.098, -0.08]);
      p.tube(0.016, 0.035, 0x0f1a12, [0, 0.1, -0.08]);
      p.box([0.014, 0.03, 0.02], f.accent, [0, 0.09, -0.46]);
    }
    const curved = name === 'AK-47';
    m.box([0.03, 0.17, 0.055], curved ? 0x3a2a1a : 0x1c1c1c, [0, -0.09, -0.16], [curved ? 0.35 : 0.15, 0, 0]);
    return { muzzle: [0, 0.038, -0.78], length: 0.9 };
  },
  shotgun(p, m, f) {
    p.box([0.05, 0.075, 0.24], f.metal, [0, 0.03, -0.06]);
    p.tube(0.014, 0.62, f.metal, [0, 0.05, -0.48]);
    p.tube(0.017, 0.5, f.accent, [0, 0.012, -0.42]);
    p.box([0.05, 0.05, 0.16], f.furniture, [0, 0.012, -0.34]);
    p.box([0.036, 0.1, 0.045], f.furniture, [0, -0.045, 0.06], [-0.35, 0, 0]);
    p.box([0.046, 0.09, 0.3], f.furniture, [0, -0.005, 0.24], [0.08, 0, 0]);
    p.box([0.008, 0.012, 0.01], 0xd0b040, [0, 0.068, -0.78]);
    m.tube(0.011, 0.07, 0xb82a1a, [0.04, 0.0, -0.02], [0, 0.2, 0]);
    return { muzzle: [0, 0.05, -0.8], length: 1.0 };
  },
  sniper(p, m, f, name) {
    p.box([0.05, 0.07, 0.3], f.metal, [0, 0.03, -0.06]);
    p.tube(0.012, 0.56, f.accent, [0, 0.04, -0.48]);
    p.tube(0.018, 0.06, f.accent, [0, 0.04, -0.78]);
    p.box([0.058, 0.075, 0.42], f.furniture, [0, 0.0, -0.22]);
    p.box([0.052, 0.11, 0.34], f.furniture, [0, -0.01, 0.24], [0.05, 0, 0]);
    p.box([0.03, 0.04, 0.16], f.furniture, [0, 0.06, 0.2]);
    // The scope with its rings and lenses.
    p.tube(0.021, 0.3, 0x1a1a1a, [0, 0.105, -0.08]);
    p.tube(0.027, 0.06, 0x1a1a1a, [0, 0.105, -0.25]);
    p.tube(0.025, 0.05, 0x1a1a1a, [0, 0.105, 0.08]);
    p.tube(0.023, 0.004, 0x3060a0, [0, 0.105, -0.282]);
    p.box([0.03, 0.04, 0.02], f.accent, [0, 0.075, -0.15]);
    p.box([0.03, 0.04, 0.02], f.accent, [0, 0.075, 0.0]);
    p.post(0.009, 0.009, 0.06, f.accent, [0.04, 0.05, 0.02], [0, 0, -1.2]);
    p.ball(0.013, f.accent, [0.065, 0.036, 0.02]);
    if (name === 'AWP') {
      p.box([0.008, 0.18, 0.008], f.accent, [0.018, -0.06, -0.55], [0.5, 0, 0.15]);
      p.box([0.008, 0.18, 0.008], f.accent, [-0.018, -0.06, -0.55], [0.5, 0, -0.15]);
    }
    m.box([0.034, 0.07, 0.07], 0x141414, [0, -0.05, -0.1]);
    return { muzzle: [0, 0.04, -0.82], length: 1.15 };
  },
  lmg(p, m, f) {
    p.box([0.07, 0.09, 0.36], f.metal, [0, 0.03, -0.1]);
    p.box([0.06, 0.06, 0.2], f.furniture, [0, 0.03, -0.36]);
    p.tube(0.013, 0.36, f.accent, [0, 0.035, -0.62]);
    p.tube(0.02, 0.06, f.accent, [0, 0.035, -0.82]);
    p.box([0.034, 0.1, 0.045], f.furniture, [0, -0.05, 0.02], [-0.3, 0, 0]);
    p.box([0.05, 0.09, 0.26], f.furniture, [0, 0.0, 0.22]);
    p.box([0.02, 0.04, 0.16], f.accent, [0, 0.1, -0.12]);
    p.box([0.008, 0.2, 0.008], f.accent, [0.02, -0.05, -0.5], [0.9, 0, 0]);
    p.box([0.008, 0.2, 0.008], f.accent, [-0.02, -0.05, -0.5], [0.9, 0, 0]);
    m.box([0.09, 0.12, 0.1], 0x3a4028, [-0.05, -0.06, -0.16]);
    return { muzzle: [0, 0.035, -0.86], length: 1.0 };
  },
  launcher(p, m, f) {
    p.tube(0.034, 0.38, f.metal, [0, 0.05, -0.25]);
    p.box([0.05, 0.06, 0.12], f.metal, [0, 0.04, 0.0]);
    p.box([0.05, 0.06, 0.2], f.furniture, [0, 0.005, -0.2]);
    p.box([0.04, 0.1, 0.05], f.furniture, [0, -0.04, 0.04], [-0.3, 0, 0]);
    p.box([0.05, 0.1, 0.28], f.furniture, [0, -0.01, 0.22], [0.1, 0, 0]);
    p.box([0.004, 0.05, 0.03], f.accent, [0, 0.1, -0.08]);
    m.post(0.028, 0.028, 0.01, 0xb89030, [0, 0.05, -0.44], [Math.PI / 2, 0, 0]);
    return { muzzle: [0, 0.05, -0.45], length: 0.75 };
  },
  knife(p, m, f) {
    p.box([0.004, 0.032, 0.17], 0xb8bcc0, [0, 0.0, -0.12]);
    p.box([0.03, 0.012, 0.014], f.accent, [0, 0.0, -0.03]);
    p.box([0.022, 0.026, 0.1], f.furniture, [0, 0.0, 0.03]);
    return { muzzle: [0, 0, -0.21], length: 0.3 };
  },
  grenade(p, m) {
    p.ball(0.032, 0x3c4a2a, [0, 0, 0], [1, 1.2, 1], 10);
    p.box([0.012, 0.05, 0.012], 0x8a8a80, [0.02, 0.03, 0]);
    m.post(0.01, 0.01, 0.02, 0x5a5a50, [0, 0.045, 0]);
    return { muzzle: [0, 0, -0.04], length: 0.1 };
  },
};

const cache = new Map();

/// The geometry of the named weapon's model: body and magazine, and its muzzle and length.
function gunGeometry(name) {
  let entry = cache.get(name);
  if (entry) return entry;
  const className = weaponClass(name);
  const finish = Object.hasOwn(FINISH_BY_NAME, name) ? FINISH_BY_NAME[name] : DEFAULT_FINISH;
  const body = new Parts();
  const magazine = new Parts();
  const about = BUILDERS[className](body, magazine, finish, name);
  entry = {
    className,
    body: body.merge(),
    magazine: magazine.list.length > 0 ? magazine.merge() : null,
    muzzle: new THREE.Vector3(...about.muzzle),
    length: about.length,
  };
  cache.set(name, entry);
  return entry;
}

/// A new model of the named weapon: a group with `userData` { className, magazine (mesh or null),
/// muzzle (local position), length }. `material` is the gun material (a scene of its own wants
/// its own: a material drawn in two scenes with different lights is rebuilt for each).
export function gunModel(name, material = gunMaterial()) {
  const g = gunGeometry(name);
  const group = new THREE.Group();
  group.name = name;
  group.add(new THREE.Mesh(g.body, material));
  let magazine = null;
  if (g.magazine) {
    magazine = new THREE.Mesh(g.magazine, material);
    group.add(magazine);
  }
  group.userData = { className: g.className, magazine, muzzle: g.muzzle, length: g.length };
  return group;
}
