// pmphost: the reference host of the Data Matrix plug-in.
#include <cstdio>
#include <string>

#include "PluginLibrary.h"
#include "corvane_pmp.h"

int main(int argc, char** argv) {
    const std::string path = argc > 2 ? argv[2] : DMX_DEFAULT_PLUGIN;
    pmphost::PluginLibrary library(path);
    GetCorvanePMPInterfaceFn entry = library.entryPoint();
    PMPFunctionTable table{};
    if (entry == nullptr || !entry(PMP_INTERFACE_VERSION, nullptr, &table)) {
        std::fprintf(stderr, "pmphost: %s\n", library.error().c_str());
        return 3;
    }
    char text[256];
    uint32_t length = 0;
    table.PMPGetSoftwareName(text, sizeof text, &length);
    std::printf("software name:     %s\n", text);
    table.PMPCreateWorld(nullptr);
    table.PMPGetWorldName(text, sizeof text, &length);
    std::printf("display name:      %s\n", text);
    table.PMPGetWorldVersion(text, sizeof text, &length);
    std::printf("version:           %s\n", text);
    table.PMPGetWorldDescription(text, sizeof text, &length);
    std::printf("description:       %s\n", text);
    table.PMPGetInterfaceVersion(text, sizeof text, &length);
    std::printf("interface version: %s\n", text);
    table.PMPDestroyWorld();
    return 0;
}
