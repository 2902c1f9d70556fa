// The save set as a zip file: written for "Export save" (the set's files at the top of the
// archive, as `fieldops save decode` reads them once unpacked) and read for "Import save". A zip
// comes from anywhere, so reading trusts nothing: the archive's and every file's size are
// bounded before anything is allocated, only stored and deflated entries are read, each file's
// length and CRC-32 must match its directory entry, and an error names what is wrong. Deflate
// and inflate are fflate's.

import { inflateSync, zipSync } from '../node_modules/fflate/esm/browser.js';

/// The largest archive read at all: a set is a few KiB, its logs at most a few MiB.
export const MAX_ZIP_BYTES = 32 * 1024 * 1024;
const MAX_ENTRIES = 1024;

/// { name: Uint8Array } to the bytes of a zip.
export function writeSaveZip(files) {
  const entries = {};
  for (const [name, bytes] of Object.entries(files)) entries[name] = [bytes, { level: 6, mtime: new Date() }];
  return zipSync(entries);
}

/// The files `names` from a zip's bytes, each at most `maxFileBytes`: { name: Uint8Array }.
/// Throws an Error naming what is wrong; entries with other names are left out.
export function readSaveZip(bytes, names, maxFileBytes) {
  if (!(bytes instanceof Uint8Array)) throw new Error('not a file');
  if (bytes.length > MAX_ZIP_BYTES) throw new Error(`the file is ${bytes.length} bytes, more than a save can be`);
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const u16 = (at) => view.getUint16(at, true);
  const u32 = (at) => view.getUint32(at, true);
  const inside = (at, length) => at >= 0 && length >= 0 && at + length <= bytes.length;

  // The end-of-directory record lies in the last 64 KiB + 22 bytes.
  let end = -1;
  for (let at = bytes.length - 22; at >= Math.max(0, bytes.length - 22 - 65535); at -= 1) {
    if (u32(at) === 0x06054b50) {
      end = at;
      break;
    }
  }
  if (end < 0) throw new Error('not a zip file (no directory at its end)');
  const count = u16(end + 10);
  const directorySize = u32(end + 12);
  const directoryAt = u32(end + 16);
  if (count > MAX_ENTRIES) throw new Error(`the zip lists ${count} files, more than a save has`);
  if (!inside(directoryAt, directorySize)) throw new Error('the zip is cut short (its directory lies outside it)');

  const wanted = new Set(names);
  const found = {};
  let at = directoryAt;
  for (let i = 0; i < count; i += 1) {
    if (!inside(at, 46) || u32(at) !== 0x02014b50) throw new Error('the zip\'s directory is damaged');
    const flags = u16(at + 8);
    const method = u16(at + 10);
    const crc = u32(at + 16);
    const packedSize = u32(at + 20);
    const size = u32(at + 24);
    const nameLength = u16(at + 28);
    const entryLength = 46 + nameLength + u16(at + 30) + u16(at + 32);
    const localAt = u32(at + 42);
    if (!inside(at, entryLength)) throw new Error('the zip\'s directory is damaged');
    const name = new TextDecoder().decode(bytes.subarray(at + 46, at + 46 + nameLength));
    at += entryLength;
    if (!wanted.has(name)) continue;
    if (found[name]) throw new Error(`${name} is in the zip twice`);
    if (flags & 1) throw new Error(`${name} is encrypted`);
    if (method !== 0 && method !== 8) throw new Error(`${name} is packed in a way this game does not read (method ${method})`);
    if (size > maxFileBytes) throw new Error(`${name} is ${size} bytes, larger than a save file can be`);
    if (!inside(localAt, 30) || u32(localAt) !== 0x04034b50) throw new Error(`${name}: its entry in the zip is damaged`);
    const dataAt = localAt + 30 + u16(localAt + 26) + u16(localAt + 28);
    if (!inside(dataAt, packedSize)) throw new Error(`${name} is cut short`);
    const packed = bytes.subarray(dataAt, dataAt + packedSize);
    let data;
    if (method === 0) {
      data = packed.slice();
    } else {
      // Inflated into a buffer of the announced size: a lying header cannot make it grow.
      const out = new Uint8Array(size);
      try {
        data = inflateSync(packed, { out });
      } catch (error) {
        throw new Error(`${name} is damaged (${error.message})`);
      }
    }
    if (data.length !== size) throw new Error(`${name} is damaged (${data.length} bytes where the zip says ${size})`);
    if (crc32(data) !== crc) throw new Error(`${name} is damaged (its checksum does not match)`);
    found[name] = data;
  }
  const missing = names.filter((name) => !found[name]);
  if (missing.length > 0) throw new Error('the zip has no ' + missing.join(', '));
  return found;
}

let table = null;
export function crc32(data) {
  if (table === null) {
    table = new Uint32Array(256);
    for (let n = 0; n < 256; n += 1) {
      let c = n;
      for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c >>> 0;
    }
  }
  let c = 0xffffffff;
  for (let i = 0; i < data.length; i += 1) c = table[(c ^ data[i]) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
