// The Python module's native half: loads the plug-in library, keeps its world and a pool of encoder
// objects, and encodes with the GIL released. The Python half (datamatrix_pmp/__init__.py) turns the
// results into the public API.
#include <dlfcn.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "Encoding.h"
#include "ImageFiles.h"
#include "SymbolSizes.h"
#include "corvane_pmp.hpp"

namespace py = pybind11;

namespace {

// The loaded plug-in with its one world. An encoder object serves one thread at a time, so each
// encode borrows one from the pool, and a thread that finds the pool empty creates another.
class Plugin {
  public:
    explicit Plugin(const std::string& path) {
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            throw std::runtime_error("cannot load the plug-in " + path + ": " + dlerror());
        }
        auto entry = reinterpret_cast<GetCorvanePMPInterfaceFn>(dlsym(library, PMP_ENTRY_POINT_NAME));
        plugin = pmp::Interface::fromEntryPoint(entry);
        if (!plugin) {
            throw std::runtime_error(path + " is not a plug-in of interface version 0x7000");
        }
        world = std::make_unique<pmp::World>(*plugin);
        if (world->result() != PMP_OK) {
            throw std::runtime_error("the plug-in could not create its world");
        }
    }

    dmbind::EncodeOutcome encode(const dmbind::SymbolRequest& request, const uint8_t* data, size_t length) {
        std::unique_ptr<pmp::Encoder> encoder = borrow();
        if (encoder->result() != PMP_OK) {
            return {encoder->result(), std::nullopt};
        }
        dmbind::EncodeOutcome outcome = dmbind::encodeSymbol(*encoder, request, data, length);
        giveBack(std::move(encoder));
        return outcome;
    }

  private:
    std::unique_ptr<pmp::Encoder> borrow() {
        {
            const std::lock_guard<std::mutex> lock(poolLock);
            if (!idle.empty()) {
                std::unique_ptr<pmp::Encoder> encoder = std::move(idle.back());
                idle.pop_back();
                return encoder;
            }
        }
        return std::make_unique<pmp::Encoder>(*plugin);
    }

    void giveBack(std::unique_ptr<pmp::Encoder> encoder) {
        const std::lock_guard<std::mutex> lock(poolLock);
        idle.push_back(std::move(encoder));
    }

    std::optional<pmp::Interface> plugin;
    std::unique_ptr<pmp::World> world;
    std::mutex poolLock;
    std::vector<std::unique_ptr<pmp::Encoder>> idle;
};

// Loaded once and never unloaded: threads may still encode while the interpreter shuts down, and
// the library stays in the process until it ends anyway.
Plugin* loadedPlugin = nullptr;

// The symbol of one successful encode, with the resolution its files are written at.
struct NativeSymbol {
    dmbind::SymbolImage image;
    double resolution;
};

py::bytes asBytes(const std::vector<uint8_t>& data) {
    return py::bytes(reinterpret_cast<const char*>(data.data()), data.size());
}

template <typename Make>
py::bytes fileBytes(const NativeSymbol& symbol, Make make) {
    std::vector<uint8_t> file;
    {
        const py::gil_scoped_release released;
        file = make(symbol);
    }
    return asBytes(file);
}

void load(const std::string& path) {
    if (loadedPlugin == nullptr) {
        loadedPlugin = new Plugin(path);
    }
}

std::tuple<int32_t, std::optional<NativeSymbol>> encode(
    const py::bytes& data, bool gs1, std::optional<std::string> profile, std::optional<std::string> gs1Syntax,
    std::optional<std::string> shape, std::optional<std::string> size, std::optional<std::string> encodation,
    std::optional<int32_t> eci, std::optional<std::string> structuredAppend, bool readerProgramming,
    std::optional<std::string> encodationSchemes, std::optional<std::string> sizeMin,
    std::optional<std::string> sizeMax, std::optional<std::string> interleave144,
    std::optional<int32_t> modulePixels, std::optional<double> moduleWidth, double resolution, double width,
    double height) {
    if (loadedPlugin == nullptr) {
        throw std::runtime_error("the plug-in is not loaded");
    }
    dmbind::SymbolRequest request;
    request.gs1 = gs1;
    request.profile = std::move(profile);
    request.gs1Syntax = std::move(gs1Syntax);
    request.shape = std::move(shape);
    request.size = std::move(size);
    request.encodation = std::move(encodation);
    request.eci = eci;
    request.structuredAppend = std::move(structuredAppend);
    request.readerProgramming = readerProgramming;
    request.encodationSchemes = std::move(encodationSchemes);
    request.sizeMin = std::move(sizeMin);
    request.sizeMax = std::move(sizeMax);
    request.interleave144 = std::move(interleave144);
    request.image = {resolution, width, height, moduleWidth, modulePixels};
    // bytes objects are immutable and data holds a reference, so the buffer outlives the call.
    const std::string_view message = data;
    dmbind::EncodeOutcome outcome;
    {
        const py::gil_scoped_release released;
        outcome =
            loadedPlugin->encode(request, reinterpret_cast<const uint8_t*>(message.data()), message.size());
    }
    if (!outcome.image) {
        return {outcome.result, std::nullopt};
    }
    return {outcome.result, NativeSymbol{std::move(*outcome.image), resolution}};
}

