// The mission in 3-D, first person, on the page's first <canvas>: the ground from the navigation
// mesh, walls and cover as boxes, soldiers as simple figures coloured by side with a head, a gun
// in view with its muzzle flash, tracers and hit marks, blasts and spinning drops. The world
// message builds the static scene once; each frame moves what moves. Engine coordinates are
// metres with y up and z ahead at yaw 0 (yaw turns right, pitch looks down); three.js looks
// down -z, so z is mirrored.

import * as THREE from 'three';

const SIDE_COLOURS = { enemy: 0xb8342c, companion: 0x3267c8 };
const DROP_COLOURS = { coins: 0xf2c230, health: 0x3fbf4f, ammo: 0xc8a050, gun: 0x8a8a8a, drop: 0xd0d0d0 };
const SKY_COLOURS = [0x8fb8de, 0xd8c49a, 0x9ab8c8, 0x7fa070, 0xa0a4a8];
const TRACER_LIFE = 0.12;
const BLAST_LIFE = 0.6;
const FLASH_LIFE = 0.06;
const MAX_TRACERS = 48;

export function toThree(v, out = new THREE.Vector3()) {
  return out.set(v[0], v[1], -v[2]);
}

export class MissionView {
  constructor(canvas) {
    this.canvas = canvas;
    this.renderer = new THREE.WebGLRenderer({ canvas, antialias: false, preserveDrawingBuffer: true });
    this.renderer.setPixelRatio(Math.min(window.devicePixelRatio || 1, 2));
    this.scene = new THREE.Scene();
    this.camera = new THREE.PerspectiveCamera(60, 1, 0.02, 500);
    this.camera.rotation.order = 'YXZ';
    this.scene.add(this.camera);
    this.scene.add(new THREE.HemisphereLight(0xffffff, 0x445544, 1.6));
    const sun = new THREE.DirectionalLight(0xffffff, 1.4);
    sun.position.set(30, 60, 20);
    this.scene.add(sun);
    this.staticGroup = new THREE.Group();
    this.scene.add(this.staticGroup);
    this.soldiers = new Map();
    this.drops = new Map();
    this.tracers = [];
    this.blasts = [];
    this.flash = 0;
    this.clock = performance.now();
    this.worldScene = null;
    this.active = false;
    this.buildShared();
    this.buildGun();
    this.resize();
  }

  buildShared() {
    this.bodyGeometry = new THREE.BoxGeometry(0.55, 1.2, 0.32);
    this.legGeometry = new THREE.BoxGeometry(0.5, 0.6, 0.28);
    this.headGeometry = new THREE.SphereGeometry(0.17, 12, 8);
    this.rifleGeometry = new THREE.BoxGeometry(0.08, 0.08, 0.7);
    this.dropGeometry = new THREE.BoxGeometry(0.35, 0.35, 0.35);
    this.skin = new THREE.MeshLambertMaterial({ color: 0xe0b48c });
    this.dark = new THREE.MeshLambertMaterial({ color: 0x2a2a2a });
    this.sideMaterials = {};
    for (const [side, colour] of Object.entries(SIDE_COLOURS)) {
      this.sideMaterials[side] = new THREE.MeshLambertMaterial({ color: colour });
    }
    this.dropMaterials = {};
    for (const [kind, colour] of Object.entries(DROP_COLOURS)) {
      this.dropMaterials[kind] = new THREE.MeshLambertMaterial({ color: colour, emissive: colour, emissiveIntensity: 0.25 });
    }
    this.tracerMaterial = new THREE.LineBasicMaterial({ color: 0xffe08a, transparent: true });
    this.enemyTracerMaterial = new THREE.LineBasicMaterial({ color: 0xff7050, transparent: true });
    this.hitMaterial = new THREE.MeshBasicMaterial({ color: 0xff3020, transparent: true });
    this.hitGeometry = new THREE.SphereGeometry(0.08, 6, 4);
    this.blastMaterial = new THREE.MeshBasicMaterial({ color: 0xff9a30, transparent: true, opacity: 0.6 });
    this.blastGeometry = new THREE.SphereGeometry(1, 16, 10);
  }

