// Runs one whole encode of a message class through the function table, after one warm-up encode,
// with callgrind's instrumentation on only for the measured encode:
//   valgrind --tool=callgrind --instr-atstart=no dmx_encode_once CLASS [ENCODATION]
// CLASS is a letter a to f, g for class b's element string in GS1 mode, or r for 3000 bytes of
// class d, which must be refused as too long for any symbol; ENCODATION, when given,
// is sent as the "encodation" parameter (e.g. minimal).
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>

#include "MessageClasses.h"
#include "TableEncoder.h"

namespace {

// Class r: random bytes that no symbol holds, refused with PMP_MESSAGE_TOO_BIG.
constexpr size_t refusedLength = 3000;

int run(char letter, const char* encodation) {
    const bool gs1Mode = letter == 'g';
    const bool refused = letter == 'r';
    const dmxbench::MessageClassInfo* info = dmxbench::findClass(refused ? 'd' : letter);
    if (info == nullptr && !gs1Mode) {
        return 2;
    }
    const std::vector<uint8_t> message =
        gs1Mode ? dmxbench::gs1ElementString()
                : dmxbench::makeMessage(info->id, refused ? refusedLength : info->standardLength);
    const int32_t expected = refused ? PMP_MESSAGE_TOO_BIG : PMP_OK;
    std::vector<dmxbench::TableEncoder::Option> options;
    if (encodation != nullptr) {
        options.emplace_back("encodation", encodation);
    }
    dmxbench::TableEncoder encoder(gs1Mode, options);
    // The warm-up fills the parameter registries and brings the code in, as in a running host.
    const int32_t warmUp = encoder.encodeAndFree(message);
    CALLGRIND_START_INSTRUMENTATION;
    const int32_t status = encoder.encodeAndFree(message);
    CALLGRIND_STOP_INSTRUMENTATION;
    if (warmUp != expected || status != expected) {
        std::fprintf(stderr, "class %c: result %d\n", letter, static_cast<int>(status));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || std::strlen(argv[1]) != 1) {
        std::fprintf(stderr,
                     "usage: %s CLASS [ENCODATION] (CLASS a to f, g: class b in GS1 mode, r: refused)\n",
                     argv[0]);
        return 2;
    }
    return run(argv[1][0], argc == 3 ? argv[2] : nullptr);
}
