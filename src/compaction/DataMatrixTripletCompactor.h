#pragma once

#include <cstddef>
#include <cstdint>

#include "compaction/DataMatrixCompactor.h"
#include "compaction/DataMatrixTripletEncodation.h"

namespace dmx {

// The engine shared by C40, Text and X12: values packed three to two codewords after the latch,
// then the end of data (unlatch and ASCII, a last ASCII codeword that fills the symbol, or
// nothing in a full symbol). The derived classes pick the encodation.
class DataMatrixTripletCompactor : public DataMatrixBaseCompactor {
  public:
    ~DataMatrixTripletCompactor() override = default;

    void measure(ByteView message, const MessageTally& tally) override;
    void write(ByteView message, uint8_t* out) const override;

  protected:
    explicit DataMatrixTripletCompactor(const DataMatrixTripletEncodation& encodation)
        : encodation(encodation) {}

  private:
    // How the data ends after the triplets, as measure decides it.
    enum class DataEnd : uint8_t { SymbolFull, LastAsAscii, UnlatchAndAscii };

    // Every character takes at least one value, so n characters need at least 1 + 2n/3 codewords
    // whichever way the data ends; longer messages never fit and are rejected before any work.
    static constexpr size_t maxCharacters = 3 * (largestSquareCapacity - 1) / 2;

    const DataMatrixTripletEncodation& encodation;
    // The leading characters that go into triplets; the rest follows in ASCII.
    size_t taken = 0;
    DataEnd dataEnd = DataEnd::SymbolFull;
};

}  // namespace dmx
