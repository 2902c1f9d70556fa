// The mission in 3-D, first person, on the page's first <canvas>: the section's world in its
// theme (sky, fog, a sun that casts shadows, textured ground, buildings and cover), soldiers as
// animated figures coloured by side, drops, tracers and blasts, and the gun in the player's hands.
//
// The model's frames come about 31 times a second; the display draws 60 or more, or (a slow
// phone) fewer, and then only the newest frame is read for each picture. Each frame read is a
// target: every picture until the next shows the camera and the soldiers part of the way
// (`alpha`) from the frame read before to the newest, over the time frames take to be read
// (smoothed), so motion is smooth at the cost of one frame's delay; when pictures come slower
// than frames, that time is the pictures' own, so a picture in between still moves on. The
// picture's own motion (walk cycles, the gun's sway, spinning drops, effects) runs on the
// display's clock. The loop that draws pictures allocates nothing.
//
// Engine coordinates are metres with y up and z ahead at yaw 0 (yaw turns right, pitch looks
// down); three.js looks down -z, so z is mirrored.

import * as THREE from 'three';
import { Drops } from './scene/drops.js';
import { Effects } from './scene/effects.js';
import { horizon } from './scene/horizon.js';
import { Sky } from './scene/sky.js';
import { Soldiers } from './scene/soldiers.js';
import { themeFor } from './scene/themes.js';
import { ViewModel } from './scene/view_model.js';
import { StaticWorld } from './scene/world.js';

const FOV = 62;
const ZOOMED_FOV = 28;
// The sun's shadow map holds the world that stands still, drawn once for a square this many
// metres each way of where it was drawn, and again when the eye is this far from its middle (or
// the world, the theme or the place changed): shadows reach at least the difference all round.
const SHADOW_REACH = 50;
const SHADOW_RECENTRE = 20;
const SHADOW_MAP = 2048;
// Frames further apart than this (a pause, a hitch) are not glided over.
const LONGEST_GAP_MS = 400;
const FRAME_MS = 1000 / 31;
// Metres a second; faster than anyone runs.
const RUN_SPEED = 12;

export function toThree(v, out = new THREE.Vector3()) {
  return out.set(v[0], v[1], -v[2]);
}

function lerpAngle(a, b, t) {
  let d = (b - a) % (Math.PI * 2);
  if (d > Math.PI) d -= Math.PI * 2;
  if (d < -Math.PI) d += Math.PI * 2;
  return a + d * t;
}

const muzzle = new THREE.Vector3();
const projected = new THREE.Vector3();
const sunDirection = new THREE.Vector3();
const forward = new THREE.Vector3();

export class MissionView {
  constructor(canvas) {
    this.canvas = canvas;
    this.renderer = new THREE.WebGLRenderer({ canvas, antialias: (window.devicePixelRatio || 1) < 2,
      powerPreference: 'high-performance' });
    this.renderer.setPixelRatio(Math.min(window.devicePixelRatio || 1, 2));
    this.renderer.toneMapping = THREE.ACESFilmicToneMapping;
    this.renderer.toneMappingExposure = 1.05;
    this.renderer.shadowMap.enabled = true;
    this.renderer.shadowMap.type = THREE.PCFShadowMap;
    // The shadow map is drawn only when its place changes (placeShadows): what moves has a
    // contact shadow of its own instead.
    this.renderer.shadowMap.autoUpdate = false;
    this.renderer.autoClear = false;
    // Reading back every shader's log after linking stalls on each new program; the shaders are
    // three.js's own and known to build.
    this.renderer.debug.checkShaderErrors = false;
    this.scene = new THREE.Scene();
    this.camera = new THREE.PerspectiveCamera(FOV, 1, 0.05, 600);
    this.camera.rotation.order = 'YXZ';
    this.scene.add(this.camera);

    this.hemisphere = new THREE.HemisphereLight(0xffffff, 0x445544, 1.3);
    this.sun = new THREE.DirectionalLight(0xffffff, 2.2);
    this.sun.castShadow = true;
    this.sun.shadow.mapSize.set(SHADOW_MAP, SHADOW_MAP);
    const shadowCamera = this.sun.shadow.camera;
    shadowCamera.left = -SHADOW_REACH;
    shadowCamera.right = SHADOW_REACH;
    shadowCamera.top = SHADOW_REACH;
    shadowCamera.bottom = -SHADOW_REACH;
    shadowCamera.near = 1;
    shadowCamera.far = 220;
    this.sun.shadow.bias = -0.0004;
    this.sun.shadow.normalBias = 0.03;
    this.sunOffset = new THREE.Vector3(0, 80, 0);
    this.scene.add(this.hemisphere, this.sun, this.sun.target);

    this.sky = new Sky();
    this.scene.add(this.sky.mesh);
    this.world = new StaticWorld();
    this.scene.add(this.world.group);
    this.soldiers = new Soldiers(this.scene);
    this.drops = new Drops(this.scene);
    this.effects = new Effects(this.scene);
    this.viewModel = new ViewModel();

    // The camera's pose at the frame before and at the newest: x, y, z, yaw, pitch (radians,
    // three.js's sense).
    this.from = new Float64Array(5);
    this.to = new Float64Array(5);
    this.hasPose = false;
    // When the newest frame was read, and how long frames take to be read (smoothed).
    this.frameAt = 0;
    this.frameGap = FRAME_MS;
    this.animatedAt = performance.now();
    this.eyeSpeed = 0;
    this.turnX = 0;
    this.turnY = 0;
    this.fov = FOV;
    this.hud = null;
    this.shadowStale = true;
    this.lastWeapon = null;
    this.lastAmmo = -1;
    this.worldScene = null;
    this.worldMessage = null;
    this.horizon = null;
    this.section = 0;
    this.active = null;
    this.setTheme(themeFor(1, null));
    this.resize();
  }

