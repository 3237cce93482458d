/*
 * corvane_pmp.h - the host interface of the Data Matrix barcode plug-in.
 *
 * A host loads the plug-in library at run time, looks up the one exported function
 * GetCorvanePMPInterface, and calls it with PMP_INTERFACE_VERSION to receive a table of 13 plain
 * C functions. Everything else happens through that table:
 *
 *     PMPFunctionTable t;
 *     if (!GetCorvanePMPInterface(PMP_INTERFACE_VERSION, NULL, &t)) { ... wrong plug-in ... }
 *     t.PMPCreateWorld(hostData);
 *     t.PMPCreateObject(hostObject, PMP_TYPE_ENCODER, &object, &wrapper);
 *     t.PMPEncode(object, params, paramCount, &message, &image);   // any number of times
 *     t.PMPFreeResult(object, &image);                             // once per successful encode
 *     t.PMPDestroyObject(object, wrapper);
 *     t.PMPDestroyWorld();
 *
 * Every table function returns a PMP result code (PMP_OK, 0, on success). No C++ exception ever
 * leaves the plug-in. The header compiles as C99 and as C++.
 *
 * The host reference, docs/host-reference.md (installed with the development files, and as the man
 * page corvane_pmp(3)), gives the calling order of each function, the parameters a host must send
 * in each parameter set with their kinds, units, defaults and the pixel rounding, each symbol
 * option, and when each result code comes.
 */
#ifndef CORVANE_PMP_H
#define CORVANE_PMP_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

/* Calling convention of the entry point and of every table function. */
#if defined(_WIN32)
#define PMP_CALL __cdecl
#else
#define PMP_CALL
#endif

/* Only the plug-in itself defines PMP_BUILDING_PLUGIN; hosts load the entry point dynamically. */
#if defined(PMP_BUILDING_PLUGIN)
#if defined(_WIN32)
#define PMP_EXPORT __declspec(dllexport)
#else
#define PMP_EXPORT __attribute__((visibility("default")))
#endif
#else
#define PMP_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Constants ------------------------------------------------------------------------------ */

/* The release of this package (plug-in, headers, pmphost); the build checks that it is the
 * project's version. It is not what PMPGetWorldVersion reports: the plug-in's identity texts stay
 * the same from release to release, so that hosts recognise it. */
#define PMP_PLUGIN_VERSION_MAJOR 1
#define PMP_PLUGIN_VERSION_MINOR 0
#define PMP_PLUGIN_VERSION_PATCH 0
#define PMP_PLUGIN_VERSION_STRING "1.0.0"

/* The only interface version GetCorvanePMPInterface accepts. */
#define PMP_INTERFACE_VERSION 0x7000
/* Object type code of an encoder: the characters 'encd', 'e' in the most significant byte. */
#define PMP_TYPE_ENCODER 0x656E6364u
/* Name of the exported entry point, for dlsym / GetProcAddress. */
#define PMP_ENTRY_POINT_NAME "GetCorvanePMPInterface"

/* ---- Result codes: every table function returns one of these ---------------------------------- */

/* Success. */
#define PMP_OK 0
/* "The plug-in could not create its world or an encoder object." */
#define PMP_CANNOT_CREATE 1
/* "The GS1 element string is not valid: check the Application Identifiers and their data."
 * Also: the data breaks a rule of the label profile (PMP_PARAM_PROFILE, below). */
#define PMP_BAD_DATA 3
/* "A generation parameter is missing or has the wrong type, or the request is malformed."
 * Also: a symbol option (below) of another kind, with a value it does not take, or in a
 * combination the standard forbids. */
#define PMP_BAD_ARGUMENT 7
/* "The symbol could not be generated." */
#define PMP_GENERATION_FAILED 8
/* "The message is too long for the largest Data Matrix symbol (144 x 144)."
 * With the symbol options (below): too long for the largest size they allow, or, with
 * "symbolSize", for that size. */
#define PMP_MESSAGE_TOO_BIG 9
/* "The image is too small for the symbol and its quiet zone." */
#define PMP_IMAGE_TOO_SMALL 10
/* "The resolution must be at least 1 pixel per unit." */
#define PMP_BAD_RESOLUTION 15
/* "The image width is not valid." */
#define PMP_BAD_WIDTH 17
/* "The image height is not valid." */
#define PMP_BAD_HEIGHT 18
/* "The module width is less than one pixel at this resolution."
 * Also: no whole number of pixels at this resolution lies in the label profile's X range. */
