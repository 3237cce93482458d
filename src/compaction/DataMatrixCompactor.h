#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "compaction/CompactionFrame.h"
#include "compaction/MessageTally.h"
#include "core/ByteVector.h"
#include "iso16022/DataMatrixSymbolTable.h"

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

// The common state of every compactor: the outcome, and the stream of compact. Beside compact,
// the two steps the compaction manager takes: measure every scheme from one tally of the message,
// then write the chosen one. Alone, a compactor takes the same two steps unless it has a cheaper
// way.
class DataMatrixBaseCompactor : public DataMatrixCompactor {
  public:
    // Measures the message from its tally and, when successful, writes the stream.
    void compact(ByteView message) override;
    void getCodewords(ByteVector& out) const override;
    bool isSuccessful() const override { return successful; }
    int32_t getSymbolIndex() const override { return symbolIndex; }
    int32_t selectSymbolIndex(int32_t count) const override;

    // Sets the prefix and the allowed sizes of every later compact; the prefix must outlive them.
    void useFrame(const CompactionFrame& requestFrame);

    // Decides success and the symbol for the message, whose tally is given, writing nothing.
    virtual void measure(ByteView message, const MessageTally& tally) = 0;
    // After a successful measure of the same message: writes its padded stream, prefix first, to
    // out, exactly the data capacity of the symbol.
    virtual void write(ByteView message, uint8_t* out) const = 0;

  protected:
    // The data capacity of the largest square symbol, the largest of all sizes: no longer stream
    // can succeed.
    static constexpr size_t largestSquareCapacity = static_cast<size_t>(
        DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(DataMatrixSymbolTable::largestSquare)]);

  public:
    // The stream of a compact that writes before it knows the symbol: room for the largest
    // symbol's data and two codewords past it, the most one step can write before the length is
    // tested.
    static constexpr size_t streamRoom = largestSquareCapacity + 2;

  protected:
    static size_t capacityOf(int32_t symbolIndex) {
        return static_cast<size_t>(DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(symbolIndex)]);
    }
    size_t prefixLength() const { return frame.prefix.size(); }
    // Writes the frame's prefix at out; returns the end of what was written.
    uint8_t* writePrefix(uint8_t* out) const;
    // Fills the symbol's data capacity after the codewords out to end with the pads.
    void padAfter(uint8_t* out, const uint8_t* end) const;
    // The outcome of a stream of count codewords, prefix included: the symbol that holds it, or
    // not successful when none does.
    void settle(size_t count);
    void settleOn(int32_t index);
    void refuse() { settleOn(-1); }

    // For a compact that writes before it knows the symbol: streamRoom bytes.
    uint8_t* streamData();
    // The outcome of the stream written from begin to end, which is padded when successful.
    void settleStream(uint8_t* begin, const uint8_t* end);

  private:
    CompactionFrame frame;
    bool squaresOnly = true;
    int32_t symbolIndex = -1;
    bool successful = false;
    // Taken by the first compact, streamRoom bytes: the manager only measures and writes the chosen
    // scheme straight into its output, and five compactors with the stream inline would take some
    // 8 KiB of the encode's stack, most of it never written.
    std::unique_ptr<uint8_t[]> stream;
};

}  // namespace dmx
