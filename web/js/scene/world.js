// The static world of a mission from the world message, in the section's theme: the ground as one
// textured plane (and the walkable mesh itself where it is not flat), buildings and walls as
// textured boxes, and the small cover as crates, sandbags or barrels filling each box. Repeated
// pieces are instanced: one draw call per kind of piece, however many there are; the buildings'
// and walls' faces are merged by their look: one draw call per wall texture and roof colour.

import * as THREE from 'three';
import { paintedTexture, random, worldScaleBoxUVs } from './textures.js';

const GROUND_EXTENT = 900;

/// What a box of the world is, as the message says it; a box without a kind is drawn as a wall.
export function boxKind(box) {
  return box.kind === 'building' || box.kind === 'cover' ? box.kind : 'wall';
}

// Materials are kept for the whole visit, as the painted textures are: a mission in a section
// seen before makes none, and the shaders built for them stay built.
const materials = new Map();

function material(key, make) {
  let m = materials.get(key);
  if (!m) {
    m = make();
    materials.set(key, m);
  }
  return m;
}

function standard(map, extra = {}) {
  return material(map.uuid + JSON.stringify(extra), () => new THREE.MeshStandardMaterial({ map, roughness: 0.9, metalness: 0, ...extra }));
}

function plain(colour, extra = {}) {
  return material(colour.getHexString() + JSON.stringify(extra), () => new THREE.MeshStandardMaterial({ color: colour, roughness: 1, ...extra }));
}

export class StaticWorld {
  constructor() {
    this.group = new THREE.Group();
    this.disposables = [];
  }

  clear() {
    for (const child of [...this.group.children]) this.group.remove(child);
    for (const thing of this.disposables) thing.dispose();
    this.disposables.length = 0;
  }

  /// Builds the world message's ground and boxes in `theme`.
  build(world, theme) {
    this.clear();
    this.buildGround(world.ground || [], theme);
    const rnd = random(theme.ground.seed + (world.boxes || []).length);
    const pieces = { crates: [], barrels: [], bags: [], cores: [] };
    let coverIndex = 0;
    let buildingIndex = 0;
    const faces = new Map();
    for (const box of world.boxes || []) {
      if (!Array.isArray(box.center) || !Array.isArray(box.size)) continue;
      const kind = boxKind(box);
      if (kind === 'cover') {
        this.planCover(box, theme.cover[coverIndex % theme.cover.length], pieces, rnd);
        coverIndex += 1;
      } else {
        this.planBlock(box, kind, theme, buildingIndex, faces);
        buildingIndex += 1;
      }
    }
    this.addPieces(pieces, theme);
    this.addBlocks(faces);
    // Nothing of it moves: its matrices are worked out once, not with every picture.
    for (const child of this.group.children) {
      child.updateMatrix();
      child.matrixAutoUpdate = false;
    }
  }

  buildGround(ground, theme) {
    const texture = paintedTexture('ground', theme.ground, 512);
    const material = standard(texture, { roughness: 1 });
    let minY = Infinity;
    let maxY = -Infinity;
    for (const corner of ground) {
      minY = Math.min(minY, corner[1]);
      maxY = Math.max(maxY, corner[1]);
    }
    if (!Number.isFinite(minY)) minY = maxY = 0;
    const tile = theme.groundTile;
    // The plane reaches the fog, so there is no edge to the world.
    const plane = new THREE.PlaneGeometry(GROUND_EXTENT, GROUND_EXTENT);
    plane.rotateX(-Math.PI / 2);
    const uv = plane.attributes.uv;
    for (let i = 0; i < uv.count; i++) uv.setXY(i, uv.getX(i) * GROUND_EXTENT / tile, uv.getY(i) * GROUND_EXTENT / tile);
    this.disposables.push(plane);
    const mesh = new THREE.Mesh(plane, material);
    mesh.position.y = minY - (maxY - minY > 0.05 ? 0.05 : 0);
    mesh.receiveShadow = true;
    this.group.add(mesh);
    if (maxY - minY <= 0.05 || ground.length === 0) return;
    // Raised walkable ground (ramps, floors) drawn as it is.
    const positions = new Float32Array(ground.length * 3);
    const uvs = new Float32Array(ground.length * 2);
    ground.forEach((corner, i) => {
      positions[i * 3] = corner[0];
      positions[i * 3 + 1] = corner[1];
      positions[i * 3 + 2] = -corner[2];
      uvs[i * 2] = corner[0] / tile;
      uvs[i * 2 + 1] = corner[2] / tile;
    });
    const geometry = new THREE.BufferGeometry();
    geometry.setAttribute('position', new THREE.BufferAttribute(positions, 3));
    geometry.setAttribute('uv', new THREE.BufferAttribute(uvs, 2));
    geometry.computeVertexNormals();
    this.disposables.push(geometry);
    const raised = new THREE.Mesh(geometry, material);
    raised.receiveShadow = true;
    this.group.add(raised);
  }