#define PMP_BAD_MODULE_WIDTH 19
/* "An internal error occurred in the plug-in (for instance, out of memory)." */
#define PMP_INTERNAL_ERROR 23

/* ---- Generation parameters ------------------------------------------------------------------ */

/* GenParamRecord.kind: which member of GenParamValue is meant. Kinds are never converted. */
typedef uint32_t GenParamKind;
#define PMP_KIND_SHORT 2u  /* int16 in shortValue */
#define PMP_KIND_LONG 3u   /* int32 in longValue */
#define PMP_KIND_INT 7u    /* int32 in intValue */
#define PMP_KIND_DOUBLE 9u /* double in doubleValue */
#define PMP_KIND_BYTES 11u /* bytesValue points at size bytes (null when size is 0) */

/* The 8-byte value field. A Bytes pointer fills the first four bytes on 32-bit platforms and all
 * eight on 64-bit ones. */
typedef union GenParamValue {
    int16_t shortValue;
    int32_t longValue;
    int32_t intValue;
    double doubleValue;
    const uint8_t* bytesValue;
    uint8_t raw[8];
} GenParamValue;

/* One named, typed generation parameter; 280 bytes on every platform. Names are compared byte for
 * byte (case matters); only the first 256 bytes are ever read, up to the first NUL. */
typedef struct GenParamRecord {
    char name[256];      /* NUL-terminated name, for example "Resolution" */
    GenParamKind kind;   /* PMP_KIND_... */
    uint32_t reserved0;  /* not read */
    GenParamValue value; /* the value, as kind says */
    uint32_t size;       /* Bytes: number of bytes at value.bytesValue; other kinds: not read */
    uint32_t reserved1;  /* not read */
} GenParamRecord;

