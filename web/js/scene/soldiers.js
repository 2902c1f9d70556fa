// Soldiers as figures: legs that bend at the knee, a body with vest, pack, head and helmet, arms
// holding a rifle; coloured by side (enemies in rust red, companions in blue). Each figure is six
// meshes sharing one material per side. Figures are not drawn one by one: each of the four parts
// (body, arms, thigh, shin) is one instanced draw for every figure of a side, in the usual
// material and in the hit flash's; only a companion fading in or out is drawn as itself. Each
// stands on a soft contact shadow (blobs.js) rather than in the sun's shadow map. The pose comes from the model's frames, smoothed between
// them; the animation from what the model says: walking swings the legs, attacking raises the
// rifle, a hit flashes and jolts, death falls backwards. A companion in the camera's near field
// (close, or close and on the view's centre line) fades out so it never hides the view.

import * as THREE from 'three';
import { Blobs } from './blobs.js';
import { Parts } from './parts.js';

const SIDES = {
  enemy: { shirt: 0x8c3a2c, trousers: 0x4a3c32, vest: 0x3c2a22, helmet: 0x5e2c22, pack: 0x4a3424, band: 0xd04030 },
  companion: { shirt: 0x3c6098, trousers: 0x34404e, vest: 0x26344a, helmet: 0x2c4c78, pack: 0x2a3a4e, band: 0x50b0ff },
};
const SKIN = 0xc49070;
const DARK = 0x18181a;
const GUN = 0x222326;
const HIP = 0.95;
const FALL_SECONDS = 0.75;
const HIT_SECONDS = 0.25;
const FLASH_SECONDS = 0.09;
// A companion in the camera's near field is not drawn: within this many metres of the eye it is
// gone, and on the view's centre line (where it would stand in front of the crosshair) up to the
// line's reach; it comes back over the fade band beyond. Off the line by the line's half width
// it is back to the near field's distance.
const NEAR_FIELD = 3;
const LINE_REACH = 5;
const LINE_HALF_WIDTH = 1;
const FADE_BAND = 1;
const SNAP_DISTANCE = 4;
// The parts of a figure's meshes (Figure.meshes), in order, and the instanced sets they go to.
const PARTS = ['body', 'arms', 'thigh', 'shin'];
const MESH_PARTS = [0, 1, 2, 3, 2, 3];
// Enemies drawn at once before the sets grow (they double, so a crowd never stops drawing).
const FIRST_CAPACITY = 16;

const up = new THREE.Vector3(0, 1, 0);
const direction = new THREE.Vector3();
const quaternion = new THREE.Quaternion();
const euler = new THREE.Euler();
const toEye = new THREE.Vector3();

/// A box from `from` to `to` (a limb), `thickness` across.
function limb(parts, from, to, thickness, colour) {
  direction.set(to[0] - from[0], to[1] - from[1], to[2] - from[2]);
  const length = direction.length();
  quaternion.setFromUnitVectors(up, direction.normalize());
  euler.setFromQuaternion(quaternion);
  parts.box([thickness, length, thickness], colour,
    [(from[0] + to[0]) / 2, (from[1] + to[1]) / 2, (from[2] + to[2]) / 2], [euler.x, euler.y, euler.z]);
}

