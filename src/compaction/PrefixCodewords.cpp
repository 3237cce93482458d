#include "compaction/PrefixCodewords.h"

#include "iso16022/Codewords.h"
namespace dmx {

namespace {

// The file identifier as two codewords of 1 to 254 each, the more significant first.
void appendFileId(PrefixCodewords& out, int32_t fileId) {
    out.push_back(static_cast<uint8_t>((fileId - 1) / 254 + 1));
    out.push_back(static_cast<uint8_t>((fileId - 1) % 254 + 1));
}

// As ISO/IEC 16022 writes an ECI designator: one codeword up to 126, two up to 16382, three up to
// 999999.
void appendEciDesignator(PrefixCodewords& out, int32_t designator) {
    if (designator <= 126) {
        out.push_back(static_cast<uint8_t>(designator + 1));
    } else if (designator <= 16382) {
        const int32_t rest = designator - 127;
        out.push_back(static_cast<uint8_t>(rest / 254 + 128));
        out.push_back(static_cast<uint8_t>(rest % 254 + 1));
    } else {
        const int32_t rest = designator - 16383;
        out.push_back(static_cast<uint8_t>(rest / 64516 + 192));
        out.push_back(static_cast<uint8_t>(rest / 254 % 254 + 1));
        out.push_back(static_cast<uint8_t>(rest % 254 + 1));
    }
}

}  // namespace

PrefixCodewords prefixCodewords(const PrefixFields& fields) {
    PrefixCodewords out;
    if (fields.macro06) {
        out.push_back(codeword::macro06);
    }
    if (const auto& sequence = fields.structuredAppend) {
        out.push_back(codeword::structuredAppend);
        out.push_back(static_cast<uint8_t>((sequence->position - 1) * 16 + (17 - sequence->total)));
        appendFileId(out, sequence->fileId);
    }
    if (fields.readerProgramming) {
        out.push_back(codeword::readerProgramming);
    }
    if (fields.fnc1First) {
        out.push_back(codeword::fnc1);
    }
    if (fields.eci) {
        out.push_back(codeword::eci);
        appendEciDesignator(out, *fields.eci);
    }
    return out;
}

}  // namespace dmx
