#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "corvane_pmp.h"

namespace dmxfuzz {

// One host request read from a fuzz input (EncodeInputFormat.h). Every buffer the records point
// at, the record array and the message are separate allocations of exactly their size, so a read
// past any of them is caught by AddressSanitizer.
class EncodeRequest {
  public:
    explicit EncodeRequest(FuzzInput& input);

    const GenParamRecord* params() const { return records.get(); }
    uint32_t paramCount() const { return count; }
    const MessageRecord& message() const { return messageRecord; }

    // The first record named "gs1" is an Int of value 1, so the encoder takes the GS1 path.
    bool gs1Requested() const;
    // Some reading of the parameters could ask for an image of between 1 MiB and 4 GiB: one too
    // big for a fuzzing process to allocate, yet small enough for a result record to describe.
    bool mayAskForLargeImage() const;

  private:
    void readRecord(FuzzInput& input, GenParamRecord& record);
    void readBytesValue(FuzzInput& input, GenParamRecord& record);
    const GenParamRecord* firstNamed(std::string_view name) const;
    std::vector<double> doublesNamed(std::string_view name) const;

    std::unique_ptr<GenParamRecord[]> records;
    uint32_t count = 0;
    std::vector<std::unique_ptr<uint8_t[]>> byteStrings;
    std::unique_ptr<uint8_t[]> messageBytes;
    MessageRecord messageRecord{};
};

}  // namespace dmxfuzz
