#include "compaction/DataMatrixCompactorManager.h"

#include <algorithm>
#include <span>

#include "compaction/DataMatrixAsciiCompactor.h"
#include "compaction/DataMatrixByteCompactor.h"
#include "compaction/DataMatrixC40Compactor.h"
#include "compaction/DataMatrixTextCompactor.h"
#include "compaction/DataMatrixX12Compactor.h"
#include "compaction/Gs1ElementString.h"
#include "core/DataMatrixEncoderException.h"
#include "core/DataMatrixSymbolTable.h"

namespace dmx {

namespace {

// Copies the chosen stream out, with room for the error correction too, so that it appends
// without reallocating. The copy comes first: should it fail, the symbol index is untouched.
void handOver(const DataMatrixCompactor& chosen, ByteVector& codewords, int32_t& symbolIndex) {
    const int32_t index = chosen.getSymbolIndex();
    codewords.reserve(static_cast<size_t>(DataMatrixSymbolTable::totalCodewords[static_cast<size_t>(index)]));
    chosen.getCodewords(codewords);
    symbolIndex = index;
}

// A size's place in the frame's order of preference: the symbol index itself for the squares
// alone, which are in ascending size.
int32_t preferenceRank(const SymbolSizeChoice& sizes, bool squaresOnly, int32_t symbolIndex) {
    if (squaresOnly) {
        return symbolIndex;
    }
    const std::span<const int32_t> order = sizes.candidates();
    return static_cast<int32_t>(std::find(order.begin(), order.end(), symbolIndex) - order.begin());
}

}  // namespace

void DataMatrixCompactorManager::compactAuto(ByteView message, ByteVector& codewords, int32_t& symbolIndex) {
    DataMatrixAsciiCompactor ascii;
    DataMatrixByteCompactor byte;
    DataMatrixC40Compactor c40;
    DataMatrixTextCompactor text;
    DataMatrixX12Compactor x12;
    // Every scheme runs in full, whatever the others give.
    DataMatrixBaseCompactor* const runOrder[] = {&ascii, &byte, &c40, &text, &x12};
    for (DataMatrixBaseCompactor* compactor : runOrder) {
        frameCompactor(*compactor);
        compactor->compact(message);
    }

    const DataMatrixCompactor* candidate = nullptr;
    const DataMatrixCompactor* const startOrder[] = {&byte, &ascii, &c40, &text, &x12};
    for (const DataMatrixCompactor* starting : startOrder) {
        if (starting->isSuccessful()) {
            candidate = starting;
            break;
        }
    }
    if (candidate == nullptr) {
        throw DataMatrixEncoderException(DataMatrixEncoderException::MESSAGE_TOO_BIG);
    }
    // The tie-break: only ASCII replaces the candidate on an equal size.
    const bool squaresOnly = !framed || frame.sizes.isSquaresOnly();
    int32_t best = preferenceRank(frame.sizes, squaresOnly, candidate->getSymbolIndex());
    const auto challenge = [this, squaresOnly, &candidate, &best](const DataMatrixCompactor& other,
                                                                  bool winsTie) {
        if (!other.isSuccessful()) {
            return;
        }
        const int32_t rank = preferenceRank(frame.sizes, squaresOnly, other.getSymbolIndex());
        if (rank < best || (winsTie && rank == best)) {
            candidate = &other;
            best = rank;
        }
    };
    challenge(text, false);
    challenge(c40, false);
    challenge(ascii, true);
    challenge(x12, false);
    handOver(*candidate, codewords, symbolIndex);
}

void DataMatrixCompactorManager::compactGs1(ByteView message, ByteVector& codewords, int32_t& symbolIndex) {
    ByteVector elementString;
    if (!parseGs1ElementString(message, elementString)) {
        throw DataMatrixEncoderException(DataMatrixEncoderException::BAD_DATA);
    }
    DataMatrixAsciiCompactor ascii;
    frameCompactor(ascii);
    ascii.gs1Mode = true;
    ascii.compact(elementString);
    if (!ascii.isSuccessful()) {
        throw DataMatrixEncoderException(DataMatrixEncoderException::MESSAGE_TOO_BIG);
    }
    handOver(ascii, codewords, symbolIndex);
}

void DataMatrixCompactorManager::frameCompactor(DataMatrixBaseCompactor& compactor) const {
    if (framed) {
        compactor.useFrame(frame);
    }
}

}  // namespace dmx
