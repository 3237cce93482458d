#include "OutputFile.h"

#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#include "HostError.h"

namespace pmphost {
namespace {

// The name's length does not depend on the target's, so any valid target name works.
std::filesystem::path temporaryBeside(const std::filesystem::path& target) {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    char name[32];
    std::snprintf(name, sizeof name, ".pmphost-%016llx.tmp", static_cast<unsigned long long>(generator()));
    return target.parent_path() / name;
}

// The file the bytes end up in: symlinks are followed, so the link itself stays a link.
std::filesystem::path finalTarget(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? path : resolved;
}

// FIFOs and devices cannot be replaced by a renamed file: the reader or the device would never see
// the bytes (and /dev/null would turn into a regular file). A folder is left to the rename, which
// refuses it.
bool isWrittenInPlace(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
           !std::filesystem::is_directory(status);
}

}  // namespace

OutputFile::OutputFile(const std::filesystem::path& path) : target(path), destination(finalTarget(path)) {
    if (isWrittenInPlace(destination)) {
        file.open(destination, std::ios::binary);
        if (!file.is_open()) {
            throw InputOutputError("cannot open " + target.string());
        }
        return;
    }
    for (int attempt = 0; attempt < 8 && !file.is_open(); ++attempt) {
        temporary = temporaryBeside(destination);
        std::error_code error;
        if (!std::filesystem::exists(temporary, error)) {
            file.open(temporary, std::ios::binary | std::ios::trunc);
        }
    }
    if (!file.is_open()) {
        throw InputOutputError(
            "cannot create a file in " +
            (destination.has_parent_path() ? destination.parent_path().string() : std::string(".")) +
            " for " + target.string());
    }
}

OutputFile::~OutputFile() {
    if (!committed && !temporary.empty()) {
        file.close();
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
    }
}

void OutputFile::commit() {
    file.flush();
    const bool written = file.good();
    file.close();
    if (!written || file.fail()) {
        throw InputOutputError("cannot write " + target.string());
    }
    if (!temporary.empty()) {
        std::error_code error;
        std::filesystem::rename(temporary, destination, error);
        if (error) {
            throw InputOutputError("cannot create " + target.string() + ": " + error.message());
        }
    }
    committed = true;
}

bool isSameFile(const std::filesystem::path& first, const std::filesystem::path& second) {
    std::error_code error;
    return std::filesystem::equivalent(first, second, error) && !error;
}

}  // namespace pmphost