/* ---- Symbol options ---------------------------------------------------------------------------
 *
 * Twelve generation parameters, read by these exact names in every parameter set (the first record of
 * a name counts, as for every parameter). A request that names none of them gets the symbol it has
 * always got: the smallest square, the automatic choice of encodation. Naming one at the value that
 * means that choice ("square", "auto", readerProgramming 0, interleave144 "iso") changes nothing
 * either.
 *
 * The options are checked after the other parameters (a bad resolution or module width is reported
 * first) and before the message is looked at (a bad option is reported even for a GS1 string that
 * would be refused or a message that would not fit). Every fault below is PMP_BAD_ARGUMENT, except
 * where PMP_MESSAGE_TOO_BIG is named.
 *
 * PMP_PARAM_SYMBOL_SHAPE, Bytes: which sizes the plug-in may choose from.
 *   "square"     the 24 squares, 10 x 10 to 144 x 144 (the choice without this option)
 *   "rectangle"  the 6 rectangles of ISO/IEC 16022, 8 x 18 to 16 x 48
 *   "any"        squares and rectangles: the smallest area that holds the data; a square on a tie
 *   "dmre"       squares, rectangles and the 18 DMRE sizes of ISO/IEC 21471 (8 x 48 to 26 x 64),
 *                the smallest area, a square on a tie
 *   Another value (the names are lower case, with no NUL or space): PMP_BAD_ARGUMENT. Data that no
 *   allowed size holds: PMP_MESSAGE_TOO_BIG (the rectangles hold at most 49 data codewords).
 *   Example: name "symbolShape", kind PMP_KIND_BYTES, bytes "rectangle", size 9.
 *
 * PMP_PARAM_SYMBOL_SIZE, Bytes "RxC": exactly this size, rows first as the size tables write it,
 *   one of the 48 ("26x26", "16x48", "8x144"); takes precedence over symbolShape (whose value is
 *   still checked). Decimal numbers without sign, space or leading zero and a lower-case x, else
 *   PMP_BAD_ARGUMENT, as is a size not in the tables ("26x27", "18x8"). Data the size cannot
 *   hold: PMP_MESSAGE_TOO_BIG.
 *   Example: name "symbolSize", kind PMP_KIND_BYTES, bytes "16x48", size 5.
 *
 * PMP_PARAM_ENCODATION, Bytes: how the message becomes codewords.
 *   "auto"       the automatic choice (without this option): the one of ASCII, C40, Text, X12 and
 *                Base 256 that needs the smallest symbol, the whole message in it
 *   "minimal"    over all six schemes, switching wherever it pays: the codewords that need the
 *                smallest allowed symbol, and of those the fewest
 *   "ascii", "c40", "text", "x12", "edifact", "base256"
 *                that scheme for the whole message; a byte it cannot carry goes in ASCII and the
 *                scheme resumes after it
 *   Another value: PMP_BAD_ARGUMENT.
 *   Example: name "encodation", kind PMP_KIND_BYTES, bytes "c40", size 3.
 *
 * PMP_PARAM_ECI, Int 0 to 999999: an Extended Channel Interpretation written before the data, which
 *   tells the reader how to show the bytes (26: UTF-8; 3: ISO/IEC 8859-1). The message bytes are
 *   not converted. Out of range, another kind, or together with GS1 mode ("gs1" 1: GS1 element
 *   strings are read in their own character set and carry no ECI): PMP_BAD_ARGUMENT.
 *   Example: name "eci", kind PMP_KIND_INT, intValue 26.
 *
 * PMP_PARAM_STRUCTURED_APPEND, Bytes "P/T/ID": this symbol is number P of T symbols that carry one
 *   message together (ISO/IEC 16022 Structured Append); the message of this call is this symbol's
 *   part. 2 <= T <= 16, 1 <= P <= T, ID the file identifier shared by the T symbols, 1 to 64516.
 *   Decimal numbers without sign, space or leading zero; anything else is PMP_BAD_ARGUMENT.
 *   Example: name "structuredAppend", kind PMP_KIND_BYTES, bytes "2/3/1001", size 8.
 *
 * PMP_PARAM_READER_PROGRAMMING, Int: 1 makes the symbol a Reader Programming symbol, which
 *   configures the reader instead of passing data on; 0 is an ordinary symbol. Another value, or 1
 *   together with GS1 mode or with structuredAppend (the standard allows neither):
 *   PMP_BAD_ARGUMENT.
 *   Example: name "readerProgramming", kind PMP_KIND_INT, intValue 1.
 *
 * PMP_PARAM_GS1_SYNTAX, Bytes: how GS1 mode ("gs1" 1) checks and rewrites the element string.
 *   "legacy"      the built-in AI table (the choice without this option)
 *   "dictionary"  the GS1 Barcode Syntax Dictionary: every AI it defines, each component's
 *                 character set and checks (check digits, dates, country and currency codes,
 *                 IBAN, ...), mandatory associations ((02) needs (37)) and invalid pairings ((01)
 *                 with (02)); FNC1 after each field of an AI without a predefined length that
 *                 another element follows. "(" with two to four digits and ")" starts an element;
 *                 "\(" is a "(" of the data. With "structuredAppend" the string is one part
 *                 of a message: the mandatory associations, which another part may meet, are
 *                 the whole message's to check (the host's); every other rule holds for the
 *                 part, a repeated AI or an invalid pairing within it included. A string that
 *                 fails, or an empty one: PMP_BAD_DATA.
 *   Another value: PMP_BAD_ARGUMENT. Without GS1 mode the value is checked and has no effect.
 *   Example: name "gs1Syntax", kind PMP_KIND_BYTES, bytes "dictionary", size 10.
 * PMP_PARAM_PROFILE, Bytes: the label is made for an application, whose rules it then follows.
 *   "gs1-healthcare"  GS1 healthcare: X 0.254 / 0.300 / 0.615 mm (minimum / nominal / maximum)
 *   "gs1-retail-pos"  GS1 retail point of sale: X 0.375 / 0.625 / 0.990 mm; (01) required
 *   "gs1-dl-pos"      point of sale with a GS1 Digital Link URI: X 0.396 / 0.495 / 0.743 mm; the
 *                     URI as plain data with a GTIN key ("/01/" and 14 digits), or in GS1 mode an
 *                     element string with (01) and (8200)
 *   "gs1-logistics"   GS1 logistics: X 0.750 to 1.520 mm (no nominal: the smallest X in range);
 *                     (00) required
 *   "eu-fmd"          EU Falsified Medicines Directive packs: the healthcare X; (01), (21), (10) and
 *                     (17) required
 *   "udi-gs1"         medical-device UDI in GS1: the healthcare X; (01) required
 *   "udi-hibc"        medical-device UDI in HIBC: the healthcare X; the data is HIBC LIC or PAS
 *                     ("+", for LIC a labeler code of a capital and three capitals or digits, product
 *                     code and unit of measure digit) ending in its mod 43 check character
 *   "ifa-ppn"         German pharmacy packs: the healthcare X, square symbols only; the data is the
 *                     IFA fields separated by GS (0x1D), data identifier then data: exactly one 9N
 *                     with a PPN whose two check digits are right, D as YYMMDD, 1T and S 1 to 20
 *                     printable characters; given bare or inside the "[)>" RS "06" GS ... RS EOT
 *                     envelope, it is encoded as the Macro 06 codeword and the fields
 *   The AIs a profile requires are looked for in the element string as the GS1 Barcode Syntax
 *   Dictionary splits it (each "(" with the digits of an AI it defines and ")" starts an element),
 *   whichever "gs1Syntax" then encodes it; an AI it does not define, or an element without data,
 *   is PMP_BAD_DATA. A Structured Append part ("structuredAppend") holds only some of the
 *   message's elements: the required AIs are not asked of it, the host checks the whole message.
 *   The GS1 profiles ("gs1-..." but gs1-dl-pos's URI, "eu-fmd", "udi-gs1") need "gs1" 1, the HIBC
 *   and IFA ones need it off; DMRE sizes are refused by all, rectangles by "ifa-ppn"; "ifa-ppn"
 *   takes no ECI, Structured Append or Reader Programming (its Macro codeword comes first). All
 *   have a quiet zone of one module, which every symbol has. A combination a profile refuses, an
 *   unknown name or another kind: PMP_BAD_ARGUMENT. Data that breaks its rules: PMP_BAD_DATA.
 *   The module: unless the request gives its own ("moduleWidth" in the standard set; the other
 *   sets always give "XSymWidth", which is then kept), the profile chooses the whole number of
 *   pixels nearest the nominal X within the range, "Resolution" taken as pixels per inch (the unit
 *   of the default module width, 1/75 inch): 4 pixels at 300 for healthcare, 3 at 203, 7 at 600.
 *   Where no whole number lies in the range ("gs1-dl-pos" at 66): PMP_BAD_MODULE_WIDTH. A module
 *   the request gives is used as given, in or out of the range.
 *   Example: name "profile", kind PMP_KIND_BYTES, bytes "eu-fmd", size 6.
 *
 * PMP_PARAM_ENCODATION_SCHEMES, Bytes: a comma list of "ascii", "c40", "text", "x12", "edifact",
 *   "base256" (no spaces): the schemes the minimal encodation may use; ASCII is always allowed, since
 *   every stream starts in it. The automatic choice becomes the minimal one under the list; a scheme
 *   forced alone by "encodation" must be on it. A list other than all six also lets a C40 or Text
 *   run end on two values closed by the padding value Shift 1. An unknown name, an empty list or an
 *   empty name, or a forced scheme not on the list: PMP_BAD_ARGUMENT.
 *   Example: name "encodationSchemes", kind PMP_KIND_BYTES, bytes "c40,base256", size 11.
 *
 * PMP_PARAM_SYMBOL_SIZE_MIN, PMP_PARAM_SYMBOL_SIZE_MAX, Bytes "RxC" as for symbolSize: within the
 *   sizes of symbolShape, none that holds fewer data codewords than the minimum's, nor more than
 *   the maximum's. A size that is not of the shape (a rectangle with "square"), a minimum that holds
 *   more than the maximum, or a symbolSize outside the two: PMP_BAD_ARGUMENT. Data that needs more
 *   than the maximum: PMP_MESSAGE_TOO_BIG.
 *   Example: name "symbolSizeMin", kind PMP_KIND_BYTES, bytes "16x16", size 5.
 *
 * PMP_PARAM_INTERLEAVE_144, Bytes: the order of the error correction codewords of 144 x 144 (the
 *   only size with blocks of two lengths). "iso" (the choice without this option): as ISO/IEC 16022
 *   interleaves them. "compat": the order of early encoders, which many readers expect: in each
 *   group of ten, those of blocks 9 and 10 first, then blocks 1 to 8; the data codewords as in
 *   "iso". Every other size is the same either way. Another value: PMP_BAD_ARGUMENT.
 *   Example: name "interleave144", kind PMP_KIND_BYTES, bytes "compat", size 6.
 *
 * A scheme forced alone ("encodation" "c40" and the others) is refused only where ASCII alone cannot
 * fit the allowed sizes either: where the scheme cannot end the data, the bytes go in ASCII.
 *
 * They combine with each other (within the rules above), with "gs1" (FNC1 first, after Structured
 * Append; field separators as FNC1) and with every image parameter: a rectangle is drawn with
 * square modules, centred in the image like any symbol. */
