#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ImageFiles.h"
#include "ParamRecords.h"
#include "PmphostProcess.h"

namespace clitest {

// A fresh folder for one test's files, removed with everything in it at the end.
class ScratchFolder {
  public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    const std::filesystem::path& path() const { return folder; }
    std::filesystem::path operator/(const std::string& name) const { return folder / name; }
    // The names of the entries in the folder, sorted (temporary files included).
    std::vector<std::string> entries() const;
    std::filesystem::path write(const std::string& name, std::string_view bytes) const;

  private:
    std::filesystem::path folder;
};

std::string readFileBytes(const std::filesystem::path& path);

// The image the plug-in itself makes for these parameter records, through its function table.
RasterImage encodeDirectly(const dmxtest::ParamRecords& params, std::string_view message);

// Ghostscript with -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop and these arguments; nothing when
// this build found no Ghostscript.
std::optional<ProcessResult> runGhostscript(const std::vector<std::string>& arguments);

// The message the independent decoders read from the image; empty when neither can.
std::optional<std::string> decodeImage(const RasterImage& image);

}  // namespace clitest