  /// Draws a made-up mission once, unseen, while the menus are up: every shader the missions use
  /// is built then, not at a mission's first sight of an enemy, a drop or a blast. The shaders
  /// are compiled alongside the page (the menus stay live meanwhile) before the one picture that
  /// uses them all; resolves when it is drawn. The view takes no world until then.
  async rehearse() {
    const box = (center, size, kind) => ({ name: kind, center, size, kind });
    this.setWorld({ scene: null, section: 1, sky: null, ground: [], boxes: [
      box([0, 2.5, 10], [6, 5, 6], 'building'), box([8, 1.5, 10], [2, 3, 8], 'wall'),
      box([-8, 0.75, 10], [4, 1.5, 4], 'cover'), box([-14, 0.75, 10], [4, 1.5, 4], 'cover'),
      box([-20, 0.75, 10], [4, 1.5, 4], 'cover'),
    ] });
    const samples = [...this.soldiers.samples(), ...this.drops.samples(), ...this.effects.samples()];
    samples.forEach((sample, i) => {
      sample.position.set(i * 1.2 - 6, 0.5, -6);
      this.scene.add(sample);
    });
    this.viewModel.setWeapon('');
    this.viewModel.animate(0, 0, this.viewState);
    this.placeCamera(0);
    try {
      await this.renderer.compileAsync(this.scene, this.camera);
      await this.renderer.compileAsync(this.viewModel.scene, this.viewModel.camera);
    } catch {
      // Compiled when first drawn instead.
    }
    this.active = true;
    this.renderer.shadowMap.needsUpdate = true;
    // The muzzle flash too: a program's first use waits on the GPU, which would be a shot's.
    this.viewModel.flash.visible = true;
    this.render();
    this.viewModel.flash.visible = false;
    // Neither on nor off yet: the page's first frame says which, and the canvas follows.
    this.active = null;
    for (const sample of samples) this.scene.remove(sample);
    this.world.clear();
    this.worldMessage = null;
  }

  resize() {
    const width = window.innerWidth;
    const height = window.innerHeight;
    // Kept for project(), which runs every frame: reading the window's size then can lay out
    // the page on a phone.
    this.width = width;
    this.height = height;
    this.renderer.setSize(width, height, false);
    this.camera.aspect = width / Math.max(1, height);
    this.camera.updateProjectionMatrix();
    this.viewModel.resize(this.camera.aspect);
  }

