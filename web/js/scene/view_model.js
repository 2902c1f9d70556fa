// The gun in the player's hands, drawn over the world in its own pass (it never pokes into a wall
// and keeps its size when the view zooms): the model of the weapon's class with gloved hands,
// placed low on the right. It sways against the turn of the view, bobs with the stride, kicks
// back and up with every shot with a flash at the muzzle, dips and turns while reloading (the
// magazine drops out and goes back in), goes down and comes up again when the weapon changes,
// and comes to the middle when aiming down the sights. A scoped rifle hides it while zoomed:
// the scope overlay takes the screen.

import * as THREE from 'three';
import { gunModel } from './guns.js';
import { glowTexture } from './textures.js';
import { Parts } from './parts.js';

// Per class: where the grip sits in view (and how far it turns in towards the middle, when not
// the usual), the support hand's place on the gun, the kick of a shot (metres back, radians up)
// and the flash's size.
const HOLD = {
  pistol: { at: [0.12, -0.09, -0.42], yaw: 0.2, support: [-0.012, -0.05, 0.03], kick: [0.045, 0.16], flash: 0.14 },
  smg: { at: [0.16, -0.17, -0.52], support: [0, -0.02, -0.24], kick: [0.018, 0.035], flash: 0.2 },
  rifle: { at: [0.17, -0.18, -0.58], support: [0, -0.01, -0.38], kick: [0.028, 0.05], flash: 0.24 },
  lmg: { at: [0.18, -0.19, -0.58], support: [0, -0.02, -0.36], kick: [0.022, 0.04], flash: 0.26 },
  shotgun: { at: [0.17, -0.18, -0.56], support: [0, -0.01, -0.34], kick: [0.08, 0.2], flash: 0.32 },
  sniper: { at: [0.17, -0.185, -0.58], support: [0, -0.03, -0.3], kick: [0.09, 0.15], flash: 0.28 },
  launcher: { at: [0.17, -0.18, -0.52], support: [0, -0.03, -0.2], kick: [0.06, 0.22], flash: 0.3 },
  knife: { at: [0.14, -0.13, -0.4], support: null, kick: [0.0, 0.0], flash: 0 },
  grenade: { at: [0.14, -0.12, -0.4], support: null, kick: [0.0, 0.0], flash: 0 },
};
const GLOVE = 0x1e1e1c;
const SLEEVE = 0x4e5a3a;
const CUFF = 0x3a4428;
const LOWER_SECONDS = 0.18;
const RAISE_SECONDS = 0.24;
const FLASH_SECONDS = 0.055;
const MAGAZINE_CYCLE = 0.9;

let handsMaterial = null;

function approach(value, target, rate, dt) {
  return value + (target - value) * Math.min(1, dt * rate);
}

function hands(hold) {
  const parts = new Parts();
  // The trigger hand round the grip, its forearm leaving the screen at the bottom right.
  parts.box([0.045, 0.085, 0.075], GLOVE, [0.004, -0.045, 0.02], [-0.3, 0, 0]);
  parts.box([0.06, 0.06, 0.24], SLEEVE, [0.05, -0.11, 0.16], [-0.5, 0.35, 0]);
  parts.box([0.066, 0.066, 0.03], CUFF, [0.022, -0.07, 0.05], [-0.5, 0.35, 0]);
  if (hold.support) {
    const [x, y, z] = hold.support;
    parts.box([0.05, 0.05, 0.08], GLOVE, [x - 0.01, y - 0.015, z]);
    parts.box([0.058, 0.058, 0.3], SLEEVE, [x - 0.07, y - 0.13, z + 0.12], [-0.9, -0.5, 0]);
    parts.box([0.062, 0.062, 0.03], CUFF, [x - 0.02, y - 0.045, z + 0.03], [-0.9, -0.5, 0]);
  }
  return parts.merge();
}