// The 48 sizes as (rows, cols, shape, data codewords).
std::vector<std::tuple<int32_t, int32_t, std::string, int32_t>> sizes() {
    std::vector<std::tuple<int32_t, int32_t, std::string, int32_t>> all;
    for (const dmbind::SymbolSize& size : dmbind::symbolSizes()) {
        all.emplace_back(size.rows, size.cols, size.shape, size.dataCodewords);
    }
    return all;
}

}  // namespace

PYBIND11_MODULE(_native, module) {
    module.doc() = "The native half of datamatrix_pmp; use the package, not this module.";
    module.attr("VERSION") = PMP_PLUGIN_VERSION_STRING;
    module.attr("PLUGIN_FILE_NAME") = DMX_PLUGIN_FILE_NAME;
    module.def("load", &load, py::arg("path"));
    module.def("encode", &encode, py::arg("data"), py::arg("gs1"), py::arg("profile"), py::arg("gs1_syntax"),
               py::arg("shape"), py::arg("size"), py::arg("encodation"), py::arg("eci"),
               py::arg("structured_append"), py::arg("reader_programming"), py::arg("encodation_schemes"),
               py::arg("symbol_size_min"), py::arg("symbol_size_max"), py::arg("interleave144"),
               py::arg("module_px"), py::arg("module_width"), py::arg("resolution"), py::arg("width"),
               py::arg("height"));
    module.def("result_name", &dmbind::resultName, py::arg("code"));
    module.def("result_meaning", &pmp::resultMeaning, py::arg("code"));
    module.def("sizes", &sizes);

    py::class_<NativeSymbol>(module, "NativeSymbol")
        .def_property_readonly("width", [](const NativeSymbol& s) { return s.image.width(); })
        .def_property_readonly("height", [](const NativeSymbol& s) { return s.image.height(); })
        .def_property_readonly("rows", [](const NativeSymbol& s) { return s.image.geometry().rows; })
        .def_property_readonly("cols", [](const NativeSymbol& s) { return s.image.geometry().cols; })
        .def_property_readonly("module_px",
                               [](const NativeSymbol& s) { return s.image.geometry().modulePixels; })
        .def_property_readonly("left", [](const NativeSymbol& s) { return s.image.geometry().left; })
        .def_property_readonly("top", [](const NativeSymbol& s) { return s.image.geometry().top; })
        .def_property_readonly("bytes_per_row", [](const NativeSymbol& s) { return s.image.bytesPerRow(); })
        .def_property_readonly("pixels", [](const NativeSymbol& s) { return asBytes(s.image.pixels()); })
        .def("png",
             [](const NativeSymbol& s) {
                 return fileBytes(
                     s, [](const NativeSymbol& t) { return dmbind::pngFile(t.image, t.resolution); });
             })
        .def("pbm",
             [](const NativeSymbol& s) {
                 return fileBytes(s, [](const NativeSymbol& t) { return dmbind::pbmFile(t.image); });
             })
        .def("pdf",
             [](const NativeSymbol& s) {
                 return fileBytes(
                     s, [](const NativeSymbol& t) { return dmbind::pdfFile(t.image, t.resolution); });
             })
        .def("svg", [](const NativeSymbol& s) {
            std::string text;
            {
                const py::gil_scoped_release released;
                text = dmbind::svgFile(s.image, s.resolution);
            }
            return text;
        });
}