#define PMP_PARAM_SYMBOL_SHAPE "symbolShape"
#define PMP_PARAM_SYMBOL_SIZE "symbolSize"
#define PMP_PARAM_ENCODATION "encodation"
#define PMP_PARAM_ECI "eci"
#define PMP_PARAM_STRUCTURED_APPEND "structuredAppend"
#define PMP_PARAM_READER_PROGRAMMING "readerProgramming"
#define PMP_PARAM_GS1_SYNTAX "gs1Syntax"
#define PMP_PARAM_ENCODATION_SCHEMES "encodationSchemes"
#define PMP_PARAM_SYMBOL_SIZE_MIN "symbolSizeMin"
#define PMP_PARAM_SYMBOL_SIZE_MAX "symbolSizeMax"
#define PMP_PARAM_INTERLEAVE_144 "interleave144"
#define PMP_PARAM_PROFILE "profile"

/* ---- Message and result ----------------------------------------------------------------------- */

/* The message to encode: any byte values, no terminator. data may be null when length is 0. */
typedef struct MessageRecord {
    const uint8_t* data;
    uint32_t length;
} MessageRecord;

/* The generated image, written by PMPEncode only on success. One bit per pixel, rows from the top,
 * each row (width + 7) / 8 bytes, most significant bit leftmost, 1 = light, 0 = dark; bits past the
 * width are 1. pixels belongs to the host until it passes the record to PMPFreeResult. */
