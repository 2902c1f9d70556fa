// The menus' 3-D backdrop: the chosen weapon on a turntable in a dim studio, behind the main menu
// and the weapon screen. It turns on its own as the weapon screen's model does (10 degrees a
// second) and follows a horizontal drag on the free part of the screen. It draws on a canvas of
// its own under the menu's layer, and only while it is shown.
//
//   show(weaponName)  the named weapon's model on the turntable (a name it does not know is drawn
//                     as a rifle; null keeps the one shown)
//   hide()            stops drawing and hides the canvas
//   follow(model)     shows or hides it for a screen model: the weapon screen shows the weapon it
//                     names, the main menu the one chosen for the next mission
//   framing()         where the room, the table and the weapon are on the window (CSS px)

import * as THREE from 'three';
import { gunModel } from './guns.js';
import { STUDIO } from './themes.js';

const TURN_DEGREES_PER_SECOND = 10;
const DRAG_DEGREES_PER_PIXEL = 0.4;
/// How large a weapon stands on the table (world units): its longest side across as much as a
/// rifle's, or this high, whichever comes first, so a pistol or a grenade fills the table as a
/// rifle does instead of standing on it as a toy.
const MODEL_SPAN = 1.85;
const MODEL_HEIGHT = 0.9;
/// The turntable's radius with its rim, and the height of the weapon's underside above its top.
const TABLE_RADIUS = 1.15;
const TABLE_DEPTH = 0.12;
const LIFT = 0.2;
/// The camera looks down on the set from a little above, and comes no nearer than this: on a
/// large window the set does not swell.
const ELEVATION = Math.atan2(0.5, 5);
const NEAREST = 5;
const FARTHEST = 40;
/// How much of the free room the set may take, across and down.
const ROOM_ACROSS = 0.94;
const ROOM_DOWN = 0.88;

let view = null;

const BACKGROUND_VERTEX = `
varying vec2 vUv;
void main() { vUv = uv; gl_Position = vec4(position.xy, 0.999, 1.0); }`;
const BACKGROUND_FRAGMENT = `
uniform vec3 centre;
uniform vec3 edge;
uniform vec3 glow;
uniform vec2 focus;
varying vec2 vUv;
void main() {
  vec2 p = vUv - focus;
  float d = length(p * vec2(1.6, 1.0));
  vec3 colour = mix(centre, edge, smoothstep(0.0, 0.75, d));
  colour += glow * exp(-d * d * 18.0) * 0.35;
  // Faint diagonal stripes, as on a hangar wall.
  float stripe = step(0.5, fract((vUv.x + vUv.y) * 28.0));
  colour *= 0.97 + 0.03 * stripe;
  gl_FragColor = vec4(colour, 1.0);
  #include <colorspace_fragment>
}`;

function floorTexture() {
  const c = document.createElement('canvas');
  c.width = c.height = 256;
  const g = c.getContext('2d');
  const gradient = g.createRadialGradient(128, 128, 0, 128, 128, 128);
  gradient.addColorStop(0, 'rgba(255,255,255,1)');
  gradient.addColorStop(0.55, 'rgba(255,255,255,0.5)');
  gradient.addColorStop(1, 'rgba(255,255,255,0)');
  g.fillStyle = gradient;
  g.fillRect(0, 0, 256, 256);
  const texture = new THREE.CanvasTexture(c);
  texture.colorSpace = THREE.SRGBColorSpace;
  return texture;
}

