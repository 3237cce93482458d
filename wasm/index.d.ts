// Types of the datamatrix-pmp package (index.mjs).

export type Shape = 'square' | 'rectangle' | 'any' | 'dmre';
export type Encodation = 'auto' | 'minimal' | 'ascii' | 'c40' | 'text' | 'x12' | 'edifact' | 'base256';
export type Profile =
  | 'gs1-healthcare' | 'gs1-retail-pos' | 'gs1-dl-pos' | 'gs1-logistics' | 'eu-fmd' | 'udi-gs1' | 'udi-hibc' | 'ifa-ppn';
export type Scheme = 'ascii' | 'c40' | 'text' | 'x12' | 'edifact' | 'base256';

export interface EncodeOptions {
  /** The message is a GS1 element string, "(01)09501101530003(10)AB1". */
  gs1?: boolean;
  /** The application the label is made for: its rules, and its module size unless modulePx or
   * moduleWidth gives one. */
  profile?: Profile;
  /** How gs1 checks the string: the built-in AI table ("legacy", without this option) or the GS1
   * Barcode Syntax Dictionary ("dictionary": check digits, dates, associations, ...). */
  gs1Syntax?: 'legacy' | 'dictionary';
  /** Which sizes the plug-in chooses from; "square" without this option. */
  shape?: Shape;
  /** Exactly this size, rows first: "16x48" or [16, 48]. */
  size?: string | [number, number];
  /** How the message becomes codewords; "auto" without this option. */
  encodation?: Encodation;
  /** Extended Channel Interpretation, 0 to 999999 (26: UTF-8); not with gs1. */
  eci?: number;
  /** Symbol P of T carrying one message with file ID: "2/3/1001" or [2, 3, 1001]. */
  structuredAppend?: string | [number, number, number];
  /** A Reader Programming symbol. */
  readerProgramming?: boolean;
  /** The schemes the minimal encodation may use, "c40,base256" or ["c40", "base256"]; the
   * automatic choice becomes the minimal one under the list. */
  encodationSchemes?: string | Scheme[];
  /** No size of the shape that holds fewer data codewords than this one, as size. */
  symbolSizeMin?: string | [number, number];
  /** No size of the shape that holds more data codewords than this one, as size. */
  symbolSizeMax?: string | [number, number];
  /** The error correction order of 144 x 144: "iso" (without this option) or "compat", that of
   * early encoders. */
  interleave144?: 'iso' | 'compat';
  /** Whole pixels a module. */
  modulePx?: number;
  /** Units a module (default 0.01333333, 4 pixels at 300 pixels a unit). */
  moduleWidth?: number;
  /** Pixels a unit (300); the PNG and SVG take the unit as the inch. */
  resolution?: number;
  /** Image width in units; 0 (default) makes the symbol with a one-module quiet zone. */
  width?: number;
  /** Image height in units; 0 (default) as width. */
  height?: number;
}

/** A symbol in its image: rows x cols modules centred in width x height pixels. */
export interface DataMatrixSymbol {
  readonly rows: number;
  readonly cols: number;
  readonly width: number;
  readonly height: number;
  readonly modulePx: number;
  readonly resolution: number;
  /** One bit a pixel, rows from the top, (width + 7) >> 3 bytes a row, MSB leftmost, 1 light. */
  readonly pixels: Uint8Array;
  /** width x height x 4 bytes of RGBA, black on opaque white (for ImageData). */
  toRGBA(): Uint8ClampedArray;
  /** A 1-bit PNG file with the resolution in pixels per inch. */
  toPNG(): Uint8Array;
  /** An SVG document, its physical size at the resolution. */
  toSVG(): string;
}

/** The plug-in made no symbol. */
export class EncodeError extends Error {
  readonly name: 'EncodeError';
  /** The plug-in's result code, for instance 9. */
  readonly code: number;
  /** Its name, for instance "MESSAGE_TOO_BIG". */
  readonly codeName: string;
}

/**
 * Encodes a string (as UTF-8) or bytes. Rejects with EncodeError when the plug-in refuses the
 * request, with TypeError for an unknown option or one of the wrong type.
 */
export function encode(data: string | ArrayBuffer | ArrayBufferView, options?: EncodeOptions): Promise<DataMatrixSymbol>;

export interface SymbolSize {
  readonly rows: number;
  readonly cols: number;
  readonly shape: 'square' | 'rectangle' | 'dmre';
  readonly dataCodewords: number;
}

/** The 48 sizes: 24 squares, 6 rectangles, 18 DMRE rectangles, each as size takes it. */
export function sizes(): Promise<SymbolSize[]>;

/** The package's release, which is the plug-in's. */
export const version: string;
