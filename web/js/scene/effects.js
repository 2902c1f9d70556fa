// What shots and blasts leave in the world for a moment: tracers that fly along each shot, a puff
// where it lands (red on a body, dust elsewhere), and for a blast a fireball with smoke rising.
// Everything comes from fixed pools made once, so a firefight makes no garbage.

import * as THREE from 'three';
import { glowTexture } from './textures.js';

const MAX_TRACERS = 48;
const TRACER_SPEED = 320;
const TRACER_LENGTH = 5;
const MAX_PUFFS = 32;
const PUFF_LIFE = 0.22;
const MAX_BLASTS = 6;
const BLAST_LIFE = 1.4;

const from = new THREE.Vector3();
const to = new THREE.Vector3();

export class Effects {
  constructor(scene) {
    this.scene = scene;
    const positions = new Float32Array(MAX_TRACERS * 6);
    const colours = new Float32Array(MAX_TRACERS * 6);
    this.tracerGeometry = new THREE.BufferGeometry();
    this.tracerGeometry.setAttribute('position', new THREE.BufferAttribute(positions, 3).setUsage(THREE.DynamicDrawUsage));
    this.tracerGeometry.setAttribute('color', new THREE.BufferAttribute(colours, 3).setUsage(THREE.DynamicDrawUsage));
    this.tracerLines = new THREE.LineSegments(this.tracerGeometry, new THREE.LineBasicMaterial({
      vertexColors: true, blending: THREE.AdditiveBlending, transparent: true, depthWrite: false, fog: false,
    }));
    this.tracerLines.frustumCulled = false;
    scene.add(this.tracerLines);
    this.tracers = [];
    for (let i = 0; i < MAX_TRACERS; i++) {
      this.tracers.push({ from: new THREE.Vector3(), to: new THREE.Vector3(), age: 0, life: 0, player: false });
    }
    this.nextTracer = 0;

    this.puffs = [];
    for (let i = 0; i < MAX_PUFFS; i++) {
      const sprite = new THREE.Sprite(new THREE.SpriteMaterial({ map: glowTexture(0), transparent: true, depthWrite: false }));
      sprite.visible = false;
      scene.add(sprite);
      this.puffs.push({ sprite, age: 0, size: 0 });
    }
    this.nextPuff = 0;

    this.blasts = [];
    const smokeGeometry = new THREE.IcosahedronGeometry(1, 1);
    for (let i = 0; i < MAX_BLASTS; i++) {
      const fire = new THREE.Sprite(new THREE.SpriteMaterial({ map: glowTexture(0), blending: THREE.AdditiveBlending,
        transparent: true, depthWrite: false }));
      const smoke = new THREE.Mesh(smokeGeometry, new THREE.MeshLambertMaterial({ color: 0x4a4440, transparent: true,
        depthWrite: false, flatShading: true }));
      fire.visible = false;
      smoke.visible = false;
      scene.add(fire, smoke);
      this.blasts.push({ fire, smoke, age: BLAST_LIFE, radius: 1, x: 0, y: 0, z: 0 });
    }
    this.nextBlast = 0;
  }

  /// A puff and a blast's fire and smoke, shown, for building shaders ahead of time.
  samples() {
    if (!this.sampleEffects) {
      const puff = new THREE.Sprite(this.puffs[0].sprite.material);
      const fire = new THREE.Sprite(this.blasts[0].fire.material);
      const smoke = new THREE.Mesh(this.blasts[0].smoke.geometry, this.blasts[0].smoke.material);
      this.sampleEffects = [puff, fire, smoke];
    }
    return this.sampleEffects;
  }

  /// A shot from `start` (three.js coordinates) to the model's end point.
  shot(start, shot) {
    const t = this.tracers[this.nextTracer];
    this.nextTracer = (this.nextTracer + 1) % MAX_TRACERS;
    t.from.copy(start);
    t.to.set(shot.to[0], shot.to[1], -shot.to[2]);
    t.age = 0;
    t.life = t.from.distanceTo(t.to) / TRACER_SPEED + 0.03;
    t.player = shot.by_player;
    t.hit = shot.hit;
    t.landed = false;
  }

