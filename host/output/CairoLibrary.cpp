#include "output/CairoLibrary.h"

#include <dlfcn.h>

#include <string>

#include "base/HostError.h"

namespace pmphost {
namespace {

// The soname of cairo 1.x, the one the build compiled against.
constexpr const char* cairoLibrary = "libcairo.so.2";

template <typename Function>
void bind(void* library, const char* name, Function& function) {
    void* symbol = dlsym(library, name);
    if (symbol == nullptr) {
        throw InputOutputError(std::string("cannot write EPS or PDF: ") + cairoLibrary + " has no " + name);
    }
    function = reinterpret_cast<Function>(symbol);
}

CairoFunctions load() {
    void* library = dlopen(cairoLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        throw InputOutputError(std::string("cannot write EPS or PDF: cannot load ") + cairoLibrary + ": " +
                               (reason != nullptr ? reason : "not found"));
    }
    CairoFunctions functions{};
    bind(library, "cairo_ps_surface_create_for_stream", functions.psSurfaceCreateForStream);
    bind(library, "cairo_pdf_surface_create_for_stream", functions.pdfSurfaceCreateForStream);
    bind(library, "cairo_ps_surface_set_eps", functions.psSurfaceSetEps);
    bind(library, "cairo_surface_finish", functions.surfaceFinish);
    bind(library, "cairo_surface_status", functions.surfaceStatus);
    bind(library, "cairo_surface_destroy", functions.surfaceDestroy);
    bind(library, "cairo_create", functions.create);
    bind(library, "cairo_destroy", functions.destroy);
    bind(library, "cairo_scale", functions.scale);
    bind(library, "cairo_set_source_rgba", functions.setSourceRgba);
    bind(library, "cairo_rectangle", functions.rectangle);
    bind(library, "cairo_fill", functions.fill);
    bind(library, "cairo_status_to_string", functions.statusToString);
    // Kept loaded for the rest of the process: the functions are used until it exits.
    return functions;
}

}  // namespace

const CairoFunctions& cairoFunctions() {
    // A failed load throws out of the initialisation, so the next caller tries again.
    static const CairoFunctions functions = load();
    return functions;
}

}  // namespace pmphost