typedef struct ImageResultRecord {
    uint8_t* pixels;
    uint32_t byteCount; /* bytes per row x height */
    int32_t width;      /* pixels */
    int32_t height;     /* pixels */
    int32_t format;     /* always 1 */
    int32_t reserved;   /* always 0 */
} ImageResultRecord;

/* ---- Objects ---------------------------------------------------------------------------------- */

/* Opaque handles: an encoder object and the plug-in's wrapper around the host's object. */
typedef struct PMPObject PMPObject;
typedef struct PMPHostWrapper PMPHostWrapper;

/* ---- The function table ----------------------------------------------------------------------- */

/* The 13 functions in slot order. X(name, parameter list). Text-out functions follow one rule:
 * with a null buffer, *lengthOut receives the size needed (text length + 1); otherwise the text is
 * cut to bufferSize - 1 characters, NUL-terminated, and *lengthOut receives the bytes written
 * including the NUL. */
#define PMP_FUNCTION_LIST(X)                                                                 \
    /* 0: the software-name identifier; needs no world */                                    \
    X(PMPGetSoftwareName, (char* buffer, uint32_t bufferSize, uint32_t* lengthOut))          \
    /* 1: always PMP_OK */                                                                   \
    X(PMPGetStatus, (void))                                                                  \
    /* 2: create the world, keeping hostData; PMP_CANNOT_CREATE on failure */                \
    X(PMPCreateWorld, (void* hostData))                                                      \
    /* 3: destroy the world if there is one */                                               \
    X(PMPDestroyWorld, (void))                                                               \
    /* 4-7: world texts; PMP_BAD_ARGUMENT without a world, buffer untouched */               \
    X(PMPGetWorldName, (char* buffer, uint32_t bufferSize, uint32_t* lengthOut))             \
    X(PMPGetWorldVersion, (char* buffer, uint32_t bufferSize, uint32_t* lengthOut))          \
    X(PMPGetWorldDescription, (char* buffer, uint32_t bufferSize, uint32_t* lengthOut))      \
    X(PMPGetInterfaceVersion, (char* buffer, uint32_t bufferSize, uint32_t* lengthOut))      \
    /* 8: create an encoder (type PMP_TYPE_ENCODER) and its host wrapper */                  \
    X(PMPCreateObject,                                                                       \
      (void* hostObject, uint32_t type, PMPObject** objectOut, PMPHostWrapper** wrapperOut)) \
    /* 9: the object's status, PMP_OK for an encoder */                                      \
    X(PMPGetObjectStatus, (PMPObject * object))                                              \
    /* 10: destroy an object and its wrapper (either may be null) */                         \
    X(PMPDestroyObject, (PMPObject * object, PMPHostWrapper * wrapper))                      \
    /* 11: encode a message; on failure *result is left exactly as it was */                 \
    X(PMPEncode, (PMPObject * object, const GenParamRecord* params, uint32_t paramCount,     \
                  const MessageRecord* message, ImageResultRecord* result))                  \
    /* 12: release the pixels of a successful encode (a null pixels pointer is allowed) */   \
    X(PMPFreeResult, (PMPObject * object, ImageResultRecord * result))

