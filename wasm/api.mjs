// The package's API, appended by scripts/build-wasm.sh to the module that emcc writes, so that
// index.mjs is one ES module beside its .wasm. createDataMatrixModule is emcc's factory.

const VERSION = '@DMX_VERSION@';
const WASM_FILE = 'datamatrix_pmp.wasm';

let loading = null;

// Node.js reads the .wasm from beside this file; a browser fetches it from there.
function loadModule() {
  if (loading === null) {
    loading = (async () => {
      const settings = {};
      if (typeof process === 'object' && process.versions && process.versions.node) {
        const { readFile } = await import('node:fs/promises');
        settings.wasmBinary = await readFile(new URL(WASM_FILE, import.meta.url));
      } else {
        settings.locateFile = (file) => new URL(file, import.meta.url).href;
      }
      return createDataMatrixModule(settings);
    })();
  }
  return loading;
}

/** The plug-in made no symbol: code is its result code, codeName the code's name. */
export class EncodeError extends Error {
  constructor(code, codeName, meaning) {
    super(`${meaning} [result ${code}, ${codeName}]`);
    this.name = 'EncodeError';
    this.code = code;
    this.codeName = codeName;
  }
}

// The options given as text, in the order the shim reads them (TextOption in shim.cpp).
const TEXT_OPTIONS = [
  'profile', 'gs1Syntax', 'shape', 'size', 'encodation', 'structuredAppend', 'encodationSchemes', 'symbolSizeMin',
  'symbolSizeMax', 'interleave144',
];
// The text options that may also be given as arrays, and what joins their items.
const SEPARATORS = { size: 'x', symbolSizeMin: 'x', symbolSizeMax: 'x', structuredAppend: '/', encodationSchemes: ',' };
const OPTION_NAMES = new Set([
  ...TEXT_OPTIONS, 'gs1', 'eci', 'readerProgramming', 'modulePx', 'moduleWidth', 'resolution', 'width', 'height',
]);

function messageBytes(data) {
  if (typeof data === 'string') {
    return new TextEncoder().encode(data);
  }
  if (data instanceof ArrayBuffer) {
    return new Uint8Array(data);
  }
  if (ArrayBuffer.isView(data)) {
    return new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
  }
  throw new TypeError('the message must be a string, an ArrayBuffer or a typed array');
}

// A text option, or a size [rows, cols] / a sequence [P, T, ID] as an array of integers / a list
// of schemes as an array of strings.
function optionText(name, value) {
  if (value === undefined || value === null) {
    return null;
  }
  if (Array.isArray(value) && name in SEPARATORS) {
    const names = name === 'encodationSchemes';
    if (!value.every(names ? (item) => typeof item === 'string' : Number.isInteger)) {
      throw new TypeError(`${name} must be a string or an array of ${names ? 'strings' : 'integers'}`);
    }
    return value.join(SEPARATORS[name]);
  }
  if (typeof value !== 'string') {
    throw new TypeError(`${name} must be a string`);
  }
  return value;
}

function optionInteger(name, value) {
  if (value === undefined || value === null) {
    return null;
  }
  if (!Number.isInteger(value) || value < -(2 ** 31) || value >= 2 ** 31) {
    throw new TypeError(`${name} must be a 32-bit integer`);
  }
  return value;
}

function optionNumber(name, value, fallback) {
  if (value === undefined || value === null) {
    return fallback;
  }
  if (typeof value !== 'number') {
    throw new TypeError(`${name} must be a number`);
  }
  return value;
}

// Copies bytes into the module's memory for one call; free them with module._free.
function copyIn(module, bytes) {
  const at = module._malloc(Math.max(bytes.length, 1));
  if (at === 0) {
    throw new RangeError(`no memory for ${bytes.length} bytes in the WebAssembly module`);
  }
  module.HEAPU8.set(bytes, at);
  return at;
}

function fileFrom(module, record) {
  const words = new Uint32Array(module.HEAPU8.buffer, record, 2);
  return module.HEAPU8.slice(words[0], words[0] + words[1]);
}

/** A symbol in its image: rows x cols modules in width x height pixels. */
class DataMatrixSymbol {
  #module;

  constructor(module, fields, pixels, resolution) {
    this.rows = fields.rows;
    this.cols = fields.cols;
    this.width = fields.width;
    this.height = fields.height;
    this.modulePx = fields.modulePx;
    /** One bit a pixel, rows from the top, (width + 7) >> 3 bytes a row, MSB leftmost, 1 light. */
    this.pixels = pixels;
    this.resolution = resolution;
    this.#module = module;
  }

  /** width x height x 4 bytes of RGBA, black on opaque white. */
  toRGBA() {
    const rgba = new Uint8ClampedArray(this.width * this.height * 4);
    const stride = (this.width + 7) >> 3;
    for (let y = 0; y < this.height; y++) {
      for (let x = 0; x < this.width; x++) {
        const light = (this.pixels[y * stride + (x >> 3)] >> (7 - (x & 7))) & 1;
        const at = (y * this.width + x) * 4;
        rgba[at] = rgba[at + 1] = rgba[at + 2] = light ? 255 : 0;
        rgba[at + 3] = 255;
      }
    }
    return rgba;
  }

