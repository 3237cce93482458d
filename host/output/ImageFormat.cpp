#include "output/ImageFormat.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "base/ChoiceList.h"

namespace pmphost {
namespace {

const std::pair<ImageFormat, const char*> formatNames[] = {{ImageFormat::png, "png"},
                                                           {ImageFormat::svg, "svg"},
                                                           {ImageFormat::pbm, "pbm"},
                                                           {ImageFormat::eps, "eps"},
                                                           {ImageFormat::pdf, "pdf"}};

}  // namespace

std::optional<ImageFormat> formatNamed(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    for (const auto& [format, formatName] : formatNames) {
        if (lower == formatName) {
            return format;
        }
    }
    return std::nullopt;
}

std::optional<ImageFormat> formatOfPath(const FilePath& path) {
    const std::string extension = path.extension().string();
    if (extension.size() < 2) {
        return std::nullopt;
    }
    return formatNamed(extension.substr(1));
}

std::string formatTitle(ImageFormat format) {
    std::string title = extensionOf(format).substr(1);
    std::transform(title.begin(), title.end(), title.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return title;
}

std::string extensionOf(ImageFormat format) {
    for (const auto& [known, formatName] : formatNames) {
        if (known == format) {
            return std::string(".") + formatName;
        }
    }
    return std::string();
}

std::string formatChoices(bool asExtensions, const std::string& orElse) {
    std::vector<std::string> choices;
    for (const auto& [format, formatName] : formatNames) {
        choices.push_back(asExtensions ? extensionOf(format) : std::string(formatName));
    }
    if (!orElse.empty()) {
        choices.push_back(orElse);
    }
    return choiceList(choices);
}

std::string withFormatChoices(std::string text) {
    const std::string placeholder = "{formats}";
    const std::string choices = formatChoices();
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at)) {
        text.replace(at, placeholder.size(), choices);
        at += choices.size();
    }
    return text;
}

}  // namespace pmphost