export class ViewModel {
  constructor() {
    this.scene = new THREE.Scene();
    this.camera = new THREE.PerspectiveCamera(45, 1, 0.01, 10);
    this.scene.add(this.camera);
    this.hemisphere = new THREE.HemisphereLight(0xffffff, 0x404040, 1.2);
    this.sun = new THREE.DirectionalLight(0xffffff, 2.2);
    this.sun.position.set(0.6, 1, 0.4);
    // A light from ahead on the left, so the gun's sides and edges read against the world.
    this.key = new THREE.DirectionalLight(0xffffff, 1.6);
    this.key.position.set(-0.8, 0.5, -1);
    this.scene.add(this.hemisphere, this.sun, this.key);
    this.holder = new THREE.Group();
    this.camera.add(this.holder);
    this.flashLight = new THREE.PointLight(0xffb050, 0, 1.2, 2);
    this.holder.add(this.flashLight);
    const flashMaterial = new THREE.SpriteMaterial({ map: glowTexture(6), blending: THREE.AdditiveBlending,
      depthTest: false, depthWrite: false, transparent: true });
    this.flash = new THREE.Sprite(flashMaterial);
    this.flash.visible = false;
    this.holder.add(this.flash);
    this.handsMeshes = new Map();
    this.name = null;
    this.gun = null;
    this.hands = null;
    this.hold = HOLD.rifle;
    this.pending = null;
    this.switching = 0;
    this.lowering = false;
    this.recoil = 0;
    this.flashLeft = 0;
    this.reload = 0;
    this.reloadTime = 0;
    this.ads = 0;
    this.down = 0;
    this.swayX = 0;
    this.swayY = 0;
    this.bob = 0;
    this.shots = 0;
    this.widen = 1;
  }

  setTheme(theme) {
    this.hemisphere.color.set(theme.hemisphere.sky);
    this.hemisphere.groundColor.set(theme.hemisphere.ground);
    this.sun.color.set(theme.sun.colour);
  }

  resize(aspect) {
    // A wide phone screen moves the gun further out to the side, where it is on a 16:9 one.
    this.widen = Math.min(1.4, Math.max(1, aspect / (16 / 9)));
    this.camera.aspect = aspect;
    this.camera.updateProjectionMatrix();
  }

  /// The weapon in hand, by name: a different one goes down and the new one comes up.
  setWeapon(name) {
    if (name === this.pending || (this.pending === null && name === this.name)) return;
    this.pending = name;
    if (this.gun === null) {
      this.swap();
      this.switching = 1;
      this.lowering = false;
    } else {
      this.lowering = true;
    }
  }

  swap() {
    if (this.gun) this.holder.remove(this.gun, this.hands);
    this.name = this.pending;
    this.pending = null;
    this.gun = gunModel(this.name || '');
    const className = this.gun.userData.className;
    this.hold = HOLD[className] || HOLD.rifle;
    if (!this.handsMeshes.has(className)) {
      if (!handsMaterial) handsMaterial = new THREE.MeshStandardMaterial({ vertexColors: true, roughness: 0.9 });
      this.handsMeshes.set(className, new THREE.Mesh(hands(this.hold), handsMaterial));
    }
    this.hands = this.handsMeshes.get(className);
    this.holder.add(this.gun, this.hands);
    const muzzle = this.gun.userData.muzzle;
    this.flash.position.set(muzzle.x, muzzle.y, muzzle.z - this.hold.flash * 0.25);
    this.flashLight.position.copy(muzzle);
  }

  /// A shot of the player's: the kick and the flash.
  fire() {
    this.shots += 1;
    if (this.hold.flash <= 0) return;
    this.recoil = Math.min(1.6, this.recoil + 1);
    this.flashLeft = FLASH_SECONDS;
    const size = this.hold.flash * (0.8 + Math.random() * 0.4);
    this.flash.scale.set(size, size, 1);
    this.flash.material.rotation = Math.random() * Math.PI * 2;
  }