  /** A 1-bit PNG file of the image, with its resolution in pixels per inch. */
  toPNG() {
    return this.#file('_dmw_png');
  }

  /** An SVG document of the symbol, its physical size at the resolution. */
  toSVG() {
    return new TextDecoder().decode(this.#file('_dmw_svg'));
  }

  #file(writer) {
    const at = copyIn(this.#module, this.pixels);
    try {
      const record = this.#module[writer](this.width, this.height, at, this.pixels.length, this.resolution);
      return fileFrom(this.#module, record);
    } finally {
      this.#module._free(at);
    }
  }
}

/**
 * Encodes a string (as UTF-8) or bytes into a Data Matrix symbol. Options, each optional:
 * gs1, profile ('gs1-healthcare', 'gs1-retail-pos', 'gs1-dl-pos', 'gs1-logistics', 'eu-fmd',
 * 'udi-gs1', 'udi-hibc', 'ifa-ppn'), gs1Syntax ('legacy', 'dictionary'), shape ('square',
 * 'rectangle', 'any', 'dmre'), size ('16x48' or [16, 48]), encodation ('auto', 'minimal', 'ascii',
 * 'c40', 'text', 'x12', 'edifact', 'base256'), eci, structuredAppend ('2/3/1001' or [2, 3, 1001]),
 * readerProgramming, encodationSchemes ('c40,base256' or ['c40', 'base256']), symbolSizeMin and
 * symbolSizeMax (as size), interleave144 ('iso', 'compat'), modulePx (whole pixels a module) or
 * moduleWidth (units a module), resolution (pixels a unit, 300), width and height (units; 0 makes
 * the symbol with a one-module quiet zone). A request the plug-in refuses rejects with an
 * EncodeError; an option of the wrong type or an unknown option with a TypeError.
 */
export async function encode(data, options = {}) {
  for (const name of Object.keys(options)) {
    if (!OPTION_NAMES.has(name)) {
      throw new TypeError(`unknown option ${name}`);
    }
  }
  const message = messageBytes(data);
  const texts = TEXT_OPTIONS.map((name) => optionText(name, options[name]));
  const eci = optionInteger('eci', options.eci);
  const modulePx = optionInteger('modulePx', options.modulePx);
  const moduleWidth = optionNumber('moduleWidth', options.moduleWidth, null);
  const resolution = optionNumber('resolution', options.resolution, 300);
  const width = optionNumber('width', options.width, 0);
  const height = optionNumber('height', options.height, 0);

  const module = await loadModule();
  const encoder = new TextEncoder();
  const held = [];
  const place = (bytes) => {
    const at = copyIn(module, bytes);
    held.push(at);
    return at;
  };
  try {
    const dataAt = place(message);
    // An array of 32-bit pointers to the texts, 0 for an option left out.
    const textsAt = texts.map((text) => (text === null ? 0 : place(encoder.encode(text + '\0'))));
    const tableAt = place(new Uint8Array(new Uint32Array(textsAt).buffer));
    const record = module._dmw_encode(dataAt, message.length, options.gs1 ? 1 : 0, tableAt,
      eci === null ? 0 : 1, eci ?? 0, options.readerProgramming ? 1 : 0,
      modulePx === null ? 0 : 1, modulePx ?? 0, moduleWidth === null ? 0 : 1, moduleWidth ?? 0,
      resolution, width, height);
    const words = new Int32Array(module.HEAPU8.buffer, record, 10);
    const code = words[0];
    if (code !== 0) {
      throw new EncodeError(code, module.UTF8ToString(module._dmw_result_name(code)),
        module.UTF8ToString(module._dmw_result_meaning(code)));
    }
    const fields = { width: words[1], height: words[2], rows: words[3], cols: words[4], modulePx: words[5] };
    const pixelBytes = words[8] >>> 0;
    const pixelsAt = words[9] >>> 0;
    return new DataMatrixSymbol(module, fields, module.HEAPU8.slice(pixelsAt, pixelsAt + pixelBytes), resolution);
  } finally {
    held.forEach((at) => module._free(at));
  }
}

/** The 48 sizes, each {rows, cols, shape ('square', 'rectangle', 'dmre'), dataCodewords}. */
export async function sizes() {
  const module = await loadModule();
  const all = [];
  for (let index = 0; index < module._dmw_size_count(); index++) {
    const words = new Int32Array(module.HEAPU8.buffer, module._dmw_size(index), 4);
    all.push({ rows: words[0], cols: words[1], shape: module.UTF8ToString(words[2]), dataCodewords: words[3] });
  }
  return all;
}

/** The package's release, which is the plug-in's. */
export const version = VERSION;
