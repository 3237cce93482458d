#include "compaction/DataMatrixCompactorManager.h"

#include <algorithm>
#include <array>
#include <span>

#include "compaction/DataMatrixAsciiCompactor.h"
#include "compaction/DataMatrixByteCompactor.h"
#include "compaction/DataMatrixC40Compactor.h"
#include "compaction/DataMatrixTextCompactor.h"
#include "compaction/DataMatrixX12Compactor.h"
#include "compaction/Gs1ElementString.h"
#include "compaction/MessageTally.h"
#include "core/DataMatrixEncoderException.h"
#include "iso16022/DataMatrixSymbolTable.h"

namespace dmx {

namespace {

// Puts the chosen symbol's stream into codewords, with room for the error correction too, so that
// it appends without reallocating. The room comes first: should it fail, neither output is
// touched; after it nothing allocates. fill(codewords, capacity) leaves the padded stream of the
// symbol's data capacity in codewords.
template <typename Fill>
void handOver(int32_t chosenIndex, ByteVector& codewords, int32_t& symbolIndex, const Fill& fill) {
    const auto row = static_cast<size_t>(chosenIndex);
    codewords.reserve(static_cast<size_t>(DataMatrixSymbolTable::totalCodewords[row]));
    fill(codewords, static_cast<size_t>(DataMatrixSymbolTable::dataCodewords[row]));
    symbolIndex = chosenIndex;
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
    // Every scheme is measured from one tally of the message; only the chosen one is written.
    const MessageTally tally = MessageTally::of(message);
    DataMatrixBaseCompactor* const runOrder[] = {&ascii, &byte, &c40, &text, &x12};
    for (DataMatrixBaseCompactor* compactor : runOrder) {
        frameCompactor(*compactor);
        compactor->measure(message, tally);
    }

    const DataMatrixBaseCompactor* candidate = nullptr;
    const DataMatrixBaseCompactor* const startOrder[] = {&byte, &ascii, &c40, &text, &x12};
    for (const DataMatrixBaseCompactor* starting : startOrder) {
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
    const auto challenge = [this, squaresOnly, &candidate, &best](const DataMatrixBaseCompactor& other,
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
    // Written straight into codewords: only the chosen scheme is ever written.
    handOver(candidate->getSymbolIndex(), codewords, symbolIndex,
             [candidate, message](ByteVector& out, size_t capacity) {
                 out.resize(capacity);
                 candidate->write(message, out.data());
             });
}

void DataMatrixCompactorManager::compactGs1(ByteView message, ByteVector& codewords, int32_t& symbolIndex) {
    // A rewritten element string longer than the densest ASCII stream of the largest symbol cannot
    // fit; the buffer holds any that might.
    std::array<uint8_t, MessageTally::longestCounted> buffer;
    const Gs1Parse parsed = parseGs1ElementString(message, buffer);
    if (!parsed.accepted) {
        throw DataMatrixEncoderException(DataMatrixEncoderException::BAD_DATA);
    }
    if (parsed.length > buffer.size()) {
        throw DataMatrixEncoderException(DataMatrixEncoderException::MESSAGE_TOO_BIG);
    }
    compactGs1Rewritten(ByteView(buffer.data(), parsed.length), codewords, symbolIndex);
}

void DataMatrixCompactorManager::compactGs1Rewritten(ByteView elementString, ByteVector& codewords,
                                                     int32_t& symbolIndex) {
    if (elementString.size() > MessageTally::longestCounted) {
        throw DataMatrixEncoderException(DataMatrixEncoderException::MESSAGE_TOO_BIG);
    }
    DataMatrixAsciiCompactor ascii;
    frameCompactor(ascii);
    ascii.gs1Mode = true;
    std::array<uint8_t, DataMatrixAsciiCompactor::streamRoom> stream;
    // Written once, by ASCII itself: a tally first would read the element string twice.
    ascii.compactInto(elementString, stream.data());
    if (!ascii.isSuccessful()) {
        throw DataMatrixEncoderException(DataMatrixEncoderException::MESSAGE_TOO_BIG);
    }
    handOver(ascii.getSymbolIndex(), codewords, symbolIndex, [&stream](ByteVector& out, size_t capacity) {
        out.assign(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(capacity));
    });
}

void DataMatrixCompactorManager::frameCompactor(DataMatrixBaseCompactor& compactor) const {
    if (framed) {
        compactor.useFrame(frame);
    }
}

}  // namespace dmx
