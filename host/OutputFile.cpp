#include "OutputFile.h"

#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#include "HostError.h"

namespace pmphost {
namespace {

std::filesystem::path temporaryBeside(const std::filesystem::path& target) {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(generator()));
    std::string name(1, '.');
    name.append(target.filename().string()).append(1, '.').append(suffix).append(".tmp");
    return target.parent_path() / name;
}

}  // namespace

OutputFile::OutputFile(const std::filesystem::path& path) : target(path) {
    for (int attempt = 0; attempt < 8 && !file.is_open(); ++attempt) {
        temporary = temporaryBeside(target);
        std::error_code error;
        if (!std::filesystem::exists(temporary, error)) {
            file.open(temporary, std::ios::binary | std::ios::trunc);
        }
    }
    if (!file.is_open()) {
        throw InputOutputError("cannot create a file in " +
                               (target.has_parent_path() ? target.parent_path().string() : std::string(".")) +
                               " for " + target.string());
    }
}

OutputFile::~OutputFile() {
    if (!committed) {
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
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        throw InputOutputError("cannot create " + target.string() + ": " + error.message());
    }
    committed = true;
}

bool isSameFile(const std::filesystem::path& first, const std::filesystem::path& second) {
    std::error_code error;
    return std::filesystem::equivalent(first, second, error) && !error;
}

}  // namespace pmphost
