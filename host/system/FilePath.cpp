#include "system/FilePath.h"

#if !defined(_WIN32)

#include <string_view>
#include <vector>

namespace pmphost {
namespace {

// Where the extension of a file name starts; npos when it has none.
size_t extensionStart(const std::string& name) {
    if (name == "." || name == "..") {
        return std::string::npos;
    }
    const size_t dot = name.rfind('.');
    return dot == 0 ? std::string::npos : dot;
}

// Only separators: the root, which is its own parent and its own normal form, written as it is.
bool isRootOnly(const std::string& text) {
    return !text.empty() && text.find_first_not_of('/') == std::string::npos;
}

}  // namespace

FilePath FilePath::filename() const {
    if (text.empty() || text.back() == '/') {
        return {};
    }
    const size_t slash = text.rfind('/');
    return text.substr(slash == std::string::npos ? 0 : slash + 1);
}

FilePath FilePath::parent_path() const {
    if (isRootOnly(text)) {
        return *this;
    }
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    size_t end = slash + 1;
    while (end > 0 && text[end - 1] == '/') {
        --end;
    }
    return end == 0 ? std::string("/") : text.substr(0, end);
}

FilePath FilePath::stem() const {
    std::string name = filename().text;
    const size_t start = extensionStart(name);
    return start == std::string::npos ? name : name.substr(0, start);
}

FilePath FilePath::extension() const {
    std::string name = filename().text;
    const size_t start = extensionStart(name);
    return start == std::string::npos ? std::string() : name.substr(start);
}

FilePath FilePath::lexically_normal() const {
    if (text.empty() || isRootOnly(text)) {
        return *this;
    }
    std::vector<std::string_view> kept;
    // Whether the normal form ends with a separator: a path that names a folder ("a/", "a/.", "a/b/..").
    bool endsAsFolder = false;
    const std::string_view all(text);
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find('/', start);
        if (end == std::string_view::npos) {
            end = all.size();
        }
        const std::string_view element = all.substr(start, end - start);
        start = end + 1;
        if (element.empty()) {
            continue;  // a doubled or leading separator
        }
        endsAsFolder = false;
        if (element == ".") {
            endsAsFolder = true;
        } else if (element == ".." && !kept.empty() && kept.back() != "..") {
            kept.pop_back();
            endsAsFolder = true;
        } else if (element == ".." && is_absolute()) {
            // ".." of the root is the root.
        } else {
            kept.push_back(element);
        }
    }
    endsAsFolder = endsAsFolder || text.back() == '/';
    std::string normal = is_absolute() ? "/" : "";
    for (size_t at = 0; at < kept.size(); ++at) {
        normal.append(kept[at]);
        if (at + 1 < kept.size()) {
            normal += '/';
        }
    }
    if (kept.empty()) {
        return is_absolute() ? normal : std::string(".");
    }
    if (endsAsFolder && kept.back() != "..") {
        normal += '/';
    }
    return normal;
}

FilePath& FilePath::operator/=(const FilePath& next) {
    if (next.is_absolute()) {
        text = next.text;
        return *this;
    }
    if (!text.empty() && text.back() != '/') {
        text += '/';
    }
    text += next.text;
    return *this;
}

}  // namespace pmphost

#endif
