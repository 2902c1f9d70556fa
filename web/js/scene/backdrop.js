// The menus' 3-D backdrop: the chosen weapon on a turntable in a dim studio, behind the main menu
// and the weapon screen. It turns on its own as the weapon screen's model does (10 degrees a
// second) and follows a horizontal drag on the free part of the screen. It draws on a canvas of
// its own under the menu's layer, and only while it is shown.
//
//   show(weaponName)  the named weapon's model on the turntable (a name it does not know is drawn
//                     as a rifle; null keeps the one shown)
//   hide()            stops drawing and hides the canvas
//   follow(model)     shows or hides it for a screen model: the weapon screen shows the weapon it
//                     names, the main menu the last one seen there

import * as THREE from 'three';
import { gunModel } from './guns.js';
import { STUDIO } from './themes.js';

const TURN_DEGREES_PER_SECOND = 10;
const DRAG_DEGREES_PER_PIXEL = 0.4;
const MODEL_SPAN = 1.6;
const MOST_ENLARGED = 4.2;
/// The turntable's width with its rim, and the height of table and weapon together (world units).
const TABLE_SPAN = 2.35;
const SET_HEIGHT = 1.7;
/// The camera comes no nearer than this: on a large window the set does not swell.
const NEAREST = 5;

let view = null;
let lastWeapon = null;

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
    const key = area ? [area.left, area.top, area.width, area.height, width, height].map(Math.round).join(',') : `${width},${height}`;
    this.area = area;
    if (key === this.framed) return;
    this.framed = key;
    const free = area && area.width > 40 && area.height > 40 ? area : { left: 0, top: 0, width, height };
    // Pixels one world unit spans at distance 1: the table (with its rim) is TABLE_SPAN wide,
    // table and raised weapon together SET_HEIGHT high.
    const perUnit = height / (2 * Math.tan(THREE.MathUtils.degToRad(this.camera.fov / 2)));
    const distance = Math.max(NEAREST, (TABLE_SPAN * perUnit) / (free.width * 0.96), (SET_HEIGHT * perUnit) / (free.height * 0.9));
    this.camera.position.set(0, 0.9, distance);
    this.camera.lookAt(0, 0.4, 0);
    const dx = free.left + free.width / 2 - width / 2;
    const dy = free.top + free.height / 2 - height / 2;
    this.focus.set(0.5 + dx / width, 0.56 - dy / height);
    if (Math.abs(dx) < 1 && Math.abs(dy) < 1) this.camera.clearViewOffset();
    else this.camera.setViewOffset(width, height, -dx, -dy, width, height);
    this.camera.updateProjectionMatrix();
  }

  setWeapon(name) {
    if (name === this.name) return;
    this.name = name;
    if (this.gun) this.table.remove(this.pivot);
    const gun = gunModel(name || '');
    const length = gun.userData.length;
    // Long guns fill the table; a pistol is shown large, but not as large as a rifle.
    const scale = Math.min(MODEL_SPAN / Math.max(0.15, length), MOST_ENLARGED);
    gun.scale.setScalar(scale);
    // Turned about its middle, side on to the camera, the muzzle to the left, above the table.
    const box = new THREE.Box3().setFromObject(gun);
    const centre = box.getCenter(new THREE.Vector3());
    gun.position.set(-centre.x, -box.min.y, -centre.z);
    this.pivot = new THREE.Group();
    this.pivot.rotation.y = -Math.PI / 2;
    this.pivot.add(gun);
    this.gun = gun;
    this.table.add(this.pivot);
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
    if (this.pivot) this.pivot.position.y = 0.18 + Math.sin(now / 900) * 0.015;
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

/// Shown behind the main menu and the weapon screen, hidden elsewhere.
export function follow(model) {
  const controls = model.controls || [];
  const weaponScreen = controls.some((c) => c.name === 'WeaponsBack');
  const mainMenu = controls.some((c) => c.name === 'WeaponSelection');
  if (model.hud || (!weaponScreen && !mainMenu)) {
    hide();
    return;
  }
  if (weaponScreen) {
    const text = (model.texts || []).find((t) => t.name === 'WeaponName');
    if (text && text.text) lastWeapon = text.text;
  }
  show(lastWeapon);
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
