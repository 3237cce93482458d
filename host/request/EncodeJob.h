#pragma once

#include <functional>
#include <optional>
#include <string>

#include "corvane_pmp.hpp"
#include "gs1lint/Gs1Lint.h"
#include "image/MonoBitmap.h"
#include "output/ImageWriter.h"
#include "request/EncodeRequest.h"
#include "system/FilePath.h"
#include "system/Interruption.h"
#include "system/OutputFile.h"
#include "system/Platform.h"

namespace pmphost {

// One message to one image file, as encode and batch both take it: the GS1 checks, the encode,
// the bitmap, the file. The callers decide only what to report and where the file goes.
class EncodeJob {
  public:
    // writer may be null when no image file is written (encode with only --preview or --explain).
    EncodeJob(const EncodeRequest& request, const ImageWriter* writer);

    // What the GS1 checks find in message: why it is not sent, or what is sent in its place.
    Gs1Review review(const std::string& message) const;
    // Encodes message and hands its bitmap to use while the plug-in's image lives; on failure,
    // why, and use is not called.
    std::optional<EncodeFailure> encode(const pmp::Encoder& encoder, const std::string& message,
                                        const std::function<void(const MonoBitmap&)>& use) const;

    // The text of a symbol of sent as people read it (--hri): under the GS1 dictionary, which sends
    // element strings with each "(" of data escaped, the element string without the escapes.
    std::string readable(const std::string& sent) const;

    // How a signal during the write of a temporary file is handled: by a watch of this write's own
    // (the file is removed and InterruptedError thrown), or by the caller's watch.
    enum class Interruption { ownWatch, callersWatch };
    // Writes the bitmap of message as the image file at path, which appears only when it is complete.
    void writeFile(const MonoBitmap& bitmap, const std::string& message, const FilePath& path,
                   Interruption interruption) const;
    // The same as the file name in an open folder (a batch opens its folder once); knownNew as
    // OutputFile has it.
    void writeFile(const MonoBitmap& bitmap, const std::string& message, const platform::OpenFolder& folder,
                   const std::string& name, bool knownNew, Interruption interruption) const;
    void writeStandardOutput(const MonoBitmap& bitmap, const std::string& message) const;

  private:
    static void watchIf(Interruption interruption, std::optional<InterruptionWatch>& watch);
    void writeInto(OutputFile& file, const MonoBitmap& bitmap, const std::string& message,
                   std::optional<InterruptionWatch>& watch) const;

    const EncodeRequest& request;
    const ImageWriter* writer;
    std::optional<double> pixelsPerInch;
};

}  // namespace pmphost