  buildGun() {
    // The gun in view: held low on the right, pointing ahead, with its muzzle flash.
    const gun = new THREE.Group();
    const body = new THREE.Mesh(new THREE.BoxGeometry(0.05, 0.07, 0.34), this.dark);
    body.position.set(0, 0, -0.17);
    const grip = new THREE.Mesh(new THREE.BoxGeometry(0.04, 0.09, 0.05), this.dark);
    grip.position.set(0, -0.07, -0.02);
    gun.add(body, grip);
    this.flashMesh = new THREE.Mesh(new THREE.SphereGeometry(0.06, 8, 6),
      new THREE.MeshBasicMaterial({ color: 0xfff0a0 }));
    this.flashMesh.position.set(0, 0.01, -0.37);
    this.flashMesh.visible = false;
    gun.add(this.flashMesh);
    gun.position.set(0.2, -0.2, -0.42);
    this.gun = gun;
    this.camera.add(gun);
  }

  resize() {
    const width = window.innerWidth;
    const height = window.innerHeight;
    this.renderer.setSize(width, height, false);
    this.camera.aspect = width / Math.max(1, height);
    this.camera.updateProjectionMatrix();
  }

  /// The static world of a scene (the protocol's world message).
  setWorld(world) {
    this.clearStatic();
    this.worldScene = world.scene;
    const ground = world.ground || [];
    if (ground.length > 0) {
      const positions = new Float32Array(ground.length * 3);
      ground.forEach((corner, i) => {
        positions[i * 3] = corner[0];
        positions[i * 3 + 1] = corner[1];
        positions[i * 3 + 2] = -corner[2];
      });
      const geometry = new THREE.BufferGeometry();
      geometry.setAttribute('position', new THREE.BufferAttribute(positions, 3));
      geometry.computeVertexNormals();
      const mesh = new THREE.Mesh(geometry, new THREE.MeshLambertMaterial({ color: 0x7a8a5a, side: THREE.DoubleSide }));
      this.staticGroup.add(mesh);
      const grid = new THREE.Mesh(geometry, new THREE.MeshBasicMaterial({ color: 0x5a6a40, wireframe: true }));
      this.staticGroup.add(grid);
    }
    const wall = new THREE.MeshLambertMaterial({ color: 0x9a8f7a });
    for (const box of world.boxes || []) {
      const mesh = new THREE.Mesh(new THREE.BoxGeometry(box.size[0], box.size[1], box.size[2]), wall);
      toThree(box.center, mesh.position);
      this.staticGroup.add(mesh);
    }
    const skyName = world.sky ? (world.sky.texture || world.sky.name || '') : '';
    let hash = 0;
    for (const c of skyName) hash = (hash * 31 + c.charCodeAt(0)) >>> 0;
    const sky = new THREE.Color(SKY_COLOURS[hash % SKY_COLOURS.length]);
    this.scene.background = sky;
    this.scene.fog = new THREE.Fog(sky, 40, 160);
  }

  clearStatic() {
    for (const child of [...this.staticGroup.children]) {
      this.staticGroup.remove(child);
      if (child.geometry) child.geometry.dispose();
    }
  }

  setActive(on) {
    this.active = on;
    this.canvas.classList.toggle('off', !on);
  }

  figure(side) {
    const group = new THREE.Group();
    const material = this.sideMaterials[side] || this.sideMaterials.enemy;
    const legs = new THREE.Mesh(this.legGeometry, this.dark);
    legs.position.y = 0.3;
    const body = new THREE.Mesh(this.bodyGeometry, material);
    body.position.y = 1.0;
    const head = new THREE.Mesh(this.headGeometry, this.skin);
    head.position.y = 1.8;
    const rifle = new THREE.Mesh(this.rifleGeometry, this.dark);
    rifle.position.set(0.2, 1.15, -0.35);
    group.add(legs, body, head, rifle);
    this.scene.add(group);
    return group;
  }

