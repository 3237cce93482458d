// The encode call through the function table, exactly as a host makes it: the fuzz input is one
// host request (EncodeInputFormat.h), symbol options included, and each result is checked against
// the record contract. That each symbol decodes to its message is checked by the host tests (the
// seeded random requests of SymbolOptionsTest), since this build links no decoder.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "EncodeRequest.h"
#include "SymbolImageCheck.h"
#include "plugin/FunctionTable.h"

namespace {

[[noreturn]] void fail(const char* what, long value) {
    std::fprintf(stderr, "encode invariant broken: %s (%ld)\n", what, value);
    std::abort();
}

struct Encoder {
    Encoder() {
        dmx::fillFunctionTable(table);
        if (table.PMPCreateObject(nullptr, PMP_TYPE_ENCODER, &object, &wrapper) != PMP_OK) {
            fail("no encoder object", 0);
        }
    }
    PMPFunctionTable table{};
    PMPObject* object = nullptr;
    PMPHostWrapper* wrapper = nullptr;
};

// The codes an encode can return. 8 is missing: placement refuses only indices that compaction
// never chooses, so it would mean a broken compactor.
constexpr std::array<int32_t, 8> encodeResults = {PMP_OK,
                                                  PMP_BAD_DATA,
                                                  PMP_BAD_ARGUMENT,
                                                  PMP_MESSAGE_TOO_BIG,
                                                  PMP_IMAGE_TOO_SMALL,
                                                  PMP_BAD_RESOLUTION,
                                                  PMP_BAD_MODULE_WIDTH,
                                                  PMP_INTERNAL_ERROR};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Encoder encoder;
    dmxfuzz::FuzzInput input(data, size);
    const dmxfuzz::EncodeRequest request(input);
    if (request.mayAskForLargeImage()) {
        return -1;  // not kept in the corpus
    }

    ImageResultRecord result;
    std::memset(&result, 0xA5, sizeof result);
    const ImageResultRecord before = result;
    const int32_t code = encoder.table.PMPEncode(encoder.object, request.params(), request.paramCount(),
                                                 &request.message(), &result);

    if (std::find(encodeResults.begin(), encodeResults.end(), code) == encodeResults.end()) {
        fail("result code not allowed", code);
    }
    if (code == PMP_BAD_DATA && !request.gs1Requested()) {
        fail("BAD_DATA outside GS1 mode", code);
    }
    if (code != PMP_OK) {
        if (std::memcmp(&result, &before, sizeof result) != 0) {
            fail("failed encode changed the result record", code);
        }
        return 0;
    }

    const std::string fault = dmxtest::symbolImageFault(result);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        fail("bad image", 0);
    }
    const ImageResultRecord delivered = result;
    const int32_t freed = encoder.table.PMPFreeResult(encoder.object, &result);
    if (freed != PMP_OK || std::memcmp(&result, &delivered, sizeof result) != 0) {
        fail("PMPFreeResult failed or changed the record", freed);
    }
    return 0;
}