function buildGeometries(colours) {
  const body = new Parts();
  body.box([0.34, 0.2, 0.22], colours.trousers, [0, 0.02, 0]);
  body.box([0.4, 0.5, 0.23], colours.shirt, [0, 0.33, 0]);
  body.box([0.43, 0.36, 0.28], colours.vest, [0, 0.3, 0]);
  for (const x of [-0.12, 0, 0.12]) body.box([0.1, 0.11, 0.05], colours.pack, [x, 0.2, -0.16]);
  body.box([0.09, 0.06, 0.02], colours.band, [0.2, 0.46, 0], [0, 0, 0.1]);
  body.box([0.3, 0.36, 0.14], colours.pack, [0, 0.34, 0.2]);
  body.post(0.055, 0.06, 0.1, SKIN, [0, 0.6, 0]);
  body.ball(0.115, SKIN, [0, 0.74, -0.01], [0.92, 1.05, 1]);
  body.box([0.17, 0.035, 0.03], DARK, [0, 0.75, -0.11]);
  body.add(new THREE.SphereGeometry(0.14, 14, 7, 0, Math.PI * 2, 0, Math.PI / 2), colours.helmet, [0, 0.77, 0]);
  body.post(0.15, 0.15, 0.025, colours.helmet, [0, 0.775, 0.005], [0, 0, 0], 14);
  body.box([0.06, 0.03, 0.04], DARK, [0, 0.86, -0.11]);

  // Arms in the aiming pose, from the shoulders (the arms' pivot), holding a rifle along -z.
  const arms = new Parts();
  limb(arms, [0.22, 0, 0], [0.25, -0.24, -0.1], 0.1, colours.shirt);
  limb(arms, [0.25, -0.24, -0.1], [0.1, -0.1, -0.12], 0.085, colours.shirt);
  limb(arms, [-0.22, 0, 0], [-0.14, -0.24, -0.22], 0.1, colours.shirt);
  limb(arms, [-0.14, -0.24, -0.22], [0.06, -0.08, -0.42], 0.085, colours.shirt);
  arms.ball(0.05, DARK, [0.1, -0.1, -0.12]);
  arms.ball(0.05, DARK, [0.06, -0.08, -0.42]);
  arms.box([0.06, 0.08, 0.5], GUN, [0.08, -0.04, -0.28]);
  arms.box([0.05, 0.09, 0.22], GUN, [0.08, -0.06, 0.08]);
  arms.tube(0.013, 0.3, GUN, [0.08, -0.02, -0.66]);
  arms.box([0.035, 0.15, 0.05], DARK, [0.08, -0.13, -0.3], [0.3, 0, 0]);

  const thigh = new Parts();
  thigh.box([0.16, 0.46, 0.18], colours.trousers, [0, -0.23, 0]);
  thigh.box([0.07, 0.12, 0.1], colours.vest, [0.09, -0.2, 0]);
  const shin = new Parts();
  shin.box([0.14, 0.42, 0.16], colours.trousers, [0, -0.21, 0]);
  shin.box([0.15, 0.1, 0.27], DARK, [0, -0.44, -0.04]);
  return { body: body.merge(), arms: arms.merge(), thigh: thigh.merge(), shin: shin.merge() };
}

function lerpAngle(a, b, t) {
  let d = (b - a) % (Math.PI * 2);
  if (d > Math.PI) d -= Math.PI * 2;
  if (d < -Math.PI) d += Math.PI * 2;
  return a + d * t;
}

function smooth(t) {
  return t * t * (3 - 2 * t);
}

const clamp01 = (t) => Math.min(1, Math.max(0, t));

/// How solid a companion standing at `feet` is drawn, seen from `eye` looking along `forward`:
/// 0 in the camera's near field, 1 clear of it. Measured to the chest.
export function nearFieldOpacity(feet, eye, forward) {
  toEye.set(feet.x - eye.x, feet.y + 1.3 - eye.y, feet.z - eye.z);
  const distance = toEye.length();
  const ahead = toEye.dot(forward);
  const offLine = Math.sqrt(Math.max(0, distance * distance - ahead * ahead));
  const onLine = ahead > 0 ? 1 - smooth(clamp01(offLine / LINE_HALF_WIDTH)) : 0;
  const reach = NEAR_FIELD + (LINE_REACH - NEAR_FIELD) * onLine;
  return smooth(clamp01((distance - reach) / FADE_BAND));
}

class Figure {
  constructor(side, shared) {
    this.side = side;
    this.shared = shared;
    const geometry = shared.geometry[side];
    this.material = shared.material[side];
    if (side === 'companion') {
      this.material = shared.material[side].clone();
      this.material.transparent = true;
    }
    this.root = new THREE.Group();
    this.body = new THREE.Group();
    this.body.position.y = HIP;
    this.bodyMesh = new THREE.Mesh(geometry.body, this.material);
    this.arms = new THREE.Group();
    this.arms.position.y = 0.5;
    this.armsMesh = new THREE.Mesh(geometry.arms, this.material);
    this.arms.add(this.armsMesh);
    this.body.add(this.bodyMesh, this.arms);
    this.legs = [];
    this.meshes = [this.bodyMesh, this.armsMesh];
    for (const x of [-0.1, 0.1]) {
      const thigh = new THREE.Group();
      thigh.position.set(x, HIP, 0);
      const knee = new THREE.Group();
      knee.position.y = -0.46;
      const thighMesh = new THREE.Mesh(geometry.thigh, this.material);
      const shinMesh = new THREE.Mesh(geometry.shin, this.material);
      knee.add(shinMesh);
      thigh.add(thighMesh, knee);
      this.root.add(thigh);
      this.legs.push({ thigh, knee });
      this.meshes.push(thighMesh, shinMesh);
    }
    // Whether the side's crowd draws this figure (its meshes then only say where its parts are):
    // always for an enemy, for a companion whenever it is solid.
    this.instanced = side === 'enemy';
    this.opacity = 1;
    this.root.add(this.body);
    for (const mesh of this.meshes) {
      mesh.castShadow = false;
      mesh.receiveShadow = false;
    }
    this.flashing = false;
  }

