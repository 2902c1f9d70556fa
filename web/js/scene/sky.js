// The sky: a dome around the camera with the theme's colours from the zenith to the horizon and
// below, a bright disc and a glow where the sun is, and soft bands of cloud. Drawn first, behind
// everything, without fog or depth.

import * as THREE from 'three';

const VERTEX = `
varying vec3 vDirection;
void main() {
  vDirection = normalize(position);
  vec4 p = projectionMatrix * modelViewMatrix * vec4(position, 1.0);
  gl_Position = p.xyww;
}`;

const FRAGMENT = `
uniform vec3 top;
uniform vec3 horizon;
uniform vec3 bottom;
uniform vec3 sunColour;
uniform vec3 sunDirection;
uniform float cloudiness;
varying vec3 vDirection;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), f.x), f.y);
}
void main() {
  vec3 d = normalize(vDirection);
  float h = d.y;
  vec3 colour = h > 0.0 ? mix(horizon, top, pow(clamp(h, 0.0, 1.0), 0.55)) : mix(horizon, bottom, clamp(-h * 4.0, 0.0, 1.0));
  float toSun = max(dot(d, sunDirection), 0.0);
  colour += sunColour * (pow(toSun, 8.0) * 0.35 + pow(toSun, 64.0) * 0.6 + smoothstep(0.9993, 0.9997, toSun) * 1.5);
  if (h > 0.0) {
    vec2 p = d.xz / (h + 0.15) * 1.6;
    float n = noise(p) * 0.6 + noise(p * 2.7) * 0.3 + noise(p * 6.1) * 0.1;
    float cloud = smoothstep(1.0 - cloudiness, 1.05 - cloudiness * 0.5, n) * smoothstep(0.0, 0.25, h);
    colour = mix(colour, mix(horizon, vec3(1.0), 0.6), cloud * 0.7);
  }
  gl_FragColor = vec4(colour, 1.0);
  #include <colorspace_fragment>
}`;

export class Sky {
  constructor() {
    this.uniforms = {
      top: { value: new THREE.Color() },
      horizon: { value: new THREE.Color() },
      bottom: { value: new THREE.Color() },
      sunColour: { value: new THREE.Color() },
      sunDirection: { value: new THREE.Vector3(0, 1, 0) },
      cloudiness: { value: 0.45 },
    };
    const material = new THREE.ShaderMaterial({
      uniforms: this.uniforms,
      vertexShader: VERTEX,
      fragmentShader: FRAGMENT,
      side: THREE.BackSide,
      depthWrite: false,
      depthTest: false,
      fog: false,
    });
    this.mesh = new THREE.Mesh(new THREE.SphereGeometry(400, 24, 12), material);
    this.mesh.renderOrder = -10;
    this.mesh.frustumCulled = false;
  }

  /// The theme's colours; `sunDirection` points from the ground to the sun.
  set(theme, sunDirection) {
    this.uniforms.top.value.set(theme.sky.top);
    this.uniforms.horizon.value.set(theme.sky.horizon);
    this.uniforms.bottom.value.set(theme.sky.bottom);
    this.uniforms.sunColour.value.set(theme.sky.sun);
    this.uniforms.sunDirection.value.copy(sunDirection).normalize();
    this.uniforms.cloudiness.value = theme.name === 'harbour' || theme.name === 'ruins' ? 0.7 : 0.4;
  }

  /// Keeps the dome centred on the eye.
  follow(position) {
    this.mesh.position.copy(position);
  }
}
