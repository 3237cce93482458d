#pragma once

#include <cstdint>
#include <vector>

#include "ParamRecords.h"
#include "corvane_pmp.h"

namespace dmxtest {

// One self-contained host request. Not copyable: the records point into their own byte strings.
struct HostRequest {
    HostRequest() = default;
    HostRequest(HostRequest&&) = default;
    HostRequest& operator=(HostRequest&&) = default;
    HostRequest(const HostRequest&) = delete;
    HostRequest& operator=(const HostRequest&) = delete;

    ParamRecords params;
    std::vector<uint8_t> message;
};

// What one encode gave: the result code and, on success, the image.
struct EncodeOutcome {
    int32_t code = -1;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;

    bool operator==(const EncodeOutcome&) const = default;
};

// The request of the mix for this seed, the same for the same seed: every parameter set, GS1 mode
// with accepted and rejected element strings, digits, text, binary and long messages, and requests
// that fail with each parameter and size error. Images stay small (a few hundred pixels a side).
HostRequest mixedRequest(uint64_t seed);

// Encodes the request with encoder through table and frees a successful result.
EncodeOutcome encodeThrough(const PMPFunctionTable& table, PMPObject* encoder, const HostRequest& request);

}  // namespace dmxtest
