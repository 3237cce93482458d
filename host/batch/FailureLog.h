#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace pmphost {

// The failed messages of a batch, "  line N: reason", in the order they are added, as the summary
// lists them. Kept in a temporary file made at the first failure, so that memory stays small
// whatever the number of failures; in memory from where the system gives no file or a write to it
// fails.
class FailureLog {
  public:
    void add(size_t line, const std::string& reason);
    size_t count() const { return entries; }
    bool empty() const { return entries == 0; }
    // Writes every entry to out, in order.
    void writeTo(std::FILE* out) const;

  private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> file;
    bool fileTried = false;
    std::string kept;  // the entries after those in the file
    size_t entries = 0;
};

}  // namespace pmphost