  setTheme(theme) {
    this.theme = theme;
    const elevation = THREE.MathUtils.degToRad(theme.sun.elevation);
    const azimuth = THREE.MathUtils.degToRad(theme.sun.azimuth);
    sunDirection.set(Math.cos(elevation) * Math.sin(azimuth), Math.sin(elevation), Math.cos(elevation) * Math.cos(azimuth));
    this.sunOffset.copy(sunDirection).multiplyScalar(90);
    this.sun.color.set(theme.sun.colour);
    this.sun.intensity = theme.sun.intensity;
    this.hemisphere.color.set(theme.hemisphere.sky);
    this.hemisphere.groundColor.set(theme.hemisphere.ground);
    this.hemisphere.intensity = theme.hemisphere.intensity;
    this.sky.set(theme, sunDirection);
    // The fog takes the horizon's colour, so the far ground melts into the sky.
    this.scene.fog = new THREE.Fog(theme.sky.horizon, theme.fog.near, theme.fog.far);
    this.scene.background = new THREE.Color(theme.sky.horizon);
    this.viewModel.setTheme(theme);
    this.soldiers.blobs.setSun(sunDirection);
  }

  /// The static world of a scene (the protocol's world message).
  setWorld(world) {
    this.worldMessage = world;
    this.worldScene = world.scene;
    this.build();
  }

  build() {
    const world = this.worldMessage;
    if (!world) return;
    this.shadowStale = true;
    const section = Number.isInteger(world.section) ? world.section : (this.hud ? this.hud.section : 1);
    this.section = section;
    const skyName = world.sky ? (world.sky.name || world.sky.texture || '') : '';
    this.setTheme(themeFor(section, skyName));
    this.world.build(world, this.theme);
    if (this.horizon) {
      this.scene.remove(this.horizon);
      this.horizon.geometry.dispose();
    }
    this.horizon = horizon(this.theme, this.horizon ? this.horizon.material : null);
    this.scene.add(this.horizon);
  }

  setActive(on) {
    if (on === this.active) return;
    this.active = on;
    this.shadowStale = true;
    this.canvas.classList.toggle('off', !on);
    if (!on) {
      this.soldiers.clear();
      this.drops.clear();
      this.hasPose = false;
      this.lastWeapon = null;
    }
  }

  /// A model frame read at `now`: the new targets of everything that moves, and the events since
  /// the last one. `events`: the shots and blasts of every frame read since the last update (else
  /// this frame's own).
  update(world, hud, now = performance.now(), events = null) {
    const since = now - this.frameAt;
    const gap = Math.min(LONGEST_GAP_MS, Math.max(8, since));
    this.frameGap += (gap - this.frameGap) * 0.2;
    this.frameAt = now;
    this.hud = hud;
    if (this.worldMessage && !Number.isInteger(this.worldMessage.section) && hud && hud.section !== this.section) this.build();

    const eye = world.camera || world.player;
    const to = this.to;
    const from = this.from;
    const x = eye.position[0];
    const y = eye.position[1];
    const z = -eye.position[2];
    const yaw = -THREE.MathUtils.degToRad(eye.yaw);
    const pitch = -THREE.MathUtils.degToRad(eye.pitch);
    // Further than a run could take it since the frame before: a respawn, not a step.
    const jumped = !this.hasPose || Math.hypot(x - to[0], z - to[2]) > 4 + RUN_SPEED * gap / 1000;
    const seconds = gap / 1000;
    this.eyeSpeed = jumped ? 0 : Math.hypot(x - to[0], z - to[2]) / seconds;
    this.turnX = jumped ? 0 : lerpAngle(0, yaw - to[3], 1) / seconds;
    this.turnY = jumped ? 0 : (pitch - to[4]) / seconds;
    if (jumped) {
      this.shadowStale = true;
      from[0] = x;
      from[1] = y;
      from[2] = z;
      from[3] = yaw;
      from[4] = pitch;
    } else {
      for (let i = 0; i < 5; i++) from[i] = to[i];
    }
    to[0] = x;
    to[1] = y;
    to[2] = z;
    to[3] = yaw;
    to[4] = pitch;
    this.hasPose = true;

    this.soldiers.update(world.soldiers, now, gap);
    this.drops.update(world.drops);

    // The gun in hand, and whether it fired: a shot of the player's, or a round gone from the clip.
    const weapon = hud && hud.weapon ? hud.weapon : null;
    let fired = false;
    const shots = events ? events.shots : world.shots || [];
    // The camera's matrices as of this frame, for the muzzle's place in the world.
    this.placeCamera(0);
    this.camera.updateMatrixWorld();
    for (let i = 0; i < shots.length; i++) {
      const shot = shots[i];
      if (shot.by_player) {
        fired = true;
        this.effects.shot(this.viewModel.muzzleIn(this.camera, muzzle), shot);
      } else {
        this.effects.shot(toThree(shot.from, muzzle), shot);
      }
    }
    const blasts = events ? events.blasts : world.blasts || [];
    for (let i = 0; i < blasts.length; i++) this.effects.blast(blasts[i]);
    if (weapon) {
      this.viewModel.setWeapon(weapon.name);
      if (!fired && weapon.name === this.lastWeapon && weapon.ammo < this.lastAmmo && !weapon.reloading) fired = true;
      this.lastWeapon = weapon.name;
      this.lastAmmo = weapon.ammo;
    }
    if (fired) this.viewModel.fire();
  }

