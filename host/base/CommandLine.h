#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pmphost {

// One option a subcommand accepts: "-o FILE", "--output FILE", "--output=FILE"; flags take no value.
struct OptionSpec {
    char shortName;  // 0 when there is none
    const char* longName;
    bool takesValue;
    // A flag that may still be given a value, "--name=VALUE" only (its value is empty without).
    bool optionalValue = false;
};

// A subcommand's arguments split into options and operands, in the usual conventions: short flags
// may be grouped ("-0j4"), "--" ends the options and "-" alone is an operand (standard input).
// Throws UsageError for an unknown option or a missing or unexpected value.
class CommandLine {
  public:
    CommandLine(const std::vector<OptionSpec>& accepted, const std::vector<std::string>& arguments);

    bool has(const std::string& longName) const;
    // The last value given, so that a later option overrides an earlier one.
    std::optional<std::string> value(const std::string& longName) const;
    // Every value given, in order (for repeatable options).
    std::vector<std::string> values(const std::string& longName) const;
    const std::vector<std::string>& operands() const { return positional; }

  private:
    const OptionSpec* findLong(const std::string& name) const;
    const OptionSpec* findShort(char name) const;

    std::vector<OptionSpec> accepted;
    std::vector<std::pair<std::string, std::string>> given;
    std::vector<std::string> positional;
};

}  // namespace pmphost
