#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace dmx::gs1 {

// The character set of a component: digits, GS1 AI encodable character set 82, set 39, or the
// URI-safe base64 set 64.
enum class Cset : uint8_t { Numeric, Cset82, Cset39, Cset64 };

// The content checks the GS1 Barcode Syntax Dictionary names, by its names. none ends a list.
enum class Linter : uint8_t {
    none,
    couponcode,
    couponposoffer,
    csum,
    csumalpha,
    gcppos1,
    gcppos2,
    hasnondigit,
    hh,
    hhmi,
    hyphen,
    iban,
    importeridx,
    iso3166,
    iso3166999,
    iso3166alpha2,
    iso4217,
    iso5218,
    latitude,
    longitude,
    mediatype,
    mi,
    nonzero,
    nozeroprefix,
    packagetype,
    pcenc,
    pieceoftotal,
    posinseqslash,
    ss,
    winding,
    yesno,
    yymmd0,
    yymmdd,
    yyyymmdd,
    zero,
};

constexpr size_t maxLintersPerComponent = 3;

// One component of an AI's data: minLength..maxLength characters of cset, each component in turn
// taking a prefix of what the ones before left. Optional components may be left out once the
// data is used up.
struct Component {
    Cset cset;
    uint8_t minLength;
    uint8_t maxLength;
    bool optional;
    std::array<Linter, maxLintersPerComponent> linters;
};

// A string of a pool: offset and length.
struct PooledString {
    uint16_t offset;
    uint8_t length;
};

// One entry of the dictionary: an AI, or a range of AIs of one width that share everything else.
struct AiDefinition {
    // The first and last AI of the entry, NUL-padded digits.
    char first[5];
    char last[5];
    // A predefined-length AI: no FNC1 separator follows its data, even when an element follows.
    bool predefinedLength;
    // Accepted as a GS1 Digital Link data attribute (in the query string).
    bool dlDataAttribute;
    // A GS1 Digital Link primary key.
    bool dlPrimaryKey;
    // Where in componentPool the entry's components lie.
    struct {
        uint16_t offset;
        uint8_t count;
    } componentRange;
    PooledString reqText;
    PooledString exText;
    PooledString dlQualifiersText;

    // The components, in the order in which they take the data.
    std::span<const Component> components() const;
    // Mandatory associations: ","-separated alternatives of "+"-joined AIs or patterns ("35nn");
    // ";" joins repeated req attributes, each of which must hold. Empty: none.
    std::string_view req() const;
    // Invalid pairings: ","-separated AIs or patterns; ";" joins repeated attributes.
    std::string_view ex() const;
    // A primary key's qualifiers: "|"-separated alternative sequences of ","-separated AIs, in the
    // order in which they may follow the key in a URI path.
    std::string_view dlQualifiers() const;
    // The dictionary's title of the AI ("GTIN").
    std::string_view title() const;
    size_t minDataLength() const;
    size_t maxDataLength() const;
};

// The entries of the dictionary, sorted by their first AI (no AI is a prefix of another), and the
// strings they refer to. Generated.
extern const std::span<const AiDefinition> aiDefinitions;
extern const std::string_view attributePool;
extern const std::string_view titlePool;
extern const std::span<const Component> componentPool;
extern const std::span<const PooledString> aiTitles;
// The release line of the dictionary the table was generated from.
extern const std::string_view dictionaryRelease;

// The entry of the AI written exactly as digits, or null.
const AiDefinition* findAi(std::string_view digits);

// The AI that the text starts with (two to four digits): its length, 0 when there is none.
size_t aiPrefixLength(std::string_view text);

}  // namespace dmx::gs1