#define PMP_DECLARE_FUNCTION_TYPE(name, params) typedef int32_t(PMP_CALL* name##Fn) params;
PMP_FUNCTION_LIST(PMP_DECLARE_FUNCTION_TYPE)
#undef PMP_DECLARE_FUNCTION_TYPE

typedef struct PMPFunctionTable {
#define PMP_DECLARE_TABLE_SLOT(name, params) name##Fn name;
    PMP_FUNCTION_LIST(PMP_DECLARE_TABLE_SLOT)
#undef PMP_DECLARE_TABLE_SLOT
} PMPFunctionTable;

/* ---- The entry point -------------------------------------------------------------------------- */

/* Fills *table and returns true when version is PMP_INTERFACE_VERSION; otherwise returns false and
 * leaves the table untouched. reserved is ignored. */
typedef bool(PMP_CALL* GetCorvanePMPInterfaceFn)(int32_t version, void* reserved, PMPFunctionTable* table);
PMP_EXPORT bool PMP_CALL GetCorvanePMPInterface(int32_t version, void* reserved, PMPFunctionTable* table);

/* ---- Layout checks (C99 has no static_assert) ------------------------------------------------- */

#define PMP_LAYOUT_CHECK(condition, name) typedef char pmp_layout_check_##name[(condition) ? 1 : -1]

PMP_LAYOUT_CHECK(sizeof(GenParamValue) == 8, value_size);
PMP_LAYOUT_CHECK(sizeof(GenParamRecord) == 280, param_size);
PMP_LAYOUT_CHECK(offsetof(GenParamRecord, name) == 0, param_name);
PMP_LAYOUT_CHECK(offsetof(GenParamRecord, kind) == 256, param_kind);
PMP_LAYOUT_CHECK(offsetof(GenParamRecord, value) == 264, param_value);
PMP_LAYOUT_CHECK(offsetof(GenParamRecord, size) == 272, param_bytes_size);
PMP_LAYOUT_CHECK(sizeof(MessageRecord) == 2 * sizeof(void*), message_size);
PMP_LAYOUT_CHECK(offsetof(MessageRecord, length) == sizeof(void*), message_length);
PMP_LAYOUT_CHECK(offsetof(ImageResultRecord, byteCount) == sizeof(void*), image_byte_count);
PMP_LAYOUT_CHECK(offsetof(ImageResultRecord, width) == sizeof(void*) + 4, image_width);
PMP_LAYOUT_CHECK(offsetof(ImageResultRecord, height) == sizeof(void*) + 8, image_height);
PMP_LAYOUT_CHECK(offsetof(ImageResultRecord, format) == sizeof(void*) + 12, image_format);
PMP_LAYOUT_CHECK(offsetof(ImageResultRecord, reserved) == sizeof(void*) + 16, image_reserved);
PMP_LAYOUT_CHECK(sizeof(ImageResultRecord) == (sizeof(void*) == 4 ? 24 : 32), image_size);
PMP_LAYOUT_CHECK(sizeof(PMPFunctionTable) == 13 * sizeof(void*), table_size);

#ifdef __cplusplus
}
#endif

#endif /* CORVANE_PMP_H */
