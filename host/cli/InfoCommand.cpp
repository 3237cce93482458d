#include <cstdio>

#include "abi/PluginLocator.h"
#include "abi/PluginSession.h"
#include "abi/ResultText.h"
#include "base/CommandLine.h"
#include "base/HostError.h"
#include "cli/Commands.h"

namespace pmphost {
namespace {

const char* const infoHelp = R"(Usage: pmphost info [--plugin PATH]
Show the identity of the Data Matrix plug-in: its software name, display name,
version, description and the version of the host interface it implements.

Options:
      --plugin PATH  the plug-in library to load (default: $PMPHOST_PLUGIN, else
                     the plug-in installed or built beside pmphost)
  -h, --help         show this help and exit
)";

}  // namespace

ExitStatus runInfo(const std::vector<std::string>& arguments) {
    const CommandLine line({{'h', "help", false}, {0, "plugin", true}}, arguments);
    if (line.has("help")) {
        std::fputs(infoHelp, stdout);
        return ExitStatus::success;
    }
    if (!line.operands().empty()) {
        throw UsageError("unexpected argument '" + line.operands().front() + "'");
    }
    const PluginSession session(locatePlugin(line.value("plugin")));

    struct Field {
        const char* label;
        std::string text;
        int32_t result;
    };
    Field fields[] = {{"software name", {}, PMP_OK},
                      {"display name", {}, PMP_OK},
                      {"version", {}, PMP_OK},
                      {"description", {}, PMP_OK},
                      {"interface version", {}, PMP_OK}};
    fields[0].result = session.plugin().softwareName(fields[0].text);
    fields[1].result = session.world().name(fields[1].text);
    fields[2].result = session.world().version(fields[2].text);
    fields[3].result = session.world().description(fields[3].text);
    fields[4].result = session.world().interfaceVersion(fields[4].text);
    for (const Field& field : fields) {
        if (field.result != PMP_OK) {
            throw PluginLoadError(std::string("cannot read the plug-in's ") + field.label + ": " +
                                  describeResult(field.result));
        }
        std::printf("%-18s %s\n", (std::string(field.label) + ":").c_str(), field.text.c_str());
    }
    return ExitStatus::success;
}

}  // namespace pmphost
