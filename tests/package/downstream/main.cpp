// Loads the installed plug-in from the path its CMake package gives, encodes one message through
// the C++ wrapper, and checks the image: a symbol with a light quiet zone and dark modules.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "corvane_pmp.hpp"

// The program exits with 0 only if both language builds see the package's version string, the
// library loads, the encode succeeds and sampled pixels have the expected shade. Each failure goes
// through fail, which prints the reason and gives the exit code 1. The wrapper objects live in an
// inner block, so they are gone before the library is closed.
extern "C" const char* headerVersionSeenFromC(void);

namespace {

// Pixels are packed one bit each, leftmost in the highest bit, and a set bit is light. Rows are
// padded to whole bytes: x = 15 reads bit 0 of the row's second byte.
bool isLight(const ImageResultRecord& image, int32_t x, int32_t y) {
    const int32_t bytesPerRow = (image.width + 7) / 8;
    return (image.pixels[y * bytesPerRow + x / 8] >> (7 - x % 8) & 1) != 0;
}

// The record starts zeroed and the copy stops one byte short, so a name that is too long is cut
// but still terminated.
GenParamRecord doubleRecord(const char* name, double value) {
    GenParamRecord record{};
    std::strncpy(record.name, name, sizeof record.name - 1);
    record.kind = PMP_KIND_DOUBLE;
    record.value.doubleValue = value;
    return record;
}

int fail(const char* what) {
    std::fprintf(stderr, "downstream host: %s\n", what);
    return 1;
}

}  // namespace

int main() {
    if (std::strcmp(PMP_PLUGIN_VERSION_STRING, PACKAGE_VERSION) != 0 ||
        std::strcmp(headerVersionSeenFromC(), PACKAGE_VERSION) != 0) {
        return fail("the header's version is not the package's");
    }
    // RTLD_NOW makes an unresolved symbol fail here, not in the middle of the encode.
    void* library = dlopen(PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return fail(dlerror());
    }
    int status = 0;
    {
        const auto entry = reinterpret_cast<GetCorvanePMPInterfaceFn>(dlsym(library, PMP_ENTRY_POINT_NAME));
        const std::optional<pmp::Interface> plugin = pmp::Interface::fromEntryPoint(entry);
        if (!plugin) {
            return fail("no entry point of this interface version");
        }
        const pmp::World world(*plugin);
        const pmp::Encoder encoder(*plugin);
        // 10 pixels a module: the corner pixels lie in the one-module quiet zone, the symbol's
        // bottom-left corner module (the L finder) is dark.
        const GenParamRecord params[] = {doubleRecord("Resolution", 100.0), doubleRecord("Width", 0.0),
                                         doubleRecord("Height", 0.0), doubleRecord("moduleWidth", 0.1)};
        const char message[] = "downstream";
        pmp::Image image;
        const int32_t result =
            encoder.encode(params, 4, reinterpret_cast<const uint8_t*>(message), sizeof message - 1, image);
        if (world.result() != PMP_OK || encoder.result() != PMP_OK || result != PMP_OK) {
            status = fail("the encode failed");
        } else {
            const ImageResultRecord& record = image.record();
            const int32_t last = record.height - 1;
            // 120 is the smallest Data Matrix, 10 modules, plus two quiet-zone modules, at 10
            // pixels each. For that height last is 119, so (15, 104) falls inside the symbol's
            // bottom-left module.
            if (record.width < 120 || record.width != record.height || !isLight(record, 0, 0) ||
                !isLight(record, record.width - 1, last) || isLight(record, 15, last - 15)) {
                status = fail("the image is not a symbol with its quiet zone");
            } else {
                std::printf("downstream host: %d x %d pixels from %s\n", static_cast<int>(record.width),
                            static_cast<int>(record.height), PLUGIN_PATH);
            }
        }
    }
    if (dlclose(library) != 0) {
        return fail(dlerror());
    }
    return status;
}