  /// A building or a wall: the box itself, its sides in the theme's wall, its top a roof; its
  /// faces go to `faces` by material.
  planBlock(box, kind, theme, index, faces) {
    const look = { ...(kind === 'building' ? theme.building : theme.wall) };
    if (theme.buildingColours) look.base = theme.buildingColours[index % theme.buildingColours.length];
    const tile = look.painter === 'container' ? 2.6 : kind === 'building' ? 4 : 3;
    const geometry = worldScaleBoxUVs(new THREE.BoxGeometry(box.size[0], box.size[1], box.size[2]), box.size, tile);
    geometry.translate(box.center[0], box.center[1], -box.center[2]);
    const side = standard(paintedTexture(look.painter, look, 256));
    const roof = plain(new THREE.Color(look.base).multiplyScalar(0.55));
    const looks = [side, side, roof, roof, side, side];
    for (const group of geometry.groups) {
      const material = looks[group.materialIndex];
      if (!faces.has(material)) faces.set(material, []);
      faces.get(material).push({ geometry, start: group.start, count: group.count });
    }
  }

  /// One mesh per look, of every face planned for it.
  addBlocks(faces) {
    for (const [material, list] of faces) {
      let indices = 0;
      const vertices = new Map();
      for (const face of list) {
        indices += face.count;
        if (!vertices.has(face.geometry)) vertices.set(face.geometry, 0);
      }
      // The boxes' corners are copied whole, their triangles only where they have this look.
      let corners = 0;
      for (const geometry of vertices.keys()) {
        vertices.set(geometry, corners);
        corners += geometry.attributes.position.count;
      }
      const position = new Float32Array(corners * 3);
      const normal = new Float32Array(corners * 3);
      const uv = new Float32Array(corners * 2);
      for (const [geometry, at] of vertices) {
        position.set(geometry.attributes.position.array, at * 3);
        normal.set(geometry.attributes.normal.array, at * 3);
        uv.set(geometry.attributes.uv.array, at * 2);
      }
      const index = new Uint32Array(indices);
      let n = 0;
      for (const face of list) {
        const source = face.geometry.index.array;
        const base = vertices.get(face.geometry);
        for (let i = face.start; i < face.start + face.count; i++) index[n++] = source[i] + base;
      }
      const merged = new THREE.BufferGeometry();
      merged.setAttribute('position', new THREE.BufferAttribute(position, 3));
      merged.setAttribute('normal', new THREE.BufferAttribute(normal, 3));
      merged.setAttribute('uv', new THREE.BufferAttribute(uv, 2));
      merged.setIndex(new THREE.BufferAttribute(index, 1));
      merged.computeBoundingSphere();
      for (const geometry of vertices.keys()) geometry.dispose();
      this.disposables.push(merged);
      const mesh = new THREE.Mesh(merged, material);
      mesh.castShadow = true;
      mesh.receiveShadow = true;
      this.group.add(mesh);
    }
  }

