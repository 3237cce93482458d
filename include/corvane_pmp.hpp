/*
 * corvane_pmp.hpp - a small header-only C++ wrapper over corvane_pmp.h for hosts written in C++.
 *
 * It starts where the library loader ends: give it the plug-in's GetCorvanePMPInterface (from
 * dlsym or GetProcAddress) and it keeps the function table, and owns the world, each encoder
 * object and each result image, releasing them through the table in the order the plug-in
 * expects. Nothing here throws; every call that can fail returns the plug-in's result code.
 *
 *     std::optional<pmp::Interface> plugin = pmp::Interface::fromEntryPoint(entry);
 *     pmp::World world(*plugin);                     // PMPCreateWorld ... PMPDestroyWorld
 *     pmp::Encoder encoder(*plugin);                 // PMPCreateObject ... PMPDestroyObject
 *     pmp::Image image;
 *     int32_t result = encoder.encode(params, count, bytes, length, image);
 *     // image.record() until image is destroyed or reused: PMPFreeResult
 *
 * Lifetimes nest: images before their encoder, encoders before the world, all before the library
 * is unloaded.
 *
 * Needs C++17 (std::optional); hosts in C or older C++ use corvane_pmp.h alone, which is C99.
 *
 * The result codes by name and meaning, as a host shows them to its user:
 *
 *     const char* name = pmp::resultName(result);  // null for a code the header does not define
 *     std::printf("cannot encode: %s [%d, %s]\n", pmp::resultMeaning(result), result, name ? name : "?");
 *
 * Records for the symbol options of corvane_pmp.h, typed:
 *
 *     const pmp::OptionText sequence = pmp::structuredAppendText(2, 3, 1001);  // "2/3/1001"
 *     const GenParamRecord params[] = {
 *         pmp::doubleParam("Resolution", 300.0), pmp::doubleParam("Width", 0.0),
 *         pmp::doubleParam("Height", 0.0), pmp::symbolShape(pmp::SymbolShape::Rectangle),
 *         pmp::encodation(pmp::Encodation::C40), pmp::eci(26), pmp::structuredAppend(sequence)};
 */
#ifndef CORVANE_PMP_HPP
#define CORVANE_PMP_HPP

#if (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 201703L
#error "corvane_pmp.hpp needs C++17 or later; C and older C++ hosts include corvane_pmp.h alone"
#endif

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "corvane_pmp.h"

namespace pmp {

// Reads one text through the copy-out rule: ask for the size with a null buffer, then fetch.
template <typename TextFunction>
int32_t readText(TextFunction function, std::string& text) {
    uint32_t needed = 0;
    int32_t result = function(nullptr, 0, &needed);
    if (result != PMP_OK) {
        return result;
    }
    if (needed == 0) {
        text.clear();
        return PMP_OK;
    }
    std::string buffer(needed, '\0');
    uint32_t written = 0;
    result = function(buffer.data(), needed, &written);
    if (result != PMP_OK) {
        return result;
    }
    // written counts the NUL; a plug-in that reports more than the buffer held is not trusted.
    buffer.resize(written > 0 && written <= needed ? written - 1 : 0);
    text = std::move(buffer);
    return PMP_OK;
}

// The function table of a plug-in that accepted PMP_INTERFACE_VERSION.
class Interface {
  public:
    // Empty when there is no entry point or the plug-in refuses this interface version.
    static std::optional<Interface> fromEntryPoint(GetCorvanePMPInterfaceFn entry) {
        PMPFunctionTable table{};
        if (entry == nullptr || !entry(PMP_INTERFACE_VERSION, nullptr, &table)) {
            return std::nullopt;
        }
        return Interface(table);
    }

    const PMPFunctionTable& table() const { return functions; }

    // Needs no world.
    int32_t softwareName(std::string& text) const { return readText(functions.PMPGetSoftwareName, text); }

  private:
    explicit Interface(const PMPFunctionTable& table) : functions(table) {}

    PMPFunctionTable functions;
};

// The plug-in's one world, from construction to destruction. Create it before any world text
// is read and keep it while encoders exist.
class World {
  public:
    explicit World(const Interface& plugin, void* hostData = nullptr)
        : table(&plugin.table()), created(table->PMPCreateWorld(hostData)) {}
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World() {
        if (created == PMP_OK) {
            table->PMPDestroyWorld();
        }
    }

    // PMP_OK when the world exists.
    int32_t result() const { return created; }

    int32_t name(std::string& text) const { return readText(table->PMPGetWorldName, text); }
    int32_t version(std::string& text) const { return readText(table->PMPGetWorldVersion, text); }
    int32_t description(std::string& text) const { return readText(table->PMPGetWorldDescription, text); }
    int32_t interfaceVersion(std::string& text) const {
        return readText(table->PMPGetInterfaceVersion, text);
    }

