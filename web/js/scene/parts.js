// Building meshes out of simple parts: boxes, cylinders and spheres placed, turned and coloured,
// merged into one geometry with the colour in its vertices, so a whole figure or gun is one draw
// call with one shared material.

import * as THREE from 'three';

const placement = new THREE.Object3D();

export class Parts {
  constructor() {
    this.list = [];
  }

  /// A part: `geometry` placed at `at` ([x, y, z]), turned by `turn` ([x, y, z] radians), scaled
  /// by `scale`, coloured `colour`.
  add(geometry, colour, at = [0, 0, 0], turn = [0, 0, 0], scale = [1, 1, 1]) {
    placement.position.set(at[0], at[1], at[2]);
    placement.rotation.set(turn[0], turn[1], turn[2]);
    placement.scale.set(scale[0], scale[1], scale[2]);
    placement.updateMatrix();
    this.list.push({ geometry, colour: new THREE.Color(colour), matrix: placement.matrix.clone() });
    return this;
  }

  box(size, colour, at, turn) {
    return this.add(new THREE.BoxGeometry(size[0], size[1], size[2]), colour, at, turn);
  }

  /// A cylinder along z (a barrel, a scope, a tube): radius, length.
  tube(radius, length, colour, at, turn = [0, 0, 0], segments = 12) {
    const g = new THREE.CylinderGeometry(radius, radius, length, segments);
    g.rotateX(Math.PI / 2);
    return this.add(g, colour, at, turn);
  }

  /// A cylinder standing up: radii at the top and the bottom, height.
  post(top, bottom, height, colour, at, turn, segments = 10) {
    return this.add(new THREE.CylinderGeometry(top, bottom, height, segments), colour, at, turn);
  }

  ball(radius, colour, at, scale = [1, 1, 1], segments = 12) {
    return this.add(new THREE.SphereGeometry(radius, segments, Math.max(6, segments >> 1)), colour, at, [0, 0, 0], scale);
  }

  /// The merged geometry: positions, normals and colours, not indexed.
  merge() {
    let count = 0;
    const flat = this.list.map((part) => {
      const g = part.geometry.index ? part.geometry.toNonIndexed() : part.geometry;
      g.applyMatrix4(part.matrix);
      count += g.attributes.position.count;
      return { g, colour: part.colour, source: part.geometry };
    });
    const positions = new Float32Array(count * 3);
    const normals = new Float32Array(count * 3);
    const colours = new Float32Array(count * 3);
    let offset = 0;
    for (const { g, colour, source } of flat) {
      const n = g.attributes.position.count;
      positions.set(g.attributes.position.array, offset * 3);
      normals.set(g.attributes.normal.array, offset * 3);
      for (let i = 0; i < n; i++) {
        colours[(offset + i) * 3] = colour.r;
        colours[(offset + i) * 3 + 1] = colour.g;
        colours[(offset + i) * 3 + 2] = colour.b;
      }
      offset += n;
      if (g !== source) g.dispose();
      source.dispose();
    }
    const merged = new THREE.BufferGeometry();
    merged.setAttribute('position', new THREE.BufferAttribute(positions, 3));
    merged.setAttribute('normal', new THREE.BufferAttribute(normals, 3));
    merged.setAttribute('color', new THREE.BufferAttribute(colours, 3));
    merged.computeBoundingSphere();
    merged.computeBoundingBox();
    this.list.length = 0;
    return merged;
  }
}