  /// One picture's motion. `state`: reloading, zoomed, dead (booleans), speed (metres a second
  /// the eye moves), turnX and turnY (radians a second the view turns).
  animate(now, dt, state) {
    if (this.switching > 0 || this.lowering) {
      if (this.lowering) {
        this.switching = Math.min(1, this.switching + dt / LOWER_SECONDS);
        if (this.switching >= 1) {
          this.swap();
          this.lowering = false;
        }
      } else {
        this.switching = Math.max(0, this.switching - dt / RAISE_SECONDS);
      }
    }
    if (!this.gun) return;
    const className = this.gun.userData.className;
    const scoped = className === 'sniper';
    this.holder.visible = !(state.zoomed && scoped);
    this.ads = approach(this.ads, state.zoomed && !scoped ? 1 : 0, 14, dt);
    this.down = approach(this.down, state.dead ? 1 : 0, 6, dt);
    this.reload = approach(this.reload, state.reloading ? 1 : 0, 9, dt);
    this.reloadTime = state.reloading ? this.reloadTime + dt : 0;
    this.recoil *= Math.exp(-dt * 12);
    this.flashLeft -= dt;
    this.flash.visible = this.flashLeft > 0;
    this.flashLight.intensity = this.flashLeft > 0 ? 3 : 0;

    // Sway lags behind the turn; the bob follows the stride; breathing when still.
    const swayTargetX = Math.max(-0.05, Math.min(0.05, -state.turnX * 0.012));
    const swayTargetY = Math.max(-0.04, Math.min(0.04, state.turnY * 0.01));
    this.swayX = approach(this.swayX, swayTargetX, 7, dt);
    this.swayY = approach(this.swayY, swayTargetY, 7, dt);
    const stride = Math.min(1, state.speed / 4);
    this.bob += dt * (2 + state.speed * 2.2);
    const breathe = Math.sin(now / 1000 * 1.7) * 0.0025;
    const calm = 1 - this.ads * 0.85;

    const hold = this.hold.at;
    const kick = this.hold.kick;
    const h = this.holder;
    const x = hold[0] * this.widen * (1 - this.ads) + (this.swayX + Math.sin(this.bob) * 0.012 * stride) * calm;
    const y = (hold[1] * (1 - this.ads) - 0.1 * this.ads) + (breathe - Math.abs(Math.cos(this.bob)) * 0.012 * stride + this.swayY) * calm -
      this.reload * 0.035 - this.switching * 0.35 - this.down * 0.5;
    const z = hold[2] + this.recoil * kick[0] * (1 - this.ads * 0.6) + this.reload * 0.04;
    h.position.set(x, y, z);
    h.rotation.set(this.recoil * kick[1] * (1 - this.ads * 0.5) - this.reload * 0.25 + this.swayY * 1.5,
      (this.hold.yaw || 0.09) * (1 - this.ads) + this.swayX * 2, this.reload * 0.5 + this.swayX * 1.2);

    const magazine = this.gun.userData.magazine;
    if (magazine) {
      // Out, and back in: one cycle per reload (a shell at a time loops it).
      const t = (this.reloadTime % MAGAZINE_CYCLE) / MAGAZINE_CYCLE;
      magazine.position.y = state.reloading ? -Math.sin(t * Math.PI) * 0.22 : 0;
    }
  }

  /// Where the muzzle is in the world, seen by the world's `camera`.
  muzzleIn(camera, out) {
    out.set(0.12, -0.1, -0.6);
    if (this.gun) {
      this.camera.updateMatrixWorld(true);
      out.copy(this.gun.userData.muzzle);
      this.holder.localToWorld(out);
      this.camera.worldToLocal(out);
    }
    return camera.localToWorld(out);
  }

  render(renderer) {
    if (!this.gun) return;
    renderer.clearDepth();
    renderer.render(this.scene, this.camera);
  }
}