  private:
    const PMPFunctionTable* table;
    int32_t created;
};

// The image of one successful encode; gives its pixels back through PMPFreeResult.
class Image {
  public:
    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    Image(Image&& other) noexcept { take(other); }
    Image& operator=(Image&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    ~Image() { release(); }

    bool empty() const { return owner == nullptr; }
    // Meaningful only when not empty: one bit per pixel, rows from the top, MSB leftmost, 1 light.
    const ImageResultRecord& record() const { return image; }

    void release() {
        if (owner != nullptr) {
            table->PMPFreeResult(owner, &image);
            owner = nullptr;
            image = ImageResultRecord{};
        }
    }

  private:
    friend class Encoder;

    void take(Image& other) {
        table = other.table;
        owner = std::exchange(other.owner, nullptr);
        image = std::exchange(other.image, ImageResultRecord{});
    }

    const PMPFunctionTable* table = nullptr;
    PMPObject* owner = nullptr;
    ImageResultRecord image{};
};

// One encoder object with its host wrapper. An encoder serves one thread at a time; threads that
// encode in parallel each make their own.
class Encoder {
  public:
    explicit Encoder(const Interface& plugin, void* hostObject = nullptr) : table(&plugin.table()) {
        created = table->PMPCreateObject(hostObject, PMP_TYPE_ENCODER, &object, &wrapper);
        if (created != PMP_OK) {
            // After a failure the outputs must not be used.
            object = nullptr;
            wrapper = nullptr;
        }
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
    ~Encoder() {
        if (created == PMP_OK) {
            table->PMPDestroyObject(object, wrapper);
        }
    }

    // PMP_OK when the object exists.
    int32_t result() const { return created; }

    // Encodes length bytes at data with count parameter records; on PMP_OK image holds the result
    // (an image it held before is released first), otherwise image is left as it was.
    int32_t encode(const GenParamRecord* params, uint32_t count, const uint8_t* data, uint32_t length,
                   Image& image) const {
        if (created != PMP_OK) {
            return created;
        }
        const MessageRecord message{data, length};
        ImageResultRecord record{};
        const int32_t result = table->PMPEncode(object, params, count, &message, &record);
        if (result == PMP_OK) {
            image.release();
            image.table = table;
            image.owner = object;
            image.image = record;
        }
        return result;
    }

  private:
    const PMPFunctionTable* table;
    PMPObject* object = nullptr;
    PMPHostWrapper* wrapper = nullptr;
    int32_t created;
};

// ---- Result codes ---------------------------------------------------------------------------

namespace detail {
struct ResultText {
    int32_t code;
    const char* name;
    const char* meaning;
};

inline const ResultText* findResult(int32_t result) noexcept {
    static constexpr ResultText texts[] = {
        {PMP_OK, "PMP_OK", "success"},
        {PMP_CANNOT_CREATE, "PMP_CANNOT_CREATE",
         "the plug-in could not create its world or an encoder object"},
        {PMP_BAD_DATA, "PMP_BAD_DATA",
         "not a valid GS1 element string: check the Application Identifiers and their data"},
        {PMP_BAD_ARGUMENT, "PMP_BAD_ARGUMENT",
         "a generation parameter is missing or has the wrong kind, or the request is malformed"},
        {PMP_GENERATION_FAILED, "PMP_GENERATION_FAILED", "the symbol could not be generated"},
        {PMP_MESSAGE_TOO_BIG, "PMP_MESSAGE_TOO_BIG",
         "message too long for the largest symbol the options allow"},
        {PMP_IMAGE_TOO_SMALL, "PMP_IMAGE_TOO_SMALL", "image too small for the symbol and its quiet zone"},
        {PMP_BAD_RESOLUTION, "PMP_BAD_RESOLUTION", "the resolution must be at least 1 pixel per unit"},
        {PMP_BAD_WIDTH, "PMP_BAD_WIDTH", "the image width is not valid"},
        {PMP_BAD_HEIGHT, "PMP_BAD_HEIGHT", "the image height is not valid"},
        {PMP_BAD_MODULE_WIDTH, "PMP_BAD_MODULE_WIDTH",
         "the module width is less than one pixel at this resolution"},
        {PMP_INTERNAL_ERROR, "PMP_INTERNAL_ERROR",
         "internal error in the plug-in (for instance, out of memory)"},
    };
    for (const ResultText& text : texts) {
        if (text.code == result) {
            return &text;
        }
    }
    return nullptr;
}
}  // namespace detail

// The name of a result code as corvane_pmp.h defines it ("PMP_MESSAGE_TOO_BIG"); null for a code
// the header does not define.
inline const char* resultName(int32_t result) noexcept {
    const detail::ResultText* text = detail::findResult(result);
    return text == nullptr ? nullptr : text->name;
}

// What a result code means, as a host tells its user: lower case, so that it can follow a colon
// ("cannot encode: image too small for the symbol and its quiet zone"); for a code the header does
// not define, a sentence that says so.
inline const char* resultMeaning(int32_t result) noexcept {
    const detail::ResultText* text = detail::findResult(result);
    return text == nullptr ? "the plug-in returned a result code it does not document" : text->meaning;
}

// ---- Parameter records ----------------------------------------------------------------------

// A record of the kind with the name (cut to 255 bytes) and a zero value.
inline GenParamRecord param(std::string_view name, GenParamKind kind) noexcept {
    GenParamRecord record{};
    std::memcpy(record.name, name.data(),
                name.size() < sizeof record.name ? name.size() : sizeof record.name - 1);
    record.kind = kind;
    return record;
}

inline GenParamRecord intParam(std::string_view name, int32_t value) noexcept {
    GenParamRecord record = param(name, PMP_KIND_INT);
    record.value.intValue = value;
    return record;
}

inline GenParamRecord doubleParam(std::string_view name, double value) noexcept {
    GenParamRecord record = param(name, PMP_KIND_DOUBLE);
    record.value.doubleValue = value;
    return record;
}

// Points at bytes, which must stay alive and unchanged while the record is used.
inline GenParamRecord bytesParam(std::string_view name, std::string_view bytes) noexcept {
    GenParamRecord record = param(name, PMP_KIND_BYTES);
    record.value.bytesValue = bytes.empty() ? nullptr : reinterpret_cast<const uint8_t*>(bytes.data());
    record.size = static_cast<uint32_t>(bytes.size());
    return record;
}

// The values of PMP_PARAM_SYMBOL_SHAPE and PMP_PARAM_ENCODATION.
enum class SymbolShape { Square, Rectangle, Any, Dmre };
enum class Encodation { Auto, Minimal, Ascii, C40, Text, X12, Edifact, Base256 };

// The records point at static texts, so they need nothing kept alive.
inline GenParamRecord symbolShape(SymbolShape shape) noexcept {
    static constexpr const char* names[] = {"square", "rectangle", "any", "dmre"};
    return bytesParam(PMP_PARAM_SYMBOL_SHAPE, names[static_cast<int>(shape)]);
}

inline GenParamRecord encodation(Encodation scheme) noexcept {
    static constexpr const char* names[] = {"auto", "minimal", "ascii",   "c40",
                                            "text", "x12",     "edifact", "base256"};
    return bytesParam(PMP_PARAM_ENCODATION, names[static_cast<int>(scheme)]);
}

inline GenParamRecord eci(int32_t designator) noexcept {
    return intParam(PMP_PARAM_ECI, designator);
}

inline GenParamRecord readerProgramming(bool programsTheReader) noexcept {
    return intParam(PMP_PARAM_READER_PROGRAMMING, programsTheReader ? 1 : 0);
}

// The values of PMP_PARAM_GS1_SYNTAX.
enum class Gs1Syntax { Legacy, Dictionary };

inline GenParamRecord gs1Syntax(Gs1Syntax syntax) noexcept {
    return bytesParam(PMP_PARAM_GS1_SYNTAX, syntax == Gs1Syntax::Dictionary ? "dictionary" : "legacy");
}

// The text of an option made of numbers, held in the object: a record made from it points into
// it, so it must outlive the record's use.
struct OptionText {
    char bytes[40] = {};
    uint32_t length = 0;

