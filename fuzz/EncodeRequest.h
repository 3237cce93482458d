#pragma once

#include <cstdint>
#include <memory>
#include <optional>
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
    // The parameters might ask for an image of between 1 MiB and 4 GiB: too big to allocate on
    // every fuzz input, yet small enough for a result record to describe, so no error either.
    // Larger requests stay in: they must fail without an allocation.
    bool mayAskForLargeImage() const;

  private:
    void readRecord(FuzzInput& input, GenParamRecord& record);
    void readBytesValue(FuzzInput& input, GenParamRecord& record);
    const GenParamRecord* firstNamed(std::string_view name) const;
    std::optional<double> firstDouble(std::string_view name) const;

    std::unique_ptr<GenParamRecord[]> records;
    uint32_t count = 0;
    std::vector<std::unique_ptr<uint8_t[]>> byteStrings;
    std::unique_ptr<uint8_t[]> messageBytes;
    MessageRecord messageRecord{};
};

}  // namespace dmxfuzz