  /// Fresh for a soldier of the model, at its first pose.
  reset(soldier, now) {
    const p = soldier.pose.position;
    this.id = soldier.id;
    this.px = this.nx = p[0];
    this.py = this.ny = p[1];
    this.pz = this.nz = -p[2];
    this.pyaw = this.nyaw = -THREE.MathUtils.degToRad(soldier.pose.yaw);
    this.health = soldier.health;
    this.state = soldier.state;
    this.phase = Math.random() * Math.PI * 2;
    this.speed = 0;
    this.hitAt = -1e9;
    // One already dead when first seen lies where it fell.
    this.diedAt = soldier.state === 'dead' ? now - FALL_SECONDS * 1000 : -1;
    this.aim = soldier.state === 'attacking' ? 1 : 0;
    this.root.visible = true;
    this.setOpacity(1);
  }

  /// The model's newest frame for this soldier.
  next(soldier, now, gap) {
    const p = soldier.pose.position;
    const x = p[0];
    const z = -p[2];
    const jump = Math.hypot(x - this.nx, z - this.nz);
    // The previous target becomes the start; a jump (a respawn, a teleport) is not glided.
    if (jump > SNAP_DISTANCE) {
      this.px = x;
      this.pz = z;
      this.py = p[1];
    } else {
      this.px = this.nx;
      this.py = this.ny;
      this.pz = this.nz;
    }
    this.pyaw = this.nyaw;
    this.nx = x;
    this.ny = p[1];
    this.nz = z;
    this.nyaw = -THREE.MathUtils.degToRad(soldier.pose.yaw);
    this.speed = jump > SNAP_DISTANCE ? 0 : jump / Math.max(0.01, gap / 1000);
    if (soldier.health < this.health && soldier.state !== 'dead') this.hitAt = now;
    if (soldier.state === 'dead' && this.diedAt < 0) {
      this.diedAt = now;
      this.hitAt = now;
    }
    if (soldier.state !== 'dead') this.diedAt = -1;
    this.health = soldier.health;
    this.state = soldier.state;
  }

  setOpacity(opacity) {
    if (this.side !== 'companion') return;
    this.opacity = opacity;
    this.material.opacity = opacity;
    this.material.depthWrite = opacity > 0.98;
    // Solid, it is one of the crowd; fading, it is drawn by itself, see-through.
    this.instanced = opacity > 0.98;
    this.root.visible = opacity > 0.04 && !this.instanced;
  }

  /// Whether the figure is in the picture (by itself or in its side's crowd).
  get drawn() {
    return this.opacity > 0.04;
  }