  placeCamera(alpha) {
    const from = this.from;
    const to = this.to;
    this.camera.position.set(from[0] + (to[0] - from[0]) * alpha, from[1] + (to[1] - from[1]) * alpha,
      from[2] + (to[2] - from[2]) * alpha);
    this.camera.rotation.set(from[4] + (to[4] - from[4]) * alpha, lerpAngle(from[3], to[3], alpha), 0);
  }

  /// One picture at time `now`: everything placed between the last two frames, and animated.
  animate(now = performance.now()) {
    const dt = Math.min(0.1, Math.max(0, (now - this.animatedAt) / 1000));
    this.animatedAt = now;
    if (!this.hasPose) return;
    const alpha = Math.min(1, Math.max(0, (now - this.frameAt) / this.frameGap));
    this.placeCamera(alpha);
    const hud = this.hud;
    const zoomed = Boolean(hud && hud.zoomed);
    const fov = zoomed ? ZOOMED_FOV : FOV;
    if (Math.abs(this.fov - fov) > 0.01) {
      this.fov += (fov - this.fov) * Math.min(1, dt * 16);
      if (Math.abs(this.fov - fov) < 0.05) this.fov = fov;
      this.camera.fov = this.fov;
      this.camera.updateProjectionMatrix();
    }
    const eye = this.camera.position;
    this.sky.follow(eye);
    if (this.horizon) this.horizon.position.set(eye.x, 0, eye.z);
    this.placeShadows(eye);
    // Where the camera looks (its -z, turned by pitch then yaw), for what stands in its way.
    const pitch = this.camera.rotation.x;
    const yaw = this.camera.rotation.y;
    forward.set(-Math.sin(yaw) * Math.cos(pitch), Math.sin(pitch), -Math.cos(yaw) * Math.cos(pitch));
    this.soldiers.animate(now, alpha, dt, eye, forward);
    this.drops.animate(now);
    this.effects.animate(dt);
    const state = this.viewState;
    state.reloading = Boolean(hud && hud.weapon && hud.weapon.reloading);
    state.zoomed = zoomed;
    state.dead = Boolean(hud && (hud.dead || hud.outcome !== 'running'));
    state.speed = this.eyeSpeed;
    state.turnX = this.turnX;
    state.turnY = this.turnY;
    this.viewModel.animate(now, dt, state);
  }

  get viewState() {
    if (!this._viewState) this._viewState = { reloading: false, zoomed: false, dead: false, speed: 0, turnX: 0, turnY: 0 };
    return this._viewState;
  }

  /// The sun's shadow box round the eye, in whole metres, drawn again only when it moves.
  placeShadows(eye) {
    const centre = this.sun.target.position;
    if (!this.shadowStale && Math.hypot(eye.x - centre.x, eye.z - centre.z) <= SHADOW_RECENTRE) return;
    this.shadowStale = false;
    centre.set(Math.round(eye.x), 0, Math.round(eye.z));
    this.sun.position.copy(centre).add(this.sunOffset);
    this.renderer.shadowMap.needsUpdate = true;
  }

  render() {
    if (!this.active) return;
    this.renderer.clear();
    this.renderer.render(this.scene, this.camera);
    this.viewModel.render(this.renderer);
  }

  /// Where a world point is on the screen, in CSS pixels, and whether it is in front (into `out`).
  project(position, out = { x: 0, y: 0, inFront: false }) {
    const v = toThree(position, projected);
    v.project(this.camera);
    out.x = (v.x + 1) / 2 * this.width;
    out.y = (1 - v.y) / 2 * this.height;
    out.inFront = v.z < 1 && v.z > -1;
    return out;
  }
}
