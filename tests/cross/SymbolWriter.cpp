// Renders the fixed symbol set (SymbolCases.h) through the plug-in of this build into PBM files in
// the current folder. Run on a target where no decoder can be built (Windows under wine, -m32), it
// hands the symbols to the Linux decoders: dmx_symbol_check reads them back.
// usage: dmx_symbol_writer [PLUGIN]
#include <fstream>
#include <iostream>
#include <string>

#include "SymbolCases.h"
#include "abi/PluginLibrary.h"
#include "corvane_pmp.h"

namespace {

bool writePbm(const std::string& fileName, const ImageResultRecord& image) {
    const std::vector<uint8_t> dark = dmxtest::invertedPixels(image.pixels, image.byteCount);
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    file << "P4\n" << image.width << ' ' << image.height << '\n';
    file.write(reinterpret_cast<const char*>(dark.data()), static_cast<std::streamsize>(dark.size()));
    return static_cast<bool>(file.flush());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : DMX_PLUGIN_PATH;
    pmphost::PluginLibrary library(path);
    const GetCorvanePMPInterfaceFn entry = library.entryPoint();
    PMPFunctionTable table{};
    if (entry == nullptr || !entry(PMP_INTERFACE_VERSION, nullptr, &table)) {
        std::cerr << "dmx_symbol_writer: " << library.error() << '\n';
        return 2;
    }
    PMPObject* encoder = nullptr;
    PMPHostWrapper* wrapper = nullptr;
    if (table.PMPCreateObject(nullptr, PMP_TYPE_ENCODER, &encoder, &wrapper) != PMP_OK) {
        std::cerr << "dmx_symbol_writer: no encoder object\n";
        return 2;
    }

    size_t written = 0;
    for (const dmxtest::SymbolCase& symbolCase : dmxtest::symbolCases()) {
        const MessageRecord message{reinterpret_cast<const uint8_t*>(symbolCase.message.data()),
                                    static_cast<uint32_t>(symbolCase.message.size())};
        ImageResultRecord image{};
        const int32_t result =
            table.PMPEncode(encoder, symbolCase.params.data(), symbolCase.params.count(), &message, &image);
        if (result != PMP_OK) {
            std::cerr << symbolCase.name << ": encode returned " << result << '\n';
            continue;
        }
        const std::string fileName = dmxtest::symbolFileName(symbolCase);
        if (writePbm(fileName, image)) {
            ++written;
        } else {
            std::cerr << symbolCase.name << ": cannot write " << fileName << '\n';
        }
        table.PMPFreeResult(encoder, &image);
    }
    table.PMPDestroyObject(encoder, wrapper);

    std::cout << "wrote " << written << " of " << dmxtest::symbolCases().size() << " symbols\n";
    return written == dmxtest::symbolCases().size() ? 0 : 1;
}
