#pragma once

#include "compaction/DataMatrixCompactor.h"

namespace dmx {

// The 255-state randomising of consecutive stream positions, the first at position (1 for the
// first codeword): the pseudo-random number steps along instead of being computed anew, 149 more
// at each position, taken mod 255 into 1 to 255, and the sum with the byte wraps at 256 as a
// byte does.
class Base256Randomizer {
  public:
    explicit Base256Randomizer(int32_t position);
    uint8_t next(uint8_t byte) {
        const auto randomized = static_cast<uint8_t>(byte + pseudoRandom);
        pseudoRandom += 149;
        pseudoRandom = pseudoRandom > 255 ? pseudoRandom - 255 : pseudoRandom;
        return randomized;
    }

  private:
    uint32_t pseudoRandom;
};

// Base 256 encodation: latch, a one- or two-byte length field and the message bytes, each of them
// randomised by the 255-state algorithm at its stream position. There is no unlatch; the pads
// after the field are ordinary ASCII pads.
class DataMatrixByteCompactor : public DataMatrixBaseCompactor {
  public:
    ~DataMatrixByteCompactor() override = default;

    // The length alone decides: the tally is not read.
    void measure(ByteView message, const MessageTally& tally) override;
    void write(ByteView message, uint8_t* out) const override;
    static int32_t randomize255(int32_t value, int32_t position);
};

}  // namespace dmx
