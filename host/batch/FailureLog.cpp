#include "batch/FailureLog.h"

namespace pmphost {

void FailureLog::add(size_t line, const std::string& reason) {
    const std::string entry = "  line " + std::to_string(line) + ": " + reason + "\n";
    ++entries;
    if (!fileTried) {
        fileTried = true;
        file.reset(std::tmpfile());
    }
    // Once an entry is kept in memory, all later ones are, so that the order stays.
    if (file && kept.empty() && std::fwrite(entry.data(), 1, entry.size(), file.get()) == entry.size()) {
        return;
    }
    kept += entry;
}

void FailureLog::writeTo(std::FILE* out) const {
    if (file && std::fflush(file.get()) == 0) {
        std::rewind(file.get());
        char chunk[65536];
        size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
            std::fwrite(chunk, 1, got, out);
        }
    }
    std::fwrite(kept.data(), 1, kept.size(), out);
}

}  // namespace pmphost