class Backdrop {
  constructor() {
    this.canvas = document.createElement('canvas');
    this.canvas.id = 'backdrop';
    this.canvas.setAttribute('aria-hidden', 'true');
    Object.assign(this.canvas.style, {
      position: 'fixed', inset: '0', width: '100vw', height: '100vh', display: 'block',
      pointerEvents: 'none', zIndex: '0', visibility: 'hidden',
    });
    const screen = document.getElementById('screen');
    document.body.insertBefore(this.canvas, screen);
    this.renderer = new THREE.WebGLRenderer({ canvas: this.canvas, antialias: true, preserveDrawingBuffer: true });
    this.renderer.setPixelRatio(Math.min(window.devicePixelRatio || 1, 2));
    this.renderer.toneMapping = THREE.ACESFilmicToneMapping;
    this.scene = new THREE.Scene();
    this.camera = new THREE.PerspectiveCamera(32, 1, 0.1, 50);
    this.camera.position.set(0, 0.9, 5);
    this.camera.lookAt(0, 0.4, 0);

    const background = new THREE.Mesh(new THREE.PlaneGeometry(2, 2), new THREE.ShaderMaterial({
      uniforms: {
        centre: { value: new THREE.Color(0x2c3626) },
        edge: { value: new THREE.Color(STUDIO.background) },
        glow: { value: new THREE.Color(STUDIO.rim) },
        // Where the light pools, in the window's 0..1 (y up): over the turntable.
        focus: { value: new THREE.Vector2(0.5, 0.56) },
      },
      vertexShader: BACKGROUND_VERTEX,
      fragmentShader: BACKGROUND_FRAGMENT,
      depthWrite: false,
    }));
    background.frustumCulled = false;
    this.focus = background.material.uniforms.focus.value;
    background.renderOrder = -1;
    this.scene.add(background);

    this.scene.add(new THREE.HemisphereLight(STUDIO.fill, 0x202020, 1.6));
    const key = new THREE.SpotLight(STUDIO.key, 140, 14, 0.55, 0.6, 1.5);
    key.position.set(1.5, 4, 2.5);
    key.target.position.set(0, 0.2, 0);
    const rim = new THREE.DirectionalLight(STUDIO.rim, 2.4);
    rim.position.set(-3, 1.5, -2.5);
    this.scene.add(key, key.target, rim);

    // The turntable: a dark disc with a lit rim, its light pooled on the floor.
    this.table = new THREE.Group();
    const plinth = new THREE.Mesh(new THREE.CylinderGeometry(1.05, 1.15, 0.12, 48),
      new THREE.MeshStandardMaterial({ color: 0x23271f, metalness: 0.6, roughness: 0.4 }));
    plinth.position.y = -0.06;
    const ring = new THREE.Mesh(new THREE.TorusGeometry(1.1, 0.012, 8, 64),
      new THREE.MeshBasicMaterial({ color: STUDIO.rim }));
    ring.rotation.x = Math.PI / 2;
    ring.position.y = 0.005;
    const pool = new THREE.Mesh(new THREE.PlaneGeometry(5, 5), new THREE.MeshBasicMaterial({
      map: floorTexture(), color: 0x3a4630, transparent: true, depthWrite: false,
    }));
    pool.rotation.x = -Math.PI / 2;
    pool.position.y = -0.12;
    this.scene.add(pool, plinth, ring, this.table);

    this.name = undefined;
    this.gun = null;
    // The weapon's reach from the axis and its top (world units); none until one is set.
    this.reach = 0;
    this.setTop = LIFT;
    this.free = null;
    this.angle = 0;
    this.shown = false;
    this.last = performance.now();
    this.dragX = null;
    this.area = null;
    this.tick = () => this.frame();
    window.addEventListener('resize', () => this.resize());
    window.addEventListener('pointerdown', (event) => {
      if (this.shown && !event.target.closest('.control, button, input, label')) this.dragX = event.clientX;
    });
    window.addEventListener('pointermove', (event) => {
      if (this.dragX === null) return;
      this.angle -= (event.clientX - this.dragX) * DRAG_DEGREES_PER_PIXEL;
      this.dragX = event.clientX;
    });
    for (const end of ['pointerup', 'pointercancel']) window.addEventListener(end, () => { this.dragX = null; });
    this.resize();
  }

  resize() {
    const width = window.innerWidth;
    const height = window.innerHeight;
    this.renderer.setSize(width, height, false);
    this.camera.aspect = width / Math.max(1, height);
    this.frameArea(this.area);
  }

