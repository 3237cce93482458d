#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "BatchInput.h"
#include "EncodeRequest.h"
#include "ImageFormat.h"
#include "ImageWriter.h"
#include "ProgressBar.h"
#include "corvane_pmp.hpp"

namespace pmphost {

// What became of one message.
struct BatchOutcome {
    enum class Status { written, encodeFailed, writeFailed };
    Status status = Status::encodeFailed;
    std::string reason;                 // why, when it failed
    std::vector<std::string> warnings;  // what the GS1 checks found
};

// The image file of a message: the line number, zero-padded to the width of the last one.
std::filesystem::path batchOutputPath(const std::filesystem::path& folder, size_t line, size_t lastLine,
                                      ImageFormat format);

// Encodes messages on several threads, each with its own encoder object of one plug-in, and
// writes one image per message into a folder.
class BatchRunner {
  public:
    BatchRunner(const pmp::Interface& plugin, const EncodeRequest& request, const ImageWriter& writer,
                ImageFormat format, std::filesystem::path folder);

    // One outcome per message, in order. Throws PluginLoadError when an encoder cannot be made.
    std::vector<BatchOutcome> run(const std::vector<BatchMessage>& messages, size_t jobs,
                                  ProgressBar* progress) const;

  private:
    BatchOutcome encodeOne(const pmp::Encoder& encoder, const BatchMessage& message, size_t lastLine) const;

    const pmp::Interface& plugin;
    const EncodeRequest& request;
    const ImageWriter& writer;
    ImageFormat format;
    std::filesystem::path folder;
    std::optional<double> pixelsPerInch;
};

}  // namespace pmphost
