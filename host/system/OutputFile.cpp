#include "system/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include "system/FileError.h"

namespace pmphost {
namespace {

using Entry = platform::OpenFolder::Entry;

// The name's length does not depend on the target's, so any valid target name works.
std::string temporaryNameBeside() {
    static thread_local std::mt19937_64 generator{platform::randomSeed()};
    char name[32];
    std::snprintf(name, sizeof name, ".pmphost-%016llx.tmp", static_cast<unsigned long long>(generator()));
    return name;
}

// The file the bytes end up in: symlinks are followed, so the link itself stays a link.
FilePath finalTarget(const FilePath& path) {
    std::error_code error;
    FilePath resolved = platform::weaklyCanonical(path, error);
    return error ? path : resolved;
}

std::string folderOf(const FilePath& path) {
    return path.has_parent_path() ? path.parent_path().string() : std::string(".");
}

}  // namespace

OutputFile::OutputFile(const FilePath& path) : target(path), name(path.filename().string()) {
    std::error_code error;
    ownFolder.emplace(path.parent_path(), error);
    if (error) {
        throw FileError("cannot create a file in " + folderOf(path) + " for " + target.string(), error);
    }
    open(*ownFolder, false);
}

OutputFile::OutputFile(const platform::OpenFolder& in, std::string fileName, FilePath shownAs, bool knownNew)
    : target(std::move(shownAs)), name(std::move(fileName)) {
    open(in, knownNew);
}

// One look-up of the name, if any, decides how the file is written. (A look-up of a missing name
// waits on the folder's lock, which every new name in it takes: avoided, threads create in parallel.)
void OutputFile::open(const platform::OpenFolder& in, bool knownNew) {
    folder = &in;
    Entry entry;
    entry.kind = Entry::Kind::missing;
    if (!knownNew) {
        entry = folder->lookUp(name);
    }
    if (entry.kind == Entry::Kind::symlink) {
        const FilePath resolved = finalTarget(folder->path() / name);
        std::error_code error;
        ownFolder.emplace(resolved.parent_path(), error);
        if (error) {
            throw FileError("cannot create a file in " + folderOf(resolved) + " for " + target.string(),
                            error);
        }
        folder = &*ownFolder;
        name = resolved.filename().string();
        entry = folder->lookUp(name);
    }
    // FIFOs and devices cannot be replaced by a renamed file: the reader or the device would never
    // see the bytes (and /dev/null would turn into a regular file). A file of several hard links
    // would lose the others' share of the new image. A folder is left to the rename, which refuses it.
    if (entry.kind == Entry::Kind::other || (entry.kind == Entry::Kind::regular && entry.links > 1)) {
        openInPlace();
    } else if (entry.kind == Entry::Kind::missing && (file = folder->createUnnamed()) >= 0) {
        way = Way::unnamed;
    } else {
        openTemporary(entry);
    }
    sink.emplace(file);
}

void OutputFile::openInPlace() {
    way = Way::inPlace;
    file = folder->createNamed(name, false);
    if (file < 0) {
        throw FileError("cannot open " + target.string(), errnoCode(errno));
    }
}

void OutputFile::openTemporary(const Entry& replaced) {
    way = Way::temporary;
    // A random name that exists already is tried again; any other failure is the folder's.
    int reason = EEXIST;
    for (int attempt = 0; attempt < 8 && file < 0 && reason == EEXIST; ++attempt) {
        temporaryName = temporaryNameBeside();
        file = folder->createNamed(temporaryName, true);
        reason = errno;
    }
    if (file < 0) {
        temporaryName.clear();
        throw FileError(
            "cannot create a file in " + folderOf(folder->path() / name) + " for " + target.string(),
            errnoCode(reason));
    }
    // The replaced image's permission bits, which the umask may have cut from the new file's.
    if (replaced.kind == Entry::Kind::regular && !platform::OpenFolder::setMode(file, replaced.mode)) {
        throw FileError("cannot create " + target.string(), errnoCode(errno));
    }
}

OutputFile::~OutputFile() {
    if (file >= 0) {
        platform::closeWritten(file);
    }
    if (!committed && !temporaryName.empty()) {
        folder->remove(temporaryName);
    }
}

void OutputFile::write(const std::function<void(ByteSink&)>& produce) {
    writeThrough(*sink, produce, "cannot write " + target.string());
}

// The unnamed file gets its name while it is open. Where the name was taken since the look-up, it
// is linked under a temporary name instead, renamed over the name once closed (as a temporary file
// is), so the image still appears whole. True when it was linked under its name.
bool OutputFile::nameUnnamed() {
    std::error_code error = folder->linkUnnamed(file, name);
    if (!error) {
        return true;
    }
    for (int attempt = 0; attempt < 8 && error == std::errc::file_exists; ++attempt) {
        temporaryName = temporaryNameBeside();
        error = folder->linkUnnamed(file, temporaryName);
    }
    if (error) {
        temporaryName.clear();
        throw FileError("cannot create " + target.string(), error);
    }
    return false;
}

void OutputFile::commit() {
    writeThrough(
        *sink, [](ByteSink&) {}, "cannot write " + target.string());
    const bool named = way == Way::unnamed && nameUnnamed();
    const int closing = file;
    file = -1;
    if (const int reason = platform::closeWritten(closing); reason != 0) {
        // The name was free before this file took it: without it, no file is left, as on any
        // failure.
        if (named) {
            folder->remove(name);
        }
        throw FileError("cannot write " + target.string(), errnoCode(reason));
    }
    if (!temporaryName.empty()) {
        if (const std::error_code error = folder->rename(temporaryName, name)) {
            throw FileError("cannot create " + target.string(), error);
        }
    }
    committed = true;
}

}  // namespace pmphost