  /// Puts the turntable in the middle of `area` (the part of the window the screen leaves free,
  /// in CSS px) and steps the camera back until table and weapon fit in it; the whole window
  /// when there is none.
  frameArea(area) {
    const width = window.innerWidth;
    const height = Math.max(1, window.innerHeight);
    const key = [area ? [area.left, area.top, area.width, area.height].map(Math.round).join(',') : '-', width, height, this.name].join('|');
    this.area = area;
    if (key === this.framed) return;
    this.framed = key;
    const free = area && area.width > 40 && area.height > 40 ? area : { left: 0, top: 0, width, height };
    this.free = free;
    const points = this.setPoints();
    const middle = (this.setTop + -TABLE_DEPTH) / 2;
    const target = new THREE.Vector3(0, middle, 0);
    const place = (distance) => {
      this.camera.position.set(0, middle + Math.sin(ELEVATION) * distance, Math.cos(ELEVATION) * distance);
      this.camera.lookAt(target);
      this.camera.clearViewOffset();
      this.camera.updateProjectionMatrix();
      this.camera.updateMatrixWorld();
      return this.projectedBox(points);
    };
    // What the set spans shrinks about as 1 / distance: a few steps find the distance at which
    // it fills the room's width or its height, whichever is tighter.
    let distance = NEAREST;
    for (let i = 0; i < 4; i += 1) {
      const box = place(distance);
      const need = Math.max(box.width / (free.width * ROOM_ACROSS), box.height / (free.height * ROOM_DOWN));
      distance = Math.min(FARTHEST, Math.max(NEAREST, distance * need));
    }
    const box = place(distance);
    // The set's middle on the room's middle.
    const dx = free.left + free.width / 2 - (box.left + box.width / 2);
    const dy = free.top + free.height / 2 - (box.top + box.height / 2);
    this.focus.set(0.5 + (free.left + free.width / 2 - width / 2) / width, 0.56 - (free.top + free.height / 2 - height / 2) / height);
    if (Math.abs(dx) >= 0.5 || Math.abs(dy) >= 0.5) {
      this.camera.setViewOffset(width, height, -dx, -dy, width, height);
      this.camera.updateProjectionMatrix();
    }
  }

  /// Where the set can reach as it turns: the table's rim at its top and foot, and the circle the
  /// weapon's corners sweep at its underside and its top (world units).
  setPoints() {
    const points = [];
    const ring = (radius, y) => {
      for (let i = 0; i < 24; i += 1) {
        const a = (i / 24) * Math.PI * 2;
        points.push(new THREE.Vector3(Math.cos(a) * radius, y, Math.sin(a) * radius));
      }
    };
    ring(TABLE_RADIUS, 0);
    ring(TABLE_RADIUS, -TABLE_DEPTH);
    ring(this.reach, LIFT);
    ring(this.reach, this.setTop);
    return points;
  }

  /// The CSS-pixel box of world points as the camera shows them now.
  projectedBox(points) {
    const width = window.innerWidth;
    const height = Math.max(1, window.innerHeight);
    let left = Infinity;
    let right = -Infinity;
    let top = Infinity;
    let bottom = -Infinity;
    const v = new THREE.Vector3();
    for (const p of points) {
      v.copy(p).project(this.camera);
      const x = ((v.x + 1) / 2) * width;
      const y = ((1 - v.y) / 2) * height;
      left = Math.min(left, x);
      right = Math.max(right, x);
      top = Math.min(top, y);
      bottom = Math.max(bottom, y);
    }
    return { left, top, width: right - left, height: bottom - top };
  }

  /// What the backdrop shows now, in CSS px: the room it was given, the table and the circle the
  /// weapon sweeps as it turns (for the page's tests).
  framing() {
    const table = [];
    const weapon = [];
    for (let i = 0; i < 24; i += 1) {
      const a = (i / 24) * Math.PI * 2;
      for (const y of [0, -TABLE_DEPTH]) table.push(new THREE.Vector3(Math.cos(a) * TABLE_RADIUS, y, Math.sin(a) * TABLE_RADIUS));
      for (const y of [LIFT, this.setTop]) weapon.push(new THREE.Vector3(Math.cos(a) * this.reach, y, Math.sin(a) * this.reach));
    }
    const round = (b) => Object.fromEntries(Object.entries(b).map(([k, v]) => [k, Math.round(v * 10) / 10]));
    return { weapon: this.name, room: round(this.free), table: round(this.projectedBox(table)), model: round(this.projectedBox(weapon)) };
  }

