#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "system/ByteSink.h"
#include "system/FilePath.h"
#include "system/Platform.h"

namespace pmphost {

// A file that appears under its name only when complete: the bytes go to a file without a name in
// the same folder where the system has them (Linux), which commit() links under the name, or else
// to a temporary file that commit() renames over the target. Without commit() (a failed write, an
// exception) the target is left as it was and no temporary file remains.
// The folder is opened once and the name looked up once: a batch opens its folder for all its
// images. An image that replaces another keeps that file's permission bits. A symlink is followed
// and its final target replaced. A target with more than one hard link is rewritten in place, so
// that every name of it shows the new image (as cp does; a reader may then see it partly written),
// and so is a target that is not a regular file nor a folder (a FIFO, a device), as a shell
// redirection would. Every failure is a FileError that names the target and the system's reason.
class OutputFile {
  public:
    // Opens the folder of target. Throws FileError when the file cannot be created.
    explicit OutputFile(const FilePath& target);
    // The file name in folder, an open folder that outlives this object; shownAs names it in
    // messages. knownNew: the caller knows that the folder had no such name (a batch lists its
    // folder once), and the name is not looked up; one that appears meanwhile is replaced.
    OutputFile(const platform::OpenFolder& folder, std::string name, FilePath shownAs, bool knownNew);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Runs produce on the file's sink. When it fails (an InputOutputError) because a write
    // failed, the FileError with the system's reason is thrown in place of its own error.
    void write(const std::function<void(ByteSink&)>& produce);
    // Throws FileError when the bytes cannot be completed or the file cannot be named.
    void commit();
    // True when the bytes go to a file of their own (false: written in place).
    bool replacesTarget() const { return way != Way::inPlace; }

  private:
    enum class Way { unnamed, temporary, inPlace };

    void open(const platform::OpenFolder& in, bool knownNew);
    void openInPlace();
    void openTemporary(const platform::OpenFolder::Entry& replaced);
    void nameUnnamed();

    FilePath target;  // as given, for messages
    std::optional<platform::OpenFolder> ownFolder;
    const platform::OpenFolder* folder = nullptr;
    std::string name;           // in folder
    std::string temporaryName;  // when way is temporary
    Way way = Way::unnamed;
    int file = -1;
    std::optional<ByteSink> sink;
    bool committed = false;
};

}  // namespace pmphost
