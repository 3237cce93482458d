#include "batch/BatchInput.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "system/FileError.h"
#include "system/Platform.h"

namespace pmphost {
namespace {
constexpr size_t bufferSize = 65536;
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
}  // namespace

BatchInput::BatchInput(const std::string& name, bool nulSeparated)
    : label(name == "-" ? std::string("standard input") : name),
      separator(nulSeparated ? '\0' : '\n'),
      descriptor(platform::openForReading(name)),
      ownsDescriptor(name != "-"),
      buffer(bufferSize) {
    if (descriptor < 0) {
        throw FileError("cannot open " + name, errnoCode(errno));
    }
    if (platform::isFolder(descriptor)) {
        closeIfOwned();
        throw FileError("cannot read " + label, errnoCode(EISDIR));
    }
    // Counting needs a second pass over the input, which only a regular file allows.
    if (const std::optional<uint64_t> start = platform::regularFilePosition(descriptor)) {
        try {
            counted = countMessages();
            if (!platform::seekTo(descriptor, *start)) {
                throw FileError("cannot read " + label, errnoCode(errno));
            }
        } catch (const FileError&) {
            closeIfOwned();
            throw;
        }
        begin = end = 0;
        finished = false;
        atStart = true;
    }
}

BatchInput::~BatchInput() {
    closeIfOwned();
}

void BatchInput::closeIfOwned() {
    if (descriptor >= 0 && ownsDescriptor) {
        platform::closeDescriptor(descriptor);
        descriptor = -1;
    }
}

bool BatchInput::refill(int wakeDescriptor) {
    if (finished) {
        return false;
    }
    const platform::ReadResult read =
        platform::readOrWake(descriptor, buffer.data(), buffer.size(), wakeDescriptor);
    if (read.error != 0) {
        throw FileError("cannot read " + label, errnoCode(read.error));
    }
    begin = 0;
    end = read.count;
    woken = read.woken;
    finished = read.woken || read.count == 0;
    // The first read of a file holds its first bytes; a pipe whose first read brings fewer than
    // three bytes keeps a mark split over reads, which no editor's file makes.
    if (atStart && separator == '\n' &&
        std::string_view(buffer.data(), end).substr(0, byteOrderMark.size()) == byteOrderMark) {
        begin = byteOrderMark.size();
    }
    atStart = false;
    return !finished;
}

size_t BatchInput::countMessages() {
    size_t messages = 0;
    bool inMessage = false;  // bytes seen since the last separator
    while (refill(-1)) {
        for (const char* at = buffer.data() + begin; at < buffer.data() + end;) {
            const void* found = std::memchr(at, separator, static_cast<size_t>(buffer.data() + end - at));
            if (found == nullptr) {
                inMessage = true;
                break;
            }
            ++messages;
            inMessage = false;
            at = static_cast<const char*>(found) + 1;
        }
    }
    return messages + (inMessage ? 1 : 0);
}

std::optional<BatchMessage> BatchInput::next(int wakeDescriptor) {
    BatchMessage message;
    bool inMessage = false;
    for (;;) {
        if (begin == end) {
            if (!refill(wakeDescriptor)) {
                // An interruption drops the message it cut short.
                if (!inMessage || woken) {
                    return std::nullopt;
                }
                // The last message has no separator; a CR at its end is its own byte.
                break;
            }
            if (begin == end) {
                continue;  // a first read that held only the byte order mark
            }
        }
        inMessage = true;
        const char* from = buffer.data() + begin;
        const auto* found = static_cast<const char*>(std::memchr(from, separator, end - begin));
        const size_t taken = static_cast<size_t>((found != nullptr ? found : buffer.data() + end) - from);
        if (!message.tooLong && message.bytes.size() + taken > longestMessage) {
            message.tooLong = true;
            message.bytes = std::string();
        }
        if (!message.tooLong) {
            message.bytes.append(from, taken);
        }
        begin += taken;
        if (found != nullptr) {
            ++begin;
            if (separator == '\n' && !message.bytes.empty() && message.bytes.back() == '\r') {
                message.bytes.pop_back();
            }
            break;
        }
    }
    message.line = ++lastLine;
    return message;
}

}  // namespace pmphost
