// The npm package of build/wasm/package (scripts/build-wasm.sh), in Node.js: symbols read back by
// libdmtx's dmtxread and compared bit for bit with the native plug-in through pmphost.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, describe, test } from 'node:test';

const root = new URL('../../', import.meta.url).pathname;
const packageDir = process.env.DMX_WASM_PACKAGE ?? join(root, 'build/wasm/package');
const { encode, EncodeError, sizes, version } = await import(join(packageDir, 'index.mjs'));

const scratch = mkdtempSync(join(tmpdir(), 'dmx-wasm-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

function hasProgram(name) {
  try {
    execFileSync('sh', ['-c', `command -v ${name}`], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

function decode(png) {
  const file = join(scratch, 'symbol.png');
  writeFileSync(file, png);
  return execFileSync('dmtxread', ['--stop-after=1', file]);
}

// pmphost of the release build, wherever the host's layout puts it below build/release/host.
function findPmphost(folder) {
  if (process.env.PMPHOST) {
    return process.env.PMPHOST;
  }
  if (!existsSync(folder)) {
    return null;
  }
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (entry.isFile() && entry.name === 'pmphost' && statSync(path).mode & 0o111) {
      return path;
    }
    if (entry.isDirectory() && !entry.name.startsWith('CMakeFiles')) {
      const found = findPmphost(path);
      if (found) {
        return found;
      }
    }
  }
  return null;
}

function isLight(symbol, x, y) {
  return (symbol.pixels[y * ((symbol.width + 7) >> 3) + (x >> 3)] >> (7 - (x & 7))) & 1;
}

const CASES = [
  // [message, options, decoded text, [rows, cols] or null, pmphost's options]
  ['Hello, world', {}, 'Hello, world', [16, 16], []],
  ['PART 4711-0815', { shape: 'rectangle' }, 'PART 4711-0815', [8, 32], ['--shape', 'rectangle']],
  ['16x48', { size: [16, 48] }, '16x48', [16, 48], ['--size', '16x48']],
  ['ABCDEFGHIJKLMNOP', { encodation: 'c40', size: '18x18' }, 'ABCDEFGHIJKLMNOP', [18, 18],
    ['--encodation', 'c40', '--size', '18x18']],
  ['(01)09501101530003(10)AB1', { gs1: true }, '010950110153000310AB1', null, ['--gs1']],
  ['scaled', { modulePx: 3 }, 'scaled', null, ['--module-px', '3']],
  ['Grüße, minimal', { encodation: 'minimal' }, 'Grüße, minimal', null, ['--encodation', 'minimal']],
  ['SIZES AND SCHEMES', { symbolSizeMin: [20, 20], symbolSizeMax: '22x22', encodationSchemes: ['c40', 'text'],
    interleave144: 'compat' }, 'SIZES AND SCHEMES', [20, 20],
  ['--min-size', '20x20', '--max-size', '22x22', '--schemes', 'c40,text', '--interleave-144', 'compat']],
];

describe('encode', { skip: !hasProgram('dmtxread') && 'dmtxread (dmtx-utils) is not installed' }, () => {
  for (const [message, options, text, size] of CASES) {
    test(`${JSON.stringify(message)} with ${JSON.stringify(options)} reads back`, async () => {
      const symbol = await encode(message, options);
      assert.equal(decode(symbol.toPNG()).toString('utf8'), text);
      if (size) {
        assert.deepEqual([symbol.rows, symbol.cols], size);
      }
    });
  }

  test('bytes are encoded as they are', async () => {
    const bytes = new Uint8Array(256).map((_, i) => i);
    const symbol = await encode(bytes, { encodation: 'base256' });
    assert.deepEqual(new Uint8Array(decode(symbol.toPNG())), bytes);
    const fromBuffer = await encode(bytes.buffer, { encodation: 'base256' });
    assert.deepEqual(fromBuffer.pixels, symbol.pixels);
  });
});

const pmphost = findPmphost(join(root, 'build/release/host'));
// scripts/test-bindings.sh sets DMX_WASM_REQUIRE_PMPHOST=1: there a missing pmphost fails the test
// instead of skipping it.
const pmphostRequired = process.env.DMX_WASM_REQUIRE_PMPHOST === '1';

test('the pixels are the native plug-in\'s', {
  skip: !pmphost && !pmphostRequired && 'no pmphost in build/release/host (nor PMPHOST)',
}, async () => {
  assert.ok(pmphost, 'no pmphost in build/release/host (nor PMPHOST): build the release preset first');
  for (const [message, options, , , flags] of CASES) {
    const pbm = execFileSync(pmphost, ['encode', ...flags, '--format', 'pbm', '-o', '-', message]);
    const symbol = await encode(message, options);
    const header = `P4\n${symbol.width} ${symbol.height}\n`;
    assert.equal(pbm.subarray(0, header.length).toString(), header);
    const stride = (symbol.width + 7) >> 3;
    for (let y = 0; y < symbol.height; y++) {
      for (let x = 0; x < symbol.width; x++) {
        const dark = (pbm[header.length + y * stride + (x >> 3)] >> (7 - (x & 7))) & 1;
        assert.equal(dark, isLight(symbol, x, y) ? 0 : 1, `pixel ${x}, ${y} of ${message}`);
      }
    }
  }
});

test('RGBA, PNG and SVG show the same pixels', async () => {
  const symbol = await encode('three images', { shape: 'rectangle', modulePx: 5, resolution: 600 });
  const rgba = symbol.toRGBA();
  assert.equal(rgba.length, symbol.width * symbol.height * 4);
  const dark = new Uint8Array(symbol.width * symbol.height);
  const svg = symbol.toSVG();
  assert.match(svg, new RegExp(`viewBox="0 0 ${symbol.width} ${symbol.height}"`));
  const path = svg.match(/<path fill="#000" d="([^"]*)"/)[1];
  for (const [, x, y, w, h] of Array.from(path.matchAll(/M(\d+) (\d+)h(\d+)v(\d+)h-\d+z/g), (m) => m.map(Number))) {
    for (let row = y; row < y + h; row++) {
      for (let col = x; col < x + w; col++) {
        assert.equal(dark[row * symbol.width + col], 0, 'rectangles overlap');
        dark[row * symbol.width + col] = 1;
      }
    }
  }
  for (let y = 0; y < symbol.height; y++) {
    for (let x = 0; x < symbol.width; x++) {
      const at = y * symbol.width + x;
      const value = isLight(symbol, x, y) ? 255 : 0;
      assert.deepEqual([...rgba.subarray(at * 4, at * 4 + 4)], [value, value, value, 255]);
      assert.equal(dark[at], value === 0 ? 1 : 0);
    }
  }
  const png = symbol.toPNG();
  assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  const ihdr = new DataView(png.buffer, png.byteOffset + 16, 10);
  assert.deepEqual([ihdr.getUint32(0), ihdr.getUint32(4), ihdr.getUint8(8)], [symbol.width, symbol.height, 1]);
});

const REFUSALS = [
  ['x', { shape: 'hexagon' }, 7, 'BAD_ARGUMENT'],
  ['x', { gs1: true, eci: 26 }, 7, 'BAD_ARGUMENT'],
  ['x'.repeat(40), { size: [10, 10] }, 9, 'MESSAGE_TOO_BIG'],
  ['(01)123', { gs1: true }, 3, 'BAD_DATA'],
  ['x', { modulePx: 0 }, 19, 'BAD_MODULE_WIDTH'],
  ['x', { resolution: 0.5 }, 15, 'BAD_RESOLUTION'],
];

test('refusals reject with the plug-in\'s code, and the next encode works', async () => {
  for (const [message, options, code, codeName] of REFUSALS) {
    await assert.rejects(encode(message, options), (error) =>
      error instanceof EncodeError && error.code === code && error.codeName === codeName &&
      error.message.includes(codeName));
    assert.equal((await encode(message)).rows > 0, true);
  }
});

test('options of the wrong type or name are refused before the plug-in', async () => {
  for (const [message, options] of [[42, {}], ['x', { shape: 1 }], ['x', { size: [1.5, 2] }],
    ['x', { eci: '26' }], ['x', { shpae: 'rectangle' }], ['x', { encodationSchemes: ['c40', 40] }]]) {
    await assert.rejects(encode(message, options), TypeError);
  }
});

test('sizes are the sizes the plug-in makes', async () => {
  const all = await sizes();
  assert.deepEqual(['square', 'rectangle', 'dmre'].map((shape) => all.filter((s) => s.shape === shape).length),
    [24, 6, 18]);
  for (const { rows, cols, dataCodewords } of all) {
    const symbol = await encode('0'.repeat(2 * dataCodewords), { size: [rows, cols], modulePx: 1 });
    assert.deepEqual([symbol.rows, symbol.cols], [rows, cols]);
    await assert.rejects(encode('0'.repeat(2 * dataCodewords + 2), { size: [rows, cols] }), EncodeError);
  }
});

test('the package is complete and has the project version', () => {
  const project = readFileSync(join(root, 'CMakeLists.txt'), 'utf8').match(/project\(\w+ VERSION ([0-9.]+)/)[1];
  const manifest = JSON.parse(readFileSync(join(packageDir, 'package.json'), 'utf8'));
  assert.equal(version, project);
  assert.equal(manifest.version, project);
  for (const file of [...manifest.files, manifest.exports['.'].types, manifest.exports['.'].import]) {
    assert.ok(existsSync(join(packageDir, file)), `${file} is in the package`);
  }
});
