#pragma once

#include <cstddef>
#include <cstdint>

#include "compaction/CompactionFrame.h"
#include "core/ByteVector.h"
#include "core/DataMatrixSymbolTable.h"

namespace dmx {

// One encodation scheme: encodes a whole message into the padded data codewords of the smallest
// symbol that holds them (a square unless the frame allows other sizes). A message the scheme
// cannot carry leaves it not successful.
class DataMatrixCompactor {
  public:
    virtual void compact(ByteView message) = 0;
    // Replaces out with the codeword stream; called only on a successful compactor.
    virtual void getCodewords(ByteVector& out) const = 0;
    virtual bool isSuccessful() const = 0;
    // Meaningful only when successful: one of the frame's sizes, 0 to 23 with the default frame.
    virtual int32_t getSymbolIndex() const = 0;
    virtual ~DataMatrixCompactor() = default;
    // The preferred symbol index of the frame whose data capacity holds count codewords, or -1;
    // with the default frame the smallest square.
    virtual int32_t selectSymbolIndex(int32_t count) const = 0;
};

// The common state of every compactor: the stream, the symbol index and the success flag.
class DataMatrixBaseCompactor : public DataMatrixCompactor {
  public:
    void getCodewords(ByteVector& out) const override { out = codewords; }
    bool isSuccessful() const override { return successful; }
    int32_t getSymbolIndex() const override { return symbolIndex; }
    int32_t selectSymbolIndex(int32_t count) const override;

    // Sets the prefix and the allowed sizes of every later compact; the prefix must outlive them.
    void useFrame(const CompactionFrame& requestFrame);

  protected:
    // The data capacity of the largest square symbol: no longer stream can succeed.
    static constexpr size_t largestSquareCapacity = static_cast<size_t>(
        DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(DataMatrixSymbolTable::largestSquare)]);

    // Sets the stream to the frame's prefix and clears the success flag: the first step of every
    // compact.
    void restart();
    // Reserves the capacity of the symbol that holds the prefix and count more codewords (of the
    // largest allowed when none does), so that neither the encoding nor the padding reallocates
    // on the expected path.
    void reserveFor(size_t count);
    size_t prefixLength() const { return frame.prefix.size(); }
    // Chooses the symbol for the stream as it stands and pads it; not successful when nothing holds it.
    void finishWithPadding();

    ByteVector codewords;
    int32_t symbolIndex = -1;
    bool successful = false;

  private:
    // Out of line, so that the usual empty prefix costs restart nothing but the test.
    [[gnu::noinline]] void writePrefix();

    CompactionFrame frame;
    bool squaresOnly = true;
};

}  // namespace dmx
