#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "batch/BatchInput.h"
#include "batch/ProgressBar.h"
#include "corvane_pmp.hpp"
#include "output/ImageFormat.h"
#include "output/ImageWriter.h"
#include "request/EncodeJob.h"
#include "request/EncodeRequest.h"
#include "request/MessageSplit.h"
#include "system/FilePath.h"
#include "system/Platform.h"

namespace pmphost {

// What a batch came to. A failed message, and a GS1 warning, is kept as its line and the index of
// its text among the distinct texts, so that a long input with many failures costs little memory
// per failure.
struct BatchSummary {
    size_t written = 0;
    std::vector<std::string> reasons;                 // the distinct texts of failures and warnings
    std::vector<std::pair<size_t, size_t>> failures;  // (line, index into reasons), by line
    std::vector<std::pair<size_t, size_t>> warnings;  // the GS1 checks' findings, by line
    bool writeFailed = false;                         // an image could not be written
    // Why the batch ended before its input did: its output folder failed in a way that every
    // further image would repeat (no space, read-only, no permission), or reading the input failed.
    std::optional<std::string> stoppedBy;
    int signal = 0;  // SIGINT or SIGTERM that interrupted the batch, or 0
};

// What became of one message.
struct BatchOutcome {
    enum class Status { written, encodeFailed, writeFailed, folderFailed, abandoned };
    Status status = Status::encodeFailed;
    std::string reason;                 // why, when it failed
    std::vector<std::string> warnings;  // what the GS1 checks found
};

// The image file of a message: the line number, zero-padded to the width of the last one; a
// lastLine of 0 (not known) pads nothing. Part number part (from 1) of a --split: "7-2.png".
FilePath batchOutputPath(const FilePath& folder, size_t line, size_t lastLine, ImageFormat format,
                         size_t part = 0);

// Encodes messages on several threads, each with its own encoder object of one plug-in, and
// writes one image per message into a folder. The threads take the messages from the input one at
// a time as they become free, so no more than one message per thread is held.
class BatchRunner {
  public:
    // split: each message over several symbols (--split), or null.
    BatchRunner(const pmp::Interface& plugin, const EncodeRequest& request, const ImageWriter& writer,
                ImageFormat format, FilePath folder, const MessageSplit* split = nullptr);

    // Runs the batch until the input ends, the folder fails for good, or an InterruptionWatch
    // sees a signal. Throws PluginLoadError when an encoder cannot be made.
    BatchSummary run(BatchInput& input, size_t jobs, ProgressBar* progress) const;

  private:
    BatchOutcome encodeOne(const pmp::Encoder& encoder, const platform::OpenFolder& openFolder,
                           const std::unordered_set<std::string>& existing, const BatchMessage& message,
                           size_t lastLine) const;

    const pmp::Interface& plugin;
    EncodeJob job;
    const ImageWriter& writer;
    const MessageSplit* split;
    ImageFormat format;
    FilePath folder;
};

}  // namespace pmphost
