// Soft contact shadows under what moves (soldiers, drops): one instanced draw of a dark disc,
// fading to its rim, laid on the ground under each. The sun's shadow map holds only the world
// that stands still, so it is drawn once per place rather than with every picture; these stand
// in for the moving things' shadows, cast straight down, a little towards the sun.

import * as THREE from 'three';

const FIRST_CAPACITY = 32;
// Just above the ground, so the disc never fights it for depth.
const LIFT = 0.03;

function discTexture() {
  const size = 64;
  const canvas = document.createElement('canvas');
  canvas.width = size;
  canvas.height = size;
  const g = canvas.getContext('2d');
  const gradient = g.createRadialGradient(size / 2, size / 2, 0, size / 2, size / 2, size / 2);
  gradient.addColorStop(0, 'rgba(0,0,0,0.55)');
  gradient.addColorStop(0.55, 'rgba(0,0,0,0.38)');
  gradient.addColorStop(1, 'rgba(0,0,0,0)');
  g.fillStyle = gradient;
  g.fillRect(0, 0, size, size);
  const texture = new THREE.CanvasTexture(canvas);
  texture.colorSpace = THREE.SRGBColorSpace;
  return texture;
}

const placed = new THREE.Matrix4();

export class Blobs {
  constructor(scene) {
    this.scene = scene;
    const disc = new THREE.PlaneGeometry(1, 1);
    disc.rotateX(-Math.PI / 2);
    this.geometry = disc;
    this.material = new THREE.MeshBasicMaterial({ map: discTexture(), transparent: true, depthWrite: false,
      polygonOffset: true, polygonOffsetFactor: -2, polygonOffsetUnits: -2 });
    this.mesh = null;
    this.count = 0;
    // Where the sun leans the shadows (x, z per metre of height), set with the theme.
    this.leanX = 0;
    this.leanZ = 0;
    this.grow(FIRST_CAPACITY);
  }

  grow(capacity) {
    const old = this.mesh;
    const mesh = new THREE.InstancedMesh(this.geometry, this.material, capacity);
    mesh.instanceMatrix.setUsage(THREE.DynamicDrawUsage);
    // Spread over the whole section, like the soldiers: the GPU clips what is out of view.
    mesh.frustumCulled = false;
    mesh.castShadow = false;
    mesh.receiveShadow = false;
    mesh.renderOrder = -1;
    mesh.count = 0;
    if (old) {
      mesh.instanceMatrix.array.set(old.instanceMatrix.array);
      this.scene.remove(old);
      old.dispose();
    }
    this.mesh = mesh;
    this.scene.add(mesh);
  }

  /// The sun's direction (towards it): shadows lean away from it.
  setSun(direction) {
    const up = Math.max(0.2, direction.y);
    this.leanX = -direction.x / up;
    this.leanZ = -direction.z / up;
  }

  begin() {
    this.count = 0;
  }

  /// A shadow under something at (x, z) standing on the ground at `ground`, `radius` metres
  /// across its middle, its middle `height` metres up (the lean follows it); `strength` 0..1 shrinks it.
  add(x, ground, z, radius, height, strength = 1) {
    if (strength <= 0.02) return;
    if (this.count >= this.mesh.instanceMatrix.count) this.grow(this.mesh.instanceMatrix.count * 2);
    const r = radius * 2 * strength;
    const lean = Math.min(1.5, height * 0.5);
    placed.makeScale(r, 1, r);
    placed.setPosition(x + this.leanX * lean * 0.5, ground + LIFT, z + this.leanZ * lean * 0.5);
    this.mesh.setMatrixAt(this.count, placed);
    this.count += 1;
  }

  end() {
    const mesh = this.mesh;
    if (this.count > 0 || mesh.count > 0) mesh.instanceMatrix.needsUpdate = true;
    mesh.count = this.count;
    mesh.visible = this.count > 0;
  }

  /// The disc, for building its shader ahead of time.
  samples() {
    const mesh = new THREE.InstancedMesh(this.geometry, this.material, 1);
    mesh.setMatrixAt(0, new THREE.Matrix4());
    mesh.frustumCulled = false;
    return [mesh];
  }
}