  /// Where the pieces of one small cover go, filling its box.
  planCover(box, kind, pieces, rnd) {
    const [cx, cy, cz] = box.center;
    const [sx, sy, sz] = box.size;
    const floor = cy - sy / 2;
    const z = -cz;
    if (kind === 'crates') {
      // A layer of crates and a smaller one on top, turned a little.
      const nx = Math.max(1, Math.round(sx / 2));
      const nz = Math.max(1, Math.round(sz / 2));
      const w = sx / nx;
      const d = sz / nz;
      const h = Math.min(sy, Math.max(0.6, sy * 0.62));
      for (let i = 0; i < nx; i++) {
        for (let k = 0; k < nz; k++) {
          pieces.crates.push({ x: cx - sx / 2 + w * (i + 0.5), y: floor + h / 2, z: z - sz / 2 + d * (k + 0.5),
            sx: w * 0.97, sy: h, sz: d * 0.97, yaw: (rnd() - 0.5) * 0.06 });
        }
      }
      const top = sy - h;
      if (top > 0.2) {
        pieces.crates.push({ x: cx + (rnd() - 0.5) * sx * 0.3, y: floor + h + top / 2, z: z + (rnd() - 0.5) * sz * 0.3,
          sx: Math.min(w, top * 2), sy: top, sz: Math.min(d, top * 2), yaw: (rnd() - 0.5) * 0.8 });
      }
    } else if (kind === 'barrels') {
      // Drums standing close, filling the box.
      const n = Math.max(1, Math.round(Math.min(sx, sz) / 1.3));
      const w = sx / n;
      const d = sz / n;
      for (let i = 0; i < n; i++) {
        for (let k = 0; k < n; k++) {
          pieces.barrels.push({ x: cx - sx / 2 + w * (i + 0.5) + (rnd() - 0.5) * 0.1, y: floor + sy / 2,
            z: z - sz / 2 + d * (k + 0.5) + (rnd() - 0.5) * 0.1, sx: Math.min(w, d) * 0.47, sy, sz: Math.min(w, d) * 0.47,
            yaw: rnd() * Math.PI * 2 });
        }
      }
    } else {
      // A ring of sandbags in courses, each course offset by half a bag, earth inside.
      const bag = { l: 0.62, h: 0.26, d: 0.38 };
      const courses = Math.max(1, Math.round(sy / bag.h));
      const h = sy / courses;
      for (let c = 0; c < courses; c++) {
        const y = floor + h * (c + 0.5);
        const offset = (c % 2) * 0.5;
        const sides = [
          { from: [cx - sx / 2, z - sz / 2 + bag.d / 2], along: [1, 0], length: sx },
          { from: [cx - sx / 2, z + sz / 2 - bag.d / 2], along: [1, 0], length: sx },
          { from: [cx - sx / 2 + bag.d / 2, z - sz / 2 + bag.d], along: [0, 1], length: sz - 2 * bag.d },
          { from: [cx + sx / 2 - bag.d / 2, z - sz / 2 + bag.d], along: [0, 1], length: sz - 2 * bag.d },
        ];
        for (const s of sides) {
          const n = Math.max(1, Math.round(s.length / bag.l));
          const l = s.length / n;
          for (let i = 0; i < n; i++) {
            const t = Math.min(s.length - l / 2, l * (i + 0.5 + offset));
            pieces.bags.push({ x: s.from[0] + s.along[0] * t, y, z: s.from[1] + s.along[1] * t,
              sx: l * 0.56, sy: h * 0.62, sz: bag.d * 0.62, yaw: (s.along[0] ? 0 : Math.PI / 2) + (rnd() - 0.5) * 0.2 });
          }
        }
      }
      pieces.cores.push({ x: cx, y: floor + sy * 0.45, z, sx: sx - bag.d * 1.5, sy: sy * 0.9, sz: sz - bag.d * 1.5, yaw: 0 });
    }
  }

  addPieces(pieces, theme) {
    const crate = new THREE.BoxGeometry(1, 1, 1);
    const barrel = new THREE.CylinderGeometry(1, 1, 1, 16, 1);
    const bag = new THREE.SphereGeometry(1, 10, 6);
    const core = new THREE.BoxGeometry(1, 1, 1);
    const sacking = paintedTexture('sacking', theme.sacking, 128);
    const barrelLid = plain(new THREE.Color(theme.barrel.base).multiplyScalar(0.7), { roughness: 0.6, metalness: 0.4 });
    const kinds = [
      [pieces.crates, crate, standard(paintedTexture('crate', theme.crate, 256))],
      [pieces.barrels, barrel, [standard(paintedTexture('barrel', theme.barrel, 256), { roughness: 0.6, metalness: 0.3 }), barrelLid, barrelLid]],
      [pieces.bags, bag, standard(sacking)],
      [pieces.cores, core, plain(new THREE.Color(theme.ground.base).multiplyScalar(0.6))],
    ];
    const placed = new THREE.Object3D();
    for (const [list, geometry, look] of kinds) {
      this.disposables.push(geometry);
      if (list.length === 0) continue;
      const mesh = new THREE.InstancedMesh(geometry, look, list.length);
      list.forEach((p, i) => {
        placed.position.set(p.x, p.y, p.z);
        placed.rotation.set(0, p.yaw, 0);
        placed.scale.set(p.sx, p.sy, p.sz);
        placed.updateMatrix();
        mesh.setMatrixAt(i, placed.matrix);
      });
      mesh.instanceMatrix.needsUpdate = true;
      mesh.computeBoundingSphere();
      mesh.castShadow = true;
      mesh.receiveShadow = true;
      this.group.add(mesh);
    }
  }
}
