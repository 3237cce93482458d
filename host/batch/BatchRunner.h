#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "batch/BatchInput.h"
#include "batch/FailureLog.h"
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

// What a batch came to. The failed messages are logged as the batch goes (FailureLog.h), and
// the GS1 warnings handed on (BatchRunner::run), so that neither grows memory with the input.
struct BatchSummary {
    size_t written = 0;
    FailureLog failures;       // in line order
    bool writeFailed = false;  // an image could not be written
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

    // Receives the GS1 warnings of the messages in line order, each line's in the order the checks
    // found them, as soon as every line before has been encoded; called under a lock that the
    // progress bar's drawing also takes.
    using WarningSink = std::function<void(size_t line, const std::string& warning)>;

    // Runs the batch until the input ends, the folder fails for good, or an InterruptionWatch
    // sees a signal. warn may be empty (the warnings are dropped). Throws PluginLoadError when an
    // encoder cannot be made.
    BatchSummary run(BatchInput& input, size_t jobs, ProgressBar* progress, const WarningSink& warn) const;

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
