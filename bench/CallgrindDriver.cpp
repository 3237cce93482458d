// Runs one whole encode of a message class through the function table, after one warm-up encode,
// with callgrind's instrumentation on only for the measured encode:
//   valgrind --tool=callgrind --instr-atstart=no dmx_encode_once CLASS
// CLASS is a letter a to f, or g for class b's element string in GS1 mode.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>

#include "MessageClasses.h"
#include "TableEncoder.h"

namespace {

int run(char letter) {
    const dmxbench::MessageClassInfo* info = dmxbench::findClass(letter);
    const bool gs1Mode = letter == 'g';
    if (info == nullptr && !gs1Mode) {
        return 2;
    }
    const std::vector<uint8_t> message =
        gs1Mode ? dmxbench::gs1ElementString() : dmxbench::makeMessage(info->id, info->standardLength);
    dmxbench::TableEncoder encoder(gs1Mode);
    // The warm-up fills the parameter registries and brings the code in, as in a running host.
    const int32_t warmUp = encoder.encodeAndFree(message);
    CALLGRIND_START_INSTRUMENTATION;
    const int32_t status = encoder.encodeAndFree(message);
    CALLGRIND_STOP_INSTRUMENTATION;
    if (warmUp != PMP_OK || status != PMP_OK) {
        std::fprintf(stderr, "class %c: result %d\n", letter, static_cast<int>(status));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::strlen(argv[1]) != 1) {
        std::fprintf(stderr, "usage: %s CLASS (a to f, or g: class b in GS1 mode)\n", argv[0]);
        return 2;
    }
    return run(argv[1][0]);
}