  /// Moves everything that moves to the frame's world.
  update(world, hud) {
    const now = performance.now();
    const dt = Math.min(0.1, (now - this.clock) / 1000);
    this.clock = now;

    const eye = world.camera || world.player;
    toThree(eye.position, this.camera.position);
    this.camera.rotation.set(-THREE.MathUtils.degToRad(eye.pitch), -THREE.MathUtils.degToRad(eye.yaw), 0);
    const fov = hud && hud.zoomed ? 30 : 60;
    if (this.camera.fov !== fov) {
      this.camera.fov = fov;
      this.camera.updateProjectionMatrix();
    }

    const seen = new Set();
    for (const soldier of world.soldiers || []) {
      seen.add(soldier.id);
      let figure = this.soldiers.get(soldier.id);
      if (!figure) {
        figure = this.figure(soldier.side);
        this.soldiers.set(soldier.id, figure);
      }
      toThree(soldier.pose.position, figure.position);
      figure.rotation.set(0, -THREE.MathUtils.degToRad(soldier.pose.yaw), 0);
      // The fallen lie on their backs.
      figure.rotation.x = soldier.state === 'dead' ? -Math.PI / 2 : 0;
      if (soldier.state === 'dead') figure.position.y += 0.2;
    }
    for (const [id, figure] of this.soldiers) {
      if (!seen.has(id)) {
        this.scene.remove(figure);
        this.soldiers.delete(id);
      }
    }

    const dropsSeen = new Set();
    for (const drop of world.drops || []) {
      dropsSeen.add(drop.id);
      let mesh = this.drops.get(drop.id);
      if (!mesh) {
        mesh = new THREE.Mesh(this.dropGeometry, this.dropMaterials[drop.kind] || this.dropMaterials.drop);
        this.scene.add(mesh);
        this.drops.set(drop.id, mesh);
      }
      toThree(drop.position, mesh.position);
      mesh.position.y += 0.35 + 0.08 * Math.sin(now / 300 + drop.id);
      mesh.rotation.y = now / 500 + drop.id;
    }
    for (const [id, mesh] of this.drops) {
      if (!dropsSeen.has(id)) {
        this.scene.remove(mesh);
        this.drops.delete(id);
      }
    }

    for (const shot of world.shots || []) this.addTracer(shot);
    for (const blast of world.blasts || []) this.addBlast(blast);
    this.age(dt);
  }

  addTracer(shot) {
    if (this.tracers.length >= MAX_TRACERS) this.removeTracer(this.tracers[0]);
    const from = toThree(shot.from);
    const to = toThree(shot.to);
    const geometry = new THREE.BufferGeometry().setFromPoints([from, to]);
    const line = new THREE.Line(geometry, (shot.by_player ? this.tracerMaterial : this.enemyTracerMaterial).clone());
    this.scene.add(line);
    const tracer = { line, life: TRACER_LIFE, mark: null };
    if (shot.hit) {
      tracer.mark = new THREE.Mesh(this.hitGeometry, this.hitMaterial.clone());
      tracer.mark.position.copy(to);
      tracer.life = TRACER_LIFE * 3;
      this.scene.add(tracer.mark);
    }
    this.tracers.push(tracer);
    if (shot.by_player) this.flash = FLASH_LIFE;
  }

  removeTracer(tracer) {
    this.scene.remove(tracer.line);
    tracer.line.geometry.dispose();
    tracer.line.material.dispose();
    if (tracer.mark) {
      this.scene.remove(tracer.mark);
      tracer.mark.material.dispose();
    }
    this.tracers.splice(this.tracers.indexOf(tracer), 1);
  }

  addBlast(blast) {
    const mesh = new THREE.Mesh(this.blastGeometry, this.blastMaterial.clone());
    toThree(blast.center, mesh.position);
    this.scene.add(mesh);
    this.blasts.push({ mesh, radius: Math.max(0.5, blast.radius), life: BLAST_LIFE });
  }

  age(dt) {
    for (const tracer of [...this.tracers]) {
      tracer.life -= dt;
      if (tracer.life <= 0) this.removeTracer(tracer);
      else tracer.line.material.opacity = Math.min(1, tracer.life / TRACER_LIFE);
    }
    for (const blast of [...this.blasts]) {
      blast.life -= dt;
      if (blast.life <= 0) {
        this.scene.remove(blast.mesh);
        blast.mesh.material.dispose();
        this.blasts.splice(this.blasts.indexOf(blast), 1);
        continue;
      }
      const grown = 1 - blast.life / BLAST_LIFE;
      blast.mesh.scale.setScalar(blast.radius * (0.3 + 0.7 * grown));
      blast.mesh.material.opacity = 0.7 * (1 - grown);
    }
    this.flash -= dt;
    this.flashMesh.visible = this.flash > 0;
    this.gun.position.z = -0.42 + (this.flash > 0 ? 0.02 : 0);
  }

  render() {
    if (this.active) this.renderer.render(this.scene, this.camera);
  }

  /// Where a world point is on the screen, in CSS pixels, and whether it is in front.
  project(position) {
    const v = toThree(position, new THREE.Vector3());
    v.project(this.camera);
    return {
      x: (v.x + 1) / 2 * window.innerWidth,
      y: (1 - v.y) / 2 * window.innerHeight,
      inFront: v.z < 1 && v.z > -1,
    };
  }
}
