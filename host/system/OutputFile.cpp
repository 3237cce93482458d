#include "system/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#include "system/FileError.h"
#include "system/Platform.h"

namespace pmphost {
namespace {

// The name's length does not depend on the target's, so any valid target name works.
FilePath temporaryBeside(const FilePath& target) {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    char name[32];
    std::snprintf(name, sizeof name, ".pmphost-%016llx.tmp", static_cast<unsigned long long>(generator()));
    return target.parent_path() / name;
}

// The file the bytes end up in: symlinks are followed, so the link itself stays a link.
FilePath finalTarget(const FilePath& path) {
    std::error_code error;
    FilePath resolved = platform::weaklyCanonical(path, error);
    return error ? path : resolved;
}

// FIFOs and devices cannot be replaced by a renamed file: the reader or the device would never see
// the bytes (and /dev/null would turn into a regular file). A folder is left to the rename, which
// refuses it.
bool isWrittenInPlace(const FilePath& path) {
    return platform::fileKind(path) == platform::FileKind::other;
}

std::string folderOf(const FilePath& path) {
    return path.has_parent_path() ? path.parent_path().string() : std::string(".");
}

}  // namespace

OutputFile::OutputFile(const FilePath& path) : target(path), destination(finalTarget(path)) {
    if (isWrittenInPlace(destination)) {
        file = platform::openForWriting(destination, false);
        if (file == nullptr) {
            throw FileError("cannot open " + target.string(), errnoCode(errno));
        }
    } else {
        // A random name that exists already is tried again; any other failure is the folder's.
        int reason = EEXIST;
        for (int attempt = 0; attempt < 8 && file == nullptr && reason == EEXIST; ++attempt) {
            temporary = temporaryBeside(destination);
            file = platform::openForWriting(temporary, true);
            reason = errno;
        }
        if (file == nullptr) {
            temporary.clear();
            throw FileError("cannot create a file in " + folderOf(destination) + " for " + target.string(),
                            errnoCode(reason));
        }
    }
    sink.emplace(file);
}

OutputFile::~OutputFile() {
    if (file != nullptr) {
        std::fclose(file);
    }
    if (!committed && !temporary.empty()) {
        platform::removeFile(temporary);
    }
}

void OutputFile::write(const std::function<void(ByteSink&)>& produce) {
    writeThrough(*sink, produce, "cannot write " + target.string());
}

void OutputFile::commit() {
    writeThrough(
        *sink, [](ByteSink&) {}, "cannot write " + target.string());
    std::FILE* closing = file;
    file = nullptr;
    if (std::fclose(closing) != 0) {
        throw FileError("cannot write " + target.string(), errnoCode(errno));
    }
    if (!temporary.empty()) {
        if (const std::error_code error = platform::renameFile(temporary, destination)) {
            throw FileError("cannot create " + target.string(), error);
        }
    }
    committed = true;
}

}  // namespace pmphost
