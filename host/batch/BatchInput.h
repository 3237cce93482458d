#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pmphost {

// One message of a batch and the number of its line (or NUL-separated record), from 1.
struct BatchMessage {
    size_t line = 0;
    std::string bytes;
    // Longer than BatchInput::longestMessage: its bytes were skipped, not kept.
    bool tooLong = false;
};

// The messages of a batch input (a file, or standard input for "-"), read one at a time, so that
// memory stays bounded whatever the size of the input. A message ends at each LF (a CR before it
// belongs to the line break), or with nulSeparated at each NUL byte and nothing else. A separator
// at the very end starts no further message; an empty line in between is an empty message. A UTF-8
// byte order mark at the start of line-separated input is not part of the first line (editors
// write one); NUL-separated messages are bytes as they stand.
class BatchInput {
  public:
    // Far more than any Data Matrix symbol holds: a longer message is reported, not kept.
    static constexpr size_t longestMessage = size_t{1} << 20;

    // Opens the input; a regular file (standard input too, when it is one) is read through once to
    // count its messages, then read again from where it stood. Throws FileError.
    BatchInput(const std::string& name, bool nulSeparated);
    BatchInput(const BatchInput&) = delete;
    BatchInput& operator=(const BatchInput&) = delete;
    ~BatchInput();

    // The number of messages, when the input could be counted before reading it.
    std::optional<size_t> count() const { return counted; }
    // The next message, or nothing at the end of the input or when wakeDescriptor (if not -1)
    // became readable (an interruption) while waiting for input. Throws FileError.
    std::optional<BatchMessage> next(int wakeDescriptor);

  private:
    // Reads more bytes into the buffer; false at the end of the input or when woken.
    bool refill(int wakeDescriptor);
    size_t countMessages();
    void closeIfOwned();

    std::string label;  // the file name, or "standard input"
    char separator;
    int descriptor;
    bool ownsDescriptor;  // not standard input
    std::optional<size_t> counted;
    std::vector<char> buffer;
    size_t begin = 0;  // the unread bytes of the buffer are [begin, end)
    size_t end = 0;
    size_t lastLine = 0;
    bool finished = false;
    bool woken = false;
    bool atStart = true;  // the next read is the first of a pass over the input
};

}  // namespace pmphost
