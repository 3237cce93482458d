#include "ZlibStream.h"

#include <algorithm>
#include <array>
#include <functional>
#include <queue>

namespace dmbind {
namespace {

constexpr size_t minimumMatch = 3;
constexpr size_t maximumMatch = 258;
constexpr size_t maximumDistance = 32768;
constexpr size_t literalLengthCodes = 286;
constexpr size_t distanceCodes = 30;
constexpr uint32_t endOfBlock = 256;

// Writes bits least significant first, as deflate packs them.
class BitWriter {
  public:
    void bits(uint32_t value, unsigned count) {
        for (unsigned bit = 0; bit < count; ++bit) {
            pending |= ((value >> bit) & 1u) << used;
            if (++used == 8) {
                flush();
            }
        }
    }
    // Huffman codes go most significant bit first.
    void code(uint32_t value, unsigned count) {
        for (unsigned bit = count; bit-- > 0;) {
            bits((value >> bit) & 1u, 1);
        }
    }
    std::vector<uint8_t> finish() {
        if (used > 0) {
            flush();
        }
        return std::move(out);
    }

  private:
    void flush() {
        out.push_back(static_cast<uint8_t>(pending));
        pending = 0;
        used = 0;
    }

    std::vector<uint8_t> out;
    uint32_t pending = 0;
    unsigned used = 0;
};

constexpr std::array<uint16_t, 29> lengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                 15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> lengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> distanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> distanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                   6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block sends the lengths of the code-length code.
constexpr std::array<uint8_t, 19> codeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                     11, 4,  12, 3, 13, 2, 14, 1, 15};

template <typename Table>
uint32_t lastAtMost(const Table& bases, size_t value) {
    uint32_t index = 0;
    while (index + 1 < bases.size() && bases[index + 1] <= value) {
        ++index;
    }
    return index;
}

// One literal, or one match as its length and distance codes with their extra bits.
struct Token {
    uint16_t symbol;  // 0 to 255 a literal, 257 to 285 a length
    uint16_t lengthExtraValue = 0;
    uint16_t distanceCode = 0;
    uint16_t distanceExtraValue = 0;
};

size_t matchLength(const std::vector<uint8_t>& data, size_t at, size_t distance) {
    if (distance == 0 || distance > at || distance > maximumDistance) {
        return 0;
    }
    size_t length = 0;
    while (length < maximumMatch && at + length < data.size() &&
           data[at + length] == data[at + length - distance]) {
        ++length;
    }
    return length;
}

// Greedy matching at the two distances, the longer match first.
std::vector<Token> tokenize(const std::vector<uint8_t>& data, size_t rowLength) {
    std::vector<Token> tokens;
    for (size_t at = 0; at < data.size();) {
        const size_t run = matchLength(data, at, 1);
        const size_t rowAbove = matchLength(data, at, rowLength);
        const size_t length = std::max(run, rowAbove);
        if (length < minimumMatch) {
            tokens.push_back({data[at]});
            ++at;
            continue;
        }
        const size_t distance = rowAbove >= run ? rowLength : 1;
        const uint32_t lengthCode = lastAtMost(lengthBase, length);
        const uint32_t distanceCode = lastAtMost(distanceBase, distance);
        tokens.push_back({static_cast<uint16_t>(257 + lengthCode),
                          static_cast<uint16_t>(length - lengthBase[lengthCode]),
                          static_cast<uint16_t>(distanceCode),
                          static_cast<uint16_t>(distance - distanceBase[distanceCode])});
        at += length;
    }
    return tokens;
}

// Huffman code lengths of at most maxBits for the frequencies; every symbol that occurs gets a
// code, and at least two symbols do, so that the code is complete as decoders expect. Too deep a
// tree is built again from halved frequencies.
std::vector<uint8_t> codeLengths(std::vector<uint32_t> frequencies, unsigned maxBits) {
    size_t used = static_cast<size_t>(
        std::count_if(frequencies.begin(), frequencies.end(), [](uint32_t f) { return f > 0; }));
    for (uint32_t& frequency : frequencies) {
        if (used >= 2) {
            break;
        }
        if (frequency == 0) {
            frequency = 1;
            ++used;
        }
    }
    while (true) {
        // Leaves first, then the inner nodes the merging makes; parent[] links a node upwards.
        std::vector<size_t> parent(2 * frequencies.size(), 0);
        using Node = std::pair<uint64_t, size_t>;
        std::priority_queue<Node, std::vector<Node>, std::greater<>> queue;
        for (size_t symbol = 0; symbol < frequencies.size(); ++symbol) {
            if (frequencies[symbol] > 0) {
                queue.push({frequencies[symbol], symbol});
            }
        }
        size_t next = frequencies.size();
        while (queue.size() > 1) {
            const Node first = queue.top();
            queue.pop();
            const Node second = queue.top();
            queue.pop();
            parent[first.second] = parent[second.second] = next;
            queue.push({first.first + second.first, next++});
        }
        const size_t root = next - 1;
        std::vector<uint8_t> lengths(frequencies.size(), 0);
        unsigned deepest = 0;
        for (size_t symbol = 0; symbol < frequencies.size(); ++symbol) {
            if (frequencies[symbol] == 0) {
                continue;
            }
            unsigned depth = 0;
            for (size_t node = symbol; node != root; node = parent[node]) {
                ++depth;
            }
            lengths[symbol] = static_cast<uint8_t>(std::min(depth, 255u));
            deepest = std::max(deepest, depth);
        }
        if (deepest <= maxBits) {
            return lengths;
        }
        for (uint32_t& frequency : frequencies) {
            frequency = frequency > 0 ? (frequency + 1) / 2 : 0;
        }
    }
}

// The canonical codes of RFC 1951, 3.2.2, for the lengths.
std::vector<uint32_t> canonicalCodes(const std::vector<uint8_t>& lengths) {
    std::array<uint32_t, 16> count{};
    for (const uint8_t length : lengths) {
        ++count[length];
    }
    count[0] = 0;
    std::array<uint32_t, 16> nextCode{};
    uint32_t code = 0;
    for (size_t bits = 1; bits < 16; ++bits) {
        code = (code + count[bits - 1]) << 1;
        nextCode[bits] = code;
    }
    std::vector<uint32_t> codes(lengths.size(), 0);
    for (size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        if (lengths[symbol] != 0) {
            codes[symbol] = nextCode[lengths[symbol]]++;
        }
    }
    return codes;
}

struct HuffmanCode {
    std::vector<uint8_t> lengths;
    std::vector<uint32_t> codes;

