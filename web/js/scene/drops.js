// Drops lying in the world, by kind: a gold coin, a first-aid kit, an ammunition box, a gun;
// each hovers and turns so it catches the eye. Meshes are kept per kind and reused, and every
// drop of a kind shares its geometry and materials.

import * as THREE from 'three';
import { gunMaterial, gunModel } from './guns.js';
import { labelTexture } from './textures.js';

const looks = new Map();

/// The geometry and materials of a kind, made the first time.
function look(kind, make) {
  if (!looks.has(kind)) looks.set(kind, make());
  return looks.get(kind);
}

function coin() {
  const { geometry, materials } = look('coins', () => {
    const face = new THREE.MeshStandardMaterial({ map: labelTexture('coins'), metalness: 0.7, roughness: 0.3 });
    const edge = new THREE.MeshStandardMaterial({ color: 0xd4a020, metalness: 0.8, roughness: 0.3 });
    const g = new THREE.CylinderGeometry(0.22, 0.22, 0.05, 20);
    g.rotateX(Math.PI / 2);
    return { geometry: g, materials: [edge, face, face] };
  });
  return new THREE.Mesh(geometry, materials);
}

function kit(kind, size, colour) {
  const { geometry, materials } = look(kind, () => {
    const label = new THREE.MeshStandardMaterial({ map: labelTexture(kind), roughness: 0.7 });
    const side = new THREE.MeshStandardMaterial({ color: colour, roughness: 0.7 });
    return { geometry: new THREE.BoxGeometry(size[0], size[1], size[2]), materials: [side, side, label, side, label, label] };
  });
  return new THREE.Mesh(geometry, materials);
}

const MAKERS = {
  coins: coin,
  health: () => kit('health', [0.42, 0.3, 0.3], 0xe8e8e0),
  ammo: () => kit('ammo', [0.45, 0.28, 0.26], 0x4f5a2e),
  gun: () => {
    // Not the gun in hand's material: that one is drawn in the view model's scene, with other
    // lights, and a material shared by both would be set up anew twice a picture.
    const { material } = look('gun', () => ({ material: gunMaterial().clone() }));
    const g = gunModel('', material);
    g.scale.setScalar(0.9);
    return g;
  },
};

export class Drops {
  constructor(scene) {
    this.scene = scene;
    this.live = new Map();
    this.list = [];
    this.spare = {};
    this.generation = 0;
  }

  update(drops) {
    this.generation += 1;
    const list = drops || [];
    for (let i = 0; i < list.length; i++) {
      const drop = list[i];
      const kind = Object.hasOwn(MAKERS, drop.kind) ? drop.kind : 'ammo';
      let entry = this.live.get(drop.id);
      if (!entry) {
        const spare = this.spare[kind];
        entry = spare && spare.length > 0 ? spare.pop() : { kind, mesh: MAKERS[kind](), id: 0 };
        entry.id = drop.id;
        this.live.set(drop.id, entry);
        this.list.push(entry);
        this.scene.add(entry.mesh);
      }
      entry.generation = this.generation;
      entry.x = drop.position[0];
      entry.y = drop.position[1];
      entry.z = -drop.position[2];
    }
    for (let i = this.list.length - 1; i >= 0; i--) {
      const entry = this.list[i];
      if (entry.generation === this.generation) continue;
      this.list.splice(i, 1);
      this.live.delete(entry.id);
      this.scene.remove(entry.mesh);
      (this.spare[entry.kind] ||= []).push(entry);
    }
  }

  animate(now) {
    for (let i = 0; i < this.list.length; i++) {
      const e = this.list[i];
      e.mesh.position.set(e.x, e.y + 0.45 + 0.08 * Math.sin(now / 300 + e.id), e.z);
      e.mesh.rotation.y = now / 600 + e.id;
    }
  }

  /// One drop of each kind, for building shaders ahead of time.
  samples() {
    if (!this.sampleDrops) this.sampleDrops = Object.keys(MAKERS).map((kind) => MAKERS[kind]());
    return this.sampleDrops;
  }

  clear() {
    this.update([]);
  }
}
