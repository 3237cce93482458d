// pmphost's parsers of what a user or a plug-in hands it. The first input byte chooses:
//   even: the rest is the data codewords of a symbol, as --explain reads them back from an image
//         (another plug-in may make any): the segments must describe every codeword, in order,
//         without gaps; a segment may share its first codeword with the one before, as an EDIFACT
//         unlatch does with the value before it when both end in one codeword;
//   odd:  the rest is an encode command line, its arguments separated by NUL bytes, read as far as
//         the generation parameters and the image style, so that every option's value is parsed:
//         a bad one must be refused as a usage error, nothing else.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "base/CommandLine.h"
#include "base/HostError.h"
#include "output/OutputStyle.h"
#include "readback/DataCodewordReader.h"
#include "request/EncodeSettings.h"
#include "request/ParameterMapping.h"

namespace {

[[noreturn]] void fail(const char* what, size_t value) {
    std::fprintf(stderr, "host parser invariant broken: %s (%zu)\n", what, value);
    std::abort();
}

void readCodewords(std::span<const uint8_t> codewords) {
    size_t next = 0;
    for (const pmphost::CodewordSegment& segment : pmphost::readDataCodewords(codewords)) {
        const bool follows = segment.first == next || (next > 0 && segment.first == next - 1);
        if (!follows || segment.count == 0) {
            fail("a segment that does not follow the one before", segment.first);
        }
        next = segment.first + segment.count;
    }
    if (next != codewords.size()) {
        fail("codewords left undescribed", codewords.size() - next);
    }
}

void readCommandLine(std::span<const uint8_t> bytes) {
    std::vector<std::string> arguments(1);
    for (const uint8_t byte : bytes) {
        if (byte == 0) {
            arguments.emplace_back();
        } else {
            arguments.back() += static_cast<char>(byte);
        }
    }
    std::vector<pmphost::OptionSpec> accepted = pmphost::EncodeSettings::options();
    accepted.insert(accepted.end(), pmphost::OutputStyle::options().begin(),
                    pmphost::OutputStyle::options().end());
    try {
        const pmphost::CommandLine line(accepted, arguments);
        pmphost::buildParameters(pmphost::EncodeSettings::fromCommandLine(line));
        pmphost::OutputStyle::fromCommandLine(line);
    } catch (const pmphost::UsageError&) {
        // A refusal, as the user would see it.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::span<const uint8_t> rest(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        readCodewords(rest);
    } else {
        readCommandLine(rest);
    }
    return 0;
}
