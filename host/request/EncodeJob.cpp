#include "request/EncodeJob.h"

#include "system/ByteSink.h"
#include "system/Interruption.h"
#include "system/OutputFile.h"
#include "system/Platform.h"

namespace pmphost {

EncodeJob::EncodeJob(const EncodeRequest& encodeRequest, const ImageWriter* imageWriter)
    : request(encodeRequest),
      writer(imageWriter),
      pixelsPerInch(encodeRequest.parameters().firstDouble("Resolution")) {}

Gs1Review EncodeJob::review(const std::string& message) const {
    return reviewGs1Message(message, request.gs1Checking(), request.digitalLinkStem());
}

std::optional<EncodeFailure> EncodeJob::encode(const pmp::Encoder& encoder, const std::string& message,
                                               const std::function<void(const MonoBitmap&)>& use) const {
    pmp::Image image;
    if (std::optional<EncodeFailure> failure = request.encode(encoder, message, image)) {
        return failure;
    }
    use(MonoBitmap::fromRecord(image.record()));
    return std::nullopt;
}

std::string EncodeJob::readable(const std::string& sent) const {
    std::string text = sent;
    if (request.gs1Checking() == Gs1Checking::dictionary) {
        for (size_t at = text.find("\\("); at != std::string::npos; at = text.find("\\(", at + 1)) {
            text.erase(at, 1);
        }
    }
    return text;
}

void EncodeJob::writeFile(const MonoBitmap& bitmap, const std::string& message, const FilePath& path,
                          Interruption interruption) const {
    std::optional<InterruptionWatch> watch;
    watchIf(interruption, watch);
    OutputFile file(path);
    writeInto(file, bitmap, message, watch);
}

void EncodeJob::writeFile(const MonoBitmap& bitmap, const std::string& message,
                          const platform::OpenFolder& folder, const std::string& name, bool knownNew,
                          Interruption interruption) const {
    std::optional<InterruptionWatch> watch;
    watchIf(interruption, watch);
    OutputFile file(folder, name, folder.path() / name, knownNew);
    writeInto(file, bitmap, message, watch);
}

// The watch is set before the output file is made, so that a signal in between cannot end the
// process with a temporary file left behind.
void EncodeJob::watchIf(Interruption interruption, std::optional<InterruptionWatch>& watch) {
    if (interruption == Interruption::ownWatch) {
        watch.emplace();
    }
}

void EncodeJob::writeInto(OutputFile& file, const MonoBitmap& bitmap, const std::string& message,
                          std::optional<InterruptionWatch>& watch) const {
    // A FIFO or a device is written in place, and a blocked write to it must stay interruptible.
    // (The watch outlives the write; the file object, its caller's, is removed after.)
    if (watch && !file.replacesTarget()) {
        watch.reset();
    }
    file.write([&](ByteSink& out) { writer->write(bitmap, message, pixelsPerInch, out); });
    if (const int signal = InterruptionWatch::signalCaught(); watch && signal != 0) {
        throw InterruptedError(signal);
    }
    file.commit();
}

void EncodeJob::writeStandardOutput(const MonoBitmap& bitmap, const std::string& message) const {
    platform::setBinaryMode(stdout);
    writeToStandardOutput([&](ByteSink& out) { writer->write(bitmap, message, pixelsPerInch, out); });
}

}  // namespace pmphost