    std::string_view view() const noexcept { return std::string_view(bytes, length); }
};

namespace detail {
template <typename... Numbers>
OptionText formatted(const char* format, Numbers... numbers) noexcept {
    OptionText text;
    const int written = std::snprintf(text.bytes, sizeof text.bytes, format, static_cast<int>(numbers)...);
    text.length = written > 0 ? static_cast<uint32_t>(written) : 0;
    return text;
}
}  // namespace detail

// "RxC", rows first: 16, 48 gives "16x48".
inline OptionText symbolSizeText(int32_t rows, int32_t cols) noexcept {
    return detail::formatted("%dx%d", rows, cols);
}

// "P/T/ID": symbol position of total, file identifier fileId.
inline OptionText structuredAppendText(int32_t position, int32_t total, int32_t fileId) noexcept {
    return detail::formatted("%d/%d/%d", position, total, fileId);
}

inline GenParamRecord symbolSize(const OptionText& rowsByCols) noexcept {
    return bytesParam(PMP_PARAM_SYMBOL_SIZE, rowsByCols.view());
}

inline GenParamRecord structuredAppend(const OptionText& sequence) noexcept {
    return bytesParam(PMP_PARAM_STRUCTURED_APPEND, sequence.view());
}

}  // namespace pmp

#endif /* CORVANE_PMP_HPP */