  /// The pose at `alpha` of the way from the previous frame to the newest, animated at `now`;
  /// `eye` and `forward` (a unit vector) are the camera's place and the way it looks.
  animate(now, alpha, dt, eye, forward) {
    const root = this.root;
    root.position.set(this.px + (this.nx - this.px) * alpha, this.py + (this.ny - this.py) * alpha,
      this.pz + (this.nz - this.pz) * alpha);
    root.rotation.set(0, lerpAngle(this.pyaw, this.nyaw, alpha), 0);

    const dead = this.diedAt >= 0;
    const walking = !dead && (this.state === 'walking' || this.speed > 0.4);
    const stride = walking ? Math.min(1, 0.45 + this.speed / 4) : 0;
    if (walking) this.phase += dt * (4 + this.speed * 1.6);
    const aimTarget = this.state === 'attacking' ? 1 : 0;
    this.aim += (aimTarget - this.aim) * Math.min(1, dt * 8);

    for (let i = 0; i < 2; i++) {
      const leg = this.legs[i];
      const s = Math.sin(this.phase + i * Math.PI);
      leg.thigh.rotation.x = s * 0.55 * stride;
      leg.knee.rotation.x = -Math.max(0, Math.cos(this.phase + i * Math.PI)) * 0.9 * stride;
    }
    const bob = walking ? Math.abs(Math.sin(this.phase)) * 0.04 * stride : 0;
    this.body.position.y = HIP + bob;

    // The rifle: lowered at the ready, up at the shoulder when shooting.
    this.arms.rotation.x = -0.6 * (1 - this.aim) + (walking ? Math.sin(this.phase * 2) * 0.04 : 0);
    const sinceHit = (now - this.hitAt) / 1000;
    const jolt = sinceHit < HIT_SECONDS ? Math.sin((sinceHit / HIT_SECONDS) * Math.PI) * 0.28 : 0;
    this.body.rotation.x = -jolt + (walking ? 0.08 : 0);

    if (dead) {
      // Falls backwards about the feet, faster as it goes, and comes to rest on the back.
      const t = Math.min(1, (now - this.diedAt) / 1000 / FALL_SECONDS);
      const fall = t * t;
      root.rotation.x = fall * Math.PI * 0.5;
      root.position.y += fall * 0.14;
      this.arms.rotation.x = -0.6 - fall * 0.9;
      this.legs[0].thigh.rotation.x = fall * 0.25;
      this.legs[1].thigh.rotation.x = -fall * 0.1;
      this.legs[0].knee.rotation.x = -fall * 0.5;
      this.legs[1].knee.rotation.x = 0;
      this.body.rotation.x = 0;
    }

    const flash = sinceHit < FLASH_SECONDS;
    if (flash !== this.flashing) {
      this.flashing = flash;
      const material = flash ? this.shared.flash : this.material;
      for (const mesh of this.meshes) mesh.material = material;
    }

    if (this.side === 'companion') this.setOpacity(nearFieldOpacity(root.position, eye, forward));
  }
}

/// One side's parts, each an instanced mesh drawing that part of every figure of the side that is
/// drawn so: one set in the usual material, one in the hit flash's.
class Crowd {
  constructor(scene, side, geometry, material, flash) {
    this.scene = scene;
    this.side = side;
    this.geometry = geometry;
    this.materials = [material, flash];
    this.capacity = 0;
    this.sets = [[], []];
    this.counts = [new Int32Array(PARTS.length), new Int32Array(PARTS.length)];
    this.grow(FIRST_CAPACITY);
  }

  grow(capacity) {
    for (let k = 0; k < 2; k++) {
      for (let p = 0; p < PARTS.length; p++) {
        const old = this.sets[k][p];
        const mesh = new THREE.InstancedMesh(this.geometry[PARTS[p]], this.materials[k], capacity);
        mesh.instanceMatrix.setUsage(THREE.DynamicDrawUsage);
        // The crowd spreads over the whole section: the GPU clips what is out of view.
        mesh.frustumCulled = false;
        mesh.castShadow = false;
        mesh.receiveShadow = false;
        mesh.count = 0;
        mesh.visible = false;
        if (old) {
          mesh.instanceMatrix.array.set(old.instanceMatrix.array);
          this.scene.remove(old);
          old.dispose();
        }
        this.sets[k][p] = mesh;
        this.scene.add(mesh);
      }
    }
    this.capacity = capacity;
  }

  /// Draws these figures (already posed) in the next picture.
  draw(figures) {
    let members = 0;
    for (let i = 0; i < figures.length; i++) if (figures[i].instanced && figures[i].side === this.side) members += 1;
    if (members * 2 > this.capacity) this.grow(Math.max(this.capacity * 2, members * 2));
    for (let k = 0; k < 2; k++) this.counts[k].fill(0);
    for (let i = 0; i < figures.length; i++) {
      const figure = figures[i];
      if (!figure.instanced || figure.side !== this.side) continue;
      figure.root.updateMatrixWorld(true);
      const k = figure.flashing ? 1 : 0;
      const counts = this.counts[k];
      const set = this.sets[k];
      for (let m = 0; m < figure.meshes.length; m++) {
        const part = MESH_PARTS[m];
        set[part].setMatrixAt(counts[part], figure.meshes[m].matrixWorld);
        counts[part] += 1;
      }
    }
    for (let k = 0; k < 2; k++) {
      for (let p = 0; p < PARTS.length; p++) {
        const mesh = this.sets[k][p];
        const count = this.counts[k][p];
        if (count > 0 || mesh.count > 0) mesh.instanceMatrix.needsUpdate = true;
        mesh.count = count;
        mesh.visible = count > 0;
      }
    }
  }