  setWeapon(name) {
    if (name === this.name) return;
    this.name = name;
    if (this.gun) this.table.remove(this.pivot);
    const gun = gunModel(name || '');
    // Sized from the model's own box, whatever its class.
    const size = new THREE.Box3().setFromObject(gun).getSize(new THREE.Vector3());
    const scale = Math.min(MODEL_SPAN / Math.max(0.01, size.x, size.z), MODEL_HEIGHT / Math.max(0.01, size.y));
    gun.scale.setScalar(scale);
    // Turned about its middle, side on to the camera, the muzzle to the left, above the table.
    const box = new THREE.Box3().setFromObject(gun);
    const centre = box.getCenter(new THREE.Vector3());
    gun.position.set(-centre.x, -box.min.y, -centre.z);
    this.reach = Math.hypot(size.x, size.z) * scale / 2;
    this.setTop = LIFT + size.y * scale;
    this.pivot = new THREE.Group();
    this.pivot.rotation.y = -Math.PI / 2;
    this.pivot.add(gun);
    this.gun = gun;
    this.table.add(this.pivot);
    if (this.framed) this.frameArea(this.area);
  }

  show(name) {
    if (name !== null && name !== undefined) this.setWeapon(name);
    else if (!this.gun) this.setWeapon('');
    if (this.shown) return;
    this.shown = true;
    this.canvas.style.visibility = 'visible';
    this.last = performance.now();
    requestAnimationFrame(this.tick);
  }

  hide() {
    if (!this.shown) return;
    this.shown = false;
    this.dragX = null;
    this.canvas.style.visibility = 'hidden';
  }

  frame() {
    if (!this.shown) return;
    requestAnimationFrame(this.tick);
    const now = performance.now();
    const dt = Math.min(0.1, (now - this.last) / 1000);
    this.last = now;
    if (this.dragX === null) this.angle += TURN_DEGREES_PER_SECOND * dt;
    this.table.rotation.y = THREE.MathUtils.degToRad(this.angle);
    if (this.pivot) this.pivot.position.y = LIFT + Math.sin(now / 900) * 0.015;
    this.renderer.render(this.scene, this.camera);
  }
}

function ensure() {
  if (!view) view = new Backdrop();
  return view;
}

export function show(weaponName) {
  ensure().show(weaponName);
}

export function hide() {
  if (view) view.hide();
}

/// What the backdrop shows and where, or null before it is made (see Backdrop.framing).
export function framing() {
  return view && view.shown ? view.framing() : null;
}

/// Shown behind the main menu and the weapon screen, hidden elsewhere.
export function follow(model) {
  const controls = model.controls || [];
  const weaponScreen = controls.some((c) => c.name === 'WeaponsBack');
  const mainMenu = controls.some((c) => c.name === 'WeaponSelection');
  if (model.hud || (!weaponScreen && !mainMenu)) {
    hide();
    return;
  }
  let weapon = model.chosen && model.chosen.weapon;
  if (weaponScreen) {
    const text = (model.texts || []).find((t) => t.name === 'WeaponName');
    if (text && text.text) weapon = text.text;
  }
  show(weapon || null);
  view.frameArea(freeArea(weaponScreen));
}

/// Where the screen leaves room for the weapon: between the arrows on the weapon screen, between
/// the top bar and the buttons at the foot on the main menu.
function freeArea(weaponScreen) {
  const screen = document.querySelector(`#screen .menu-screen[data-screen="${weaponScreen ? 'weapons' : 'main'}"]`);
  if (!screen) return null;
  const box = (selector) => {
    const el = screen.querySelector(selector);
    return el ? el.getBoundingClientRect() : null;
  };
  if (weaponScreen) {
    // Across between the arrows, down the stage's whole height.
    const space = box('.stage-space');
    const stage = box('.stage');
    return space && stage ? { left: space.left, top: stage.top, width: space.width, height: stage.height } : null;
  }
  const bar = box('.menu-bar');
  const foot = box('.main-foot');
  if (!bar || !foot) return null;
  return { left: 0, top: bar.bottom, width: window.innerWidth, height: foot.top - bar.bottom };
}
