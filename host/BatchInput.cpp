#include "BatchInput.h"

namespace pmphost {

std::vector<BatchMessage> splitMessages(const std::string& input, bool nulSeparated) {
    const char separator = nulSeparated ? '\0' : '\n';
    std::vector<BatchMessage> messages;
    size_t start = 0;
    while (start < input.size()) {
        size_t end = input.find(separator, start);
        const size_t next = end == std::string::npos ? input.size() : end + 1;
        if (end == std::string::npos) {
            end = input.size();
        }
        if (!nulSeparated && end > start && input[end - 1] == '\r' && end < input.size()) {
            --end;
        }
        messages.push_back({messages.size() + 1, input.substr(start, end - start)});
        start = next;
    }
    return messages;
}

}  // namespace pmphost