  /// An enemy in each material, posed at the origin, for building shaders ahead of time.
  samples() {
    const posed = new Figure('enemy', { geometry: { enemy: this.geometry }, material: { enemy: this.materials[0] } });
    posed.root.updateMatrixWorld(true);
    return this.materials.map((material) => {
      const mesh = new THREE.InstancedMesh(this.geometry.body, material, 1);
      mesh.setMatrixAt(0, posed.bodyMesh.matrixWorld);
      mesh.frustumCulled = false;
      return mesh;
    });
  }
}

/// Every soldier of the model's frames, figures reused as soldiers come and go.
export class Soldiers {
  constructor(scene) {
    this.scene = scene;
    const geometry = {};
    const material = {};
    for (const side of Object.keys(SIDES)) {
      geometry[side] = buildGeometries(SIDES[side]);
      material[side] = new THREE.MeshStandardMaterial({ vertexColors: true, roughness: 0.85, metalness: 0.05 });
    }
    this.shared = {
      geometry,
      material,
      flash: new THREE.MeshStandardMaterial({ vertexColors: true, roughness: 0.6, emissive: 0xff5030, emissiveIntensity: 0.8 }),
    };
    this.crowds = Object.keys(SIDES).map((side) => new Crowd(scene, side, geometry[side], material[side], this.shared.flash));
    // Companions drawn by their crowd share the side's solid material; each has its own clone
    // only for fading.
    this.blobs = new Blobs(scene);
    this.live = new Map();
    // The live figures again, as an array: walked every frame without an iterator.
    this.figures = [];
    this.spare = { enemy: [], companion: [] };
    this.generation = 0;
  }

  /// A frame's soldiers; `gap` is the milliseconds since the frame before.
  update(soldiers, now, gap) {
    this.generation += 1;
    const list = soldiers || [];
    for (let i = 0; i < list.length; i++) {
      const soldier = list[i];
      const side = soldier.side === 'companion' ? 'companion' : 'enemy';
      let figure = this.live.get(soldier.id);
      if (figure && figure.side !== side) {
        this.release(figure);
        figure = null;
      }
      if (!figure) {
        figure = this.spare[side].pop() || new Figure(side, this.shared);
        figure.reset(soldier, now);
        this.live.set(soldier.id, figure);
        this.figures.push(figure);
        if (figure.side === 'companion') this.scene.add(figure.root);
      } else {
        figure.next(soldier, now, gap);
      }
      figure.generation = this.generation;
    }
    for (let i = this.figures.length - 1; i >= 0; i--) {
      if (this.figures[i].generation !== this.generation) this.release(this.figures[i]);
    }
  }

  release(figure) {
    this.live.delete(figure.id);
    this.figures.splice(this.figures.indexOf(figure), 1);
    if (figure.side === 'companion') this.scene.remove(figure.root);
    this.spare[figure.side].push(figure);
  }

  animate(now, alpha, dt, eye, forward) {
    const blobs = this.blobs;
    blobs.begin();
    for (let i = 0; i < this.figures.length; i++) {
      const figure = this.figures[i];
      figure.animate(now, alpha, dt, eye, forward);
      const at = figure.root.position;
      blobs.add(at.x, figure.py + (figure.ny - figure.py) * alpha, at.z, figure.diedAt >= 0 ? 0.55 : 0.38, 1.1, figure.opacity);
    }
    blobs.end();
    for (const crowd of this.crowds) crowd.draw(this.figures);
  }

  /// What the soldiers draw with, for building shaders ahead of time: an enemy in each of its
  /// materials, a companion and a companion in its hit flash.
  samples() {
    if (!this.sampleMeshes) {
      const companions = [new Figure('companion', this.shared), new Figure('companion', this.shared)];
      companions[1].bodyMesh.material = this.shared.flash;
      this.sampleMeshes = [...this.crowds.flatMap((crowd) => crowd.samples()), ...companions.map((f) => f.root),
        ...this.blobs.samples()];
    }
    return this.sampleMeshes;
  }

  clear() {
    while (this.figures.length > 0) this.release(this.figures[this.figures.length - 1]);
    for (const crowd of this.crowds) crowd.draw(this.figures);
    this.blobs.begin();
    this.blobs.end();
  }
}
