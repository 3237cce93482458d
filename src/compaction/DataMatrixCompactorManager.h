#pragma once

#include <cstdint>

#include "compaction/CompactionFrame.h"
#include "compaction/DataMatrixCompactor.h"
#include "core/ByteVector.h"

namespace dmx {

// Entry to data compaction. Both operations replace codewords with the padded data codewords and
// set symbolIndex (0 to 23 with the default frame, otherwise one of the frame's sizes); on an
// exception neither output is written.
class DataMatrixCompactorManager {
  public:
    DataMatrixCompactorManager() = default;
    // Every compactor writes the frame's prefix first and chooses among its sizes; the prefix must
    // outlive the manager's calls.
    explicit DataMatrixCompactorManager(const CompactionFrame& frame) : frame(frame), framed(true) {}
    virtual ~DataMatrixCompactorManager() = default;

    // All five encodations; the one that needs the smallest symbol wins (MESSAGE_TOO_BIG if none fits).
    virtual void compactAuto(ByteView message, ByteVector& codewords, int32_t& symbolIndex);
    // A GS1 element string in ASCII with FNC1 (BAD_DATA if rejected, MESSAGE_TOO_BIG if too long).
    virtual void compactGs1(ByteView message, ByteVector& codewords, int32_t& symbolIndex);
    // As compactGs1 for an element string already rewritten (AI digits and data, gs1Separator
    // where FNC1 stands), as parseGs1ElementString or the dictionary path writes it.
    void compactGs1Rewritten(ByteView elementString, ByteVector& codewords, int32_t& symbolIndex);

  private:
    // Hands the frame to the compactor unless it is the default one, which the compactor already has.
    void frameCompactor(DataMatrixBaseCompactor& compactor) const;

    CompactionFrame frame;
    bool framed = false;
};

}  // namespace dmx
