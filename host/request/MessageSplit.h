#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/CommandLine.h"
#include "corvane_pmp.hpp"
#include "image/MonoBitmap.h"
#include "output/ImageWriter.h"
#include "request/EncodeJob.h"
#include "request/EncodeRequest.h"
#include "request/EncodeSettings.h"

namespace pmphost {

// A message in the fewest symbols of one size (at most 16), each a Structured Append part with one
// file identifier (--split): the smallest size that gives that fewest count, among the sizes the
// settings allow (--size, --shape, --min-size, --max-size). A part never cuts a UTF-8 sequence
// (--utf8, --eci 26) nor a GS1 element (--gs1: each part is an element string of its own, whose
// elements may need an AI of another part: the GS1 checks judge the whole message before).
class MessageSplit {
  public:
    // fileId: --file-id, else one derived from each message, so that a run repeats. Throws
    // UsageError for the options a split cannot take (--structured-append, --reader-programming).
    MessageSplit(const EncodeSettings& settings, std::optional<int32_t> fileId);

    // --split and --file-id N, for encode's and batch's option tables.
    static const std::vector<OptionSpec>& options();
    // The split the command line asks for, or nothing without --split; throws UsageError.
    static std::optional<MessageSplit> fromCommandLine(const CommandLine& line,
                                                       const EncodeSettings& settings);

    // Encodes each part in turn and hands it to use with its number (from 1), the count, the part
    // of the message it holds and the job that writes its file; on failure (more than 16 parts, a part no
    // size holds, a refusal), why, and use is not called. One part is an ordinary symbol, since a sequence
    // has two or more.
    using PartUse = std::function<void(size_t part, size_t count, const std::string& data,
                                       const EncodeJob& job, const MonoBitmap&)>;
    std::optional<EncodeFailure> encode(const pmp::Encoder& encoder, const std::string& message,
                                        const ImageWriter* writer, const PartUse& use) const;

  private:
    struct Plan {
        size_t sizeIndex = 0;
        std::vector<size_t> ends;  // where each part ends
    };
    std::vector<size_t> cutsOf(const std::string& message) const;
    // The parts of the greedy split in a size, each the longest that fits, up to limit of them (one
    // more shows that it takes more); nothing when a piece between two cuts fits no part, with why
    // in refusal.
    std::optional<std::vector<size_t>> partsIn(const pmp::Encoder& encoder, const std::string& message,
                                               const std::vector<size_t>& cuts, size_t sizeIndex,
                                               size_t limit, std::optional<EncodeFailure>& refusal) const;
    std::unique_ptr<EncodeRequest> requestFor(size_t sizeIndex, const std::string& sequence) const;

    EncodeSettings settings;
    std::optional<int32_t> fileId;
    // The allowed sizes, most preferred first, and a request to try parts in each.
    std::vector<size_t> sizes;
    std::vector<std::unique_ptr<EncodeRequest>> trials;
    bool utf8 = false;
};

// The file identifier of a message without --file-id: 1 to 64516, from its bytes.
int32_t derivedFileId(const std::string& message);

}  // namespace pmphost
