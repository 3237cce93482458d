#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pmphost {

// One message of a batch and the number of its line (or NUL-separated record), from 1.
struct BatchMessage {
    size_t line;
    std::string bytes;
};

// Splits a batch input into messages: at each LF (a CR before it belongs to the line break), or
// with nulSeparated at each NUL byte and nothing else. A separator at the very end starts no
// further message; an empty line in between is an empty message.
std::vector<BatchMessage> splitMessages(const std::string& input, bool nulSeparated);

}  // namespace pmphost
