// Runs the compaction of one message class once, after one warm-up, with callgrind's
// instrumentation on only for the measured run:
//   valgrind --tool=callgrind --instr-atstart=no dmx_compact_once CLASS auto|minimal
// CLASS is a letter a to f; auto is the compaction manager's choice, minimal the shortest
// codeword sequence over all six schemes (scripts/count-compaction-instructions.sh compares them).
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>

#include "MessageClasses.h"
#include "compaction/DataMatrixCompactorManager.h"
#include "compaction/SchemeEncoder.h"
#include "core/DataMatrixEncoderException.h"

namespace {

int32_t compact(const std::vector<uint8_t>& message, bool minimal) {
    dmx::ByteVector codewords;
    int32_t symbolIndex = -1;
    try {
        if (minimal) {
            dmx::encodeInScheme(dmx::Encodation::Minimal, {message, false, {}, {}}, codewords, symbolIndex);
        } else {
            dmx::DataMatrixCompactorManager().compactAuto(message, codewords, symbolIndex);
        }
    } catch (const dmx::DataMatrixEncoderException&) {
        return -1;
    }
    return symbolIndex;
}

}  // namespace

int main(int argc, char** argv) {
    const dmxbench::MessageClassInfo* info =
        argc == 3 && std::strlen(argv[1]) == 1 ? dmxbench::findClass(argv[1][0]) : nullptr;
    const bool minimal = argc == 3 && std::strcmp(argv[2], "minimal") == 0;
    if (info == nullptr || (!minimal && std::strcmp(argv[2], "auto") != 0)) {
        std::fprintf(stderr, "usage: %s CLASS (a to f) auto|minimal\n", argv[0]);
        return 2;
    }
    const std::vector<uint8_t> message = dmxbench::makeMessage(info->id, info->standardLength);
    const int32_t warmUp = compact(message, minimal);
    CALLGRIND_START_INSTRUMENTATION;
    const int32_t symbolIndex = compact(message, minimal);
    CALLGRIND_STOP_INSTRUMENTATION;
    if (warmUp < 0 || symbolIndex != warmUp) {
        std::fprintf(stderr, "class %c: no symbol\n", argv[1][0]);
        return 1;
    }
    std::printf("%d\n", static_cast<int>(symbolIndex));
    return 0;
}
