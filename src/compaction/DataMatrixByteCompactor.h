#pragma once

#include "compaction/DataMatrixCompactor.h"

namespace dmx {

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
    // Writes the bytes randomised for the stream positions from position (1 for the first
    // codeword) on; returns the end of what it wrote.
    static uint8_t* writeRandomized(ByteView bytes, int32_t position, uint8_t* out);
};

}  // namespace dmx