    explicit HuffmanCode(std::vector<uint8_t> codeLengths)
        : lengths(std::move(codeLengths)), codes(canonicalCodes(lengths)) {}
    void write(BitWriter& writer, size_t symbol) const { writer.code(codes[symbol], lengths[symbol]); }
};

void writeTokens(BitWriter& writer, const std::vector<Token>& tokens, const HuffmanCode& literals,
                 const HuffmanCode& distances) {
    for (const Token& token : tokens) {
        literals.write(writer, token.symbol);
        if (token.symbol > endOfBlock) {
            writer.bits(token.lengthExtraValue, lengthExtra[token.symbol - 257u]);
            distances.write(writer, token.distanceCode);
            writer.bits(token.distanceExtraValue, distanceExtra[token.distanceCode]);
        }
    }
    literals.write(writer, endOfBlock);
}

std::vector<uint8_t> fixedBlock(const std::vector<Token>& tokens) {
    std::vector<uint8_t> literalLengths(288, 8);
    std::fill(literalLengths.begin() + 144, literalLengths.begin() + 256, 9);
    std::fill(literalLengths.begin() + 256, literalLengths.begin() + 280, 7);
    BitWriter writer;
    writer.bits(1, 1);  // the last block
    writer.bits(1, 2);  // fixed Huffman codes
    writeTokens(writer, tokens, HuffmanCode(literalLengths), HuffmanCode(std::vector<uint8_t>(32, 5)));
    return writer.finish();
}

// One symbol of the code-length alphabet: 0 to 15 a length, 16 to 18 a run with its extra bits.
struct LengthSymbol {
    uint8_t symbol;
    uint8_t extraValue;
    uint8_t extraBits;
};

std::vector<LengthSymbol> runLengths(const std::vector<uint8_t>& lengths) {
    std::vector<LengthSymbol> symbols;
    for (size_t at = 0; at < lengths.size();) {
        const uint8_t value = lengths[at];
        size_t run = 1;
        while (at + run < lengths.size() && lengths[at + run] == value) {
            ++run;
        }
        at += run;
        if (value == 0) {
            for (; run >= 11; run -= std::min<size_t>(run, 138)) {
                symbols.push_back({18, static_cast<uint8_t>(std::min<size_t>(run, 138) - 11), 7});
            }
            if (run >= 3) {
                symbols.push_back({17, static_cast<uint8_t>(run - 3), 3});
                run = 0;
            }
        } else {
            symbols.push_back({value, 0, 0});
            for (--run; run >= 3; run -= std::min<size_t>(run, 6)) {
                symbols.push_back({16, static_cast<uint8_t>(std::min<size_t>(run, 6) - 3), 2});
            }
        }
        symbols.insert(symbols.end(), run, LengthSymbol{value, 0, 0});
    }
    return symbols;
}

std::vector<uint8_t> dynamicBlock(const std::vector<Token>& tokens) {
    std::vector<uint32_t> literalFrequencies(literalLengthCodes, 0);
    std::vector<uint32_t> distanceFrequencies(distanceCodes, 0);
    for (const Token& token : tokens) {
        ++literalFrequencies[token.symbol];
        if (token.symbol > endOfBlock) {
            ++distanceFrequencies[token.distanceCode];
        }
    }
    literalFrequencies[endOfBlock] = 1;
    const HuffmanCode literals(codeLengths(literalFrequencies, 15));
    const HuffmanCode distances(codeLengths(distanceFrequencies, 15));

    size_t literalCount = literalLengthCodes;
    while (literalCount > 257 && literals.lengths[literalCount - 1] == 0) {
        --literalCount;
    }
    size_t distanceCount = distanceCodes;
    while (distanceCount > 1 && distances.lengths[distanceCount - 1] == 0) {
        --distanceCount;
    }
    std::vector<uint8_t> allLengths(literals.lengths.begin(),
                                    literals.lengths.begin() + static_cast<std::ptrdiff_t>(literalCount));
    allLengths.insert(allLengths.end(), distances.lengths.begin(),
                      distances.lengths.begin() + static_cast<std::ptrdiff_t>(distanceCount));
    const std::vector<LengthSymbol> lengthSymbols = runLengths(allLengths);
    std::vector<uint32_t> lengthFrequencies(19, 0);
    for (const LengthSymbol& entry : lengthSymbols) {
        ++lengthFrequencies[entry.symbol];
    }
    const HuffmanCode lengthCode(codeLengths(lengthFrequencies, 7));
    size_t sentLengths = codeLengthOrder.size();
    while (sentLengths > 4 && lengthCode.lengths[codeLengthOrder[sentLengths - 1]] == 0) {
        --sentLengths;
    }

    BitWriter writer;
    writer.bits(1, 1);  // the last block
    writer.bits(2, 2);  // dynamic Huffman codes
    writer.bits(static_cast<uint32_t>(literalCount - 257), 5);
    writer.bits(static_cast<uint32_t>(distanceCount - 1), 5);
    writer.bits(static_cast<uint32_t>(sentLengths - 4), 4);
    for (size_t at = 0; at < sentLengths; ++at) {
        writer.bits(lengthCode.lengths[codeLengthOrder[at]], 3);
    }
    for (const LengthSymbol& entry : lengthSymbols) {
        lengthCode.write(writer, entry.symbol);
        writer.bits(entry.extraValue, entry.extraBits);
    }
    writeTokens(writer, tokens, literals, distances);
    return writer.finish();
}

uint32_t adler32(const std::vector<uint8_t>& data) {
    uint32_t low = 1;
    uint32_t high = 0;
    for (const uint8_t byte : data) {
        low = (low + byte) % 65521;
        high = (high + low) % 65521;
    }
    return (high << 16) | low;
}

}  // namespace

std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& data, size_t rowLength) {
    const std::vector<Token> tokens = tokenize(data, rowLength);
    // One block of whichever codes come out shorter: a short stream does not repay a code table.
    std::vector<uint8_t> dynamic = dynamicBlock(tokens);
    std::vector<uint8_t> fixed = fixedBlock(tokens);
    const std::vector<uint8_t>& block = dynamic.size() < fixed.size() ? dynamic : fixed;
    std::vector<uint8_t> out;
    out.reserve(block.size() + 6);
    out.push_back(0x78);  // deflate, 32 KB window
    out.push_back(0x01);  // no dictionary, the check bits
    out.insert(out.end(), block.begin(), block.end());
    const uint32_t check = adler32(data);
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(check >> shift));
    }
    return out;
}

uint32_t crc32(const uint8_t* data, size_t length, uint32_t crc) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            entries[n] = c;
        }
        return entries;
    }();
    crc = ~crc;
    for (size_t i = 0; i < length; ++i) {
        crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    }
    return ~crc;
}

}  // namespace dmbind
