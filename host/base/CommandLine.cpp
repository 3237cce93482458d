#include "base/CommandLine.h"

#include "base/HostError.h"

namespace pmphost {

CommandLine::CommandLine(const std::vector<OptionSpec>& optionSpecs,
                         const std::vector<std::string>& arguments)
    : accepted(optionSpecs) {
    bool optionsEnded = false;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            positional.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument.compare(0, 2, "--") == 0) {
            const size_t equals = argument.find('=');
            const std::string name =
                argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            const OptionSpec* option = findLong(name);
            if (option == nullptr) {
                throw UsageError("unrecognized option '--" + name + "'");
            }
            if (!option->takesValue) {
                if (equals != std::string::npos && !option->optionalValue) {
                    throw UsageError("option '--" + name + "' doesn't allow an argument");
                }
                given.emplace_back(option->longName,
                                   equals == std::string::npos ? std::string() : argument.substr(equals + 1));
            } else if (equals != std::string::npos) {
                given.emplace_back(option->longName, argument.substr(equals + 1));
            } else if (index + 1 < arguments.size()) {
                given.emplace_back(option->longName, arguments[++index]);
            } else {
                throw UsageError("option '--" + name + "' requires an argument");
            }
        } else {
            for (size_t at = 1; at < argument.size(); ++at) {
                const OptionSpec* option = findShort(argument[at]);
                if (option == nullptr) {
                    throw UsageError(std::string("invalid option -- '") + argument[at] + "'");
                }
                if (!option->takesValue) {
                    given.emplace_back(option->longName, std::string());
                    continue;
                }
                if (at + 1 < argument.size()) {
                    given.emplace_back(option->longName, argument.substr(at + 1));
                } else if (index + 1 < arguments.size()) {
                    given.emplace_back(option->longName, arguments[++index]);
                } else {
                    throw UsageError(std::string("option requires an argument -- '") + argument[at] + "'");
                }
                break;
            }
        }
    }
}

bool CommandLine::has(const std::string& longName) const {
    for (const auto& [name, value] : given) {
        if (name == longName) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> CommandLine::value(const std::string& longName) const {
    std::optional<std::string> last;
    for (const auto& [name, value] : given) {
        if (name == longName) {
            last = value;
        }
    }
    return last;
}

std::vector<std::string> CommandLine::values(const std::string& longName) const {
    std::vector<std::string> all;
    for (const auto& [name, value] : given) {
        if (name == longName) {
            all.push_back(value);
        }
    }
    return all;
}

const OptionSpec* CommandLine::findLong(const std::string& name) const {
    for (const OptionSpec& option : accepted) {
        if (name == option.longName) {
            return &option;
        }
    }
    return nullptr;
}

const OptionSpec* CommandLine::findShort(char name) const {
    for (const OptionSpec& option : accepted) {
        if (option.shortName != 0 && option.shortName == name) {
            return &option;
        }
    }
    return nullptr;
}

}  // namespace pmphost
