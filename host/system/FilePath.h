#pragma once

#include <string>
#include <utility>

#if defined(_WIN32)
#include <filesystem>
#endif

namespace pmphost {

#if defined(_WIN32)

// Windows names files in UTF-16: the standard library's path converts to them.
using FilePath = std::filesystem::path;

#else

// A POSIX path, its bytes as given, with the part of std::filesystem::path's interface that pmphost
// uses, by the same rules (and so by the same names, one type on every system). std::filesystem
// itself would link the C++ runtime's locale and stream machinery into pmphost (its path
// conversions need them): 2 400 relocations and 11 page faults at the start of every run.
class FilePath {
  public:
    FilePath() = default;
    // Implicit, as std::filesystem::path's: a string is a path.
    FilePath(std::string path) : text(std::move(path)) {}
    FilePath(const char* path) : text(path) {}

    const std::string& string() const { return text; }
    const char* c_str() const { return text.c_str(); }
    bool empty() const { return text.empty(); }
    void clear() { text.clear(); }
    bool is_absolute() const { return !text.empty() && text.front() == '/'; }

    // The last element; empty when the path ends with a separator (a folder).
    FilePath filename() const;
    // The path without its last element and the separators before it; the root stays the root.
    FilePath parent_path() const;
    bool has_parent_path() const { return !parent_path().empty(); }
    // The file name without its extension, and the extension from its last dot (none for ".", ".."
    // and a name whose only dot is its first character).
    FilePath stem() const;
    FilePath extension() const;
    // Without "." elements, doubled separators and "name/.." pairs; "." for a path that is left empty.
    FilePath lexically_normal() const;

    // Appends an element with one separator between; an absolute path replaces this one.
    FilePath& operator/=(const FilePath& next);
    friend FilePath operator/(FilePath first, const FilePath& second) { return first /= second; }

  private:
    std::string text;
};

#endif

}  // namespace pmphost
