#pragma once

#include "compaction/DataMatrixCompactor.h"

namespace dmx {

// ASCII encodation: one codeword per byte, digit pairs in one codeword, Upper Shift before bytes
// above 127. In GS1 mode the data opens with FNC1 (after the frame's prefix, where Structured
// Append puts it) and byte 64 (the separator written by the GS1 element-string parser) becomes FNC1.
class DataMatrixAsciiCompactor : public DataMatrixBaseCompactor {
  public:
    ~DataMatrixAsciiCompactor() override = default;

    void measure(ByteView message, const MessageTally& tally) override;
    void write(ByteView message, uint8_t* out) const override;

    bool gs1Mode = false;

  private:
    bool opensWithFnc1(ByteView message) const { return gs1Mode && !message.empty(); }
};

}  // namespace dmx
