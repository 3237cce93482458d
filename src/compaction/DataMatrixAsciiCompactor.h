#pragma once

#include "compaction/DataMatrixCompactor.h"

namespace dmx {

// ASCII encodation: one codeword per byte, digit pairs in one codeword, Upper Shift before bytes
// above 127. In GS1 mode the data opens with FNC1 (after the frame's prefix, where Structured
// Append puts it) and byte 64 (the separator written by the GS1 element-string parser) becomes FNC1.
class DataMatrixAsciiCompactor : public DataMatrixBaseCompactor {
  public:
    ~DataMatrixAsciiCompactor() override = default;

    // Alone, ASCII needs no tally: writing the stream is the cheapest way to its length (the way
    // the GS1 mode takes).
    void compact(ByteView message) override;
    // compact, with the stream written to out (streamRoom bytes) instead of the compactor's own,
    // which getCodewords reads: for a caller that keeps the stream itself.
    void compactInto(ByteView message, uint8_t* out);
    void measure(ByteView message, const MessageTally& tally) override;
    void write(ByteView message, uint8_t* out) const override;

    bool gs1Mode = false;

  private:
    bool opensWithFnc1(ByteView message) const { return gs1Mode && !message.empty(); }
    // Writes the prefix and the message's codewords at out, no pads; returns the end of what was
    // written. Bounded, it stops once more than the largest symbol's capacity is written; a
    // measured stream needs no such test.
    template <bool bounded>
    uint8_t* writeData(ByteView message, uint8_t* out) const;
};

}  // namespace dmx