  blast(blast) {
    const b = this.blasts[this.nextBlast];
    this.nextBlast = (this.nextBlast + 1) % MAX_BLASTS;
    b.age = 0;
    b.radius = Math.max(1, blast.radius || 1);
    b.x = blast.center[0];
    b.y = blast.center[1];
    b.z = -blast.center[2];
    b.fire.visible = true;
    b.smoke.visible = true;
  }

  puff(at, hit) {
    const p = this.puffs[this.nextPuff];
    this.nextPuff = (this.nextPuff + 1) % MAX_PUFFS;
    p.sprite.position.copy(at);
    p.sprite.material.color.set(hit ? 0xff3a2a : 0xd8c8a8);
    p.sprite.visible = true;
    p.age = 0;
    p.size = hit ? 0.5 : 0.35;
  }

  animate(dt) {
    const positions = this.tracerGeometry.attributes.position.array;
    const colours = this.tracerGeometry.attributes.color.array;
    for (let i = 0; i < MAX_TRACERS; i++) {
      const t = this.tracers[i];
      const o = i * 6;
      if (t.age >= t.life) {
        for (let k = 0; k < 6; k++) colours[o + k] = 0;
        continue;
      }
      t.age += dt;
      const length = t.from.distanceTo(t.to);
      const head = Math.min(length, t.age * TRACER_SPEED);
      const tail = Math.max(0, head - TRACER_LENGTH);
      from.copy(t.from).lerp(t.to, length > 0 ? tail / length : 1);
      to.copy(t.from).lerp(t.to, length > 0 ? head / length : 1);
      positions[o] = from.x;
      positions[o + 1] = from.y;
      positions[o + 2] = from.z;
      positions[o + 3] = to.x;
      positions[o + 4] = to.y;
      positions[o + 5] = to.z;
      // The player's tracers burn yellow, the enemies' orange.
      const r = 1;
      const g = t.player ? 0.85 : 0.45;
      const b = t.player ? 0.45 : 0.3;
      colours[o] = r * 0.2;
      colours[o + 1] = g * 0.2;
      colours[o + 2] = b * 0.2;
      colours[o + 3] = r;
      colours[o + 4] = g;
      colours[o + 5] = b;
      if (!t.landed && head >= length) {
        t.landed = true;
        this.puff(t.to, t.hit);
      }
    }
    this.tracerGeometry.attributes.position.needsUpdate = true;
    this.tracerGeometry.attributes.color.needsUpdate = true;

    for (let i = 0; i < MAX_PUFFS; i++) {
      const p = this.puffs[i];
      if (!p.sprite.visible) continue;
      p.age += dt;
      if (p.age >= PUFF_LIFE) {
        p.sprite.visible = false;
        continue;
      }
      const k = p.age / PUFF_LIFE;
      p.sprite.scale.setScalar(p.size * (0.4 + k));
      p.sprite.material.opacity = 1 - k;
    }

    for (let i = 0; i < MAX_BLASTS; i++) {
      const b = this.blasts[i];
      if (!b.fire.visible && !b.smoke.visible) continue;
      b.age += dt;
      const k = Math.min(1, b.age / BLAST_LIFE);
      const fireK = Math.min(1, b.age / 0.35);
      b.fire.visible = fireK < 1;
      b.fire.position.set(b.x, b.y + 0.5, b.z);
      b.fire.scale.setScalar(b.radius * (0.8 + fireK * 1.6));
      b.fire.material.opacity = 1 - fireK;
      b.smoke.visible = k < 1;
      b.smoke.position.set(b.x, b.y + 0.4 + k * b.radius * 0.8, b.z);
      b.smoke.scale.setScalar(b.radius * (0.3 + Math.sqrt(k) * 0.7));
      b.smoke.rotation.y = k * 2;
      b.smoke.material.opacity = 0.75 * (1 - k);
    }
  }
}
