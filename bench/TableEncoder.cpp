/*
 * Drives an encoder through the plug-in's function table. The constructor fills the table before
 * calling through it, creates the world and then the object, and builds the parameter records
 * once; each encode then sends those same records with a new message.
 */
#include "TableEncoder.h"

#include <cstring>
#include <stdexcept>
#include <string_view>

#include "plugin/FunctionTable.h"

namespace dmxbench {

namespace {

// The name must fit the record's name field. It is copied without a terminator, and the zeroed
// record supplies the zero bytes after a shorter name.
GenParamRecord record(std::string_view name, GenParamKind kind) {
    GenParamRecord out{};
    std::memcpy(out.name, name.data(), name.size());
    out.kind = kind;
    return out;
}

GenParamRecord doubleRecord(std::string_view name, double value) {
    GenParamRecord out = record(name, PMP_KIND_DOUBLE);
    out.value.doubleValue = value;
    return out;
}

}  // namespace

TableEncoder::TableEncoder(bool gs1Mode, const std::vector<Option>& options) {
    dmx::fillFunctionTable(table);
    if (table.PMPCreateWorld(nullptr) != PMP_OK ||
        table.PMPCreateObject(nullptr, PMP_TYPE_ENCODER, &encoder, &wrapper) != PMP_OK) {
        throw std::runtime_error("the plug-in could not create its world or an encoder");
    }
    params = {doubleRecord("Resolution", 300.0), doubleRecord("Width", 0.0), doubleRecord("Height", 0.0),
              doubleRecord("moduleWidth", 4.0 / 300.0)};
    if (gs1Mode) {
        GenParamRecord gs1 = record("gs1", PMP_KIND_INT);
        gs1.value.intValue = 1;
        params.push_back(gs1);
    }
    // The option values are string literals, which outlive every encode.
    for (const auto& [name, value] : options) {
        GenParamRecord option = record(name, PMP_KIND_BYTES);
        // The record keeps only a pointer to the text, so the length has to travel in size.
        option.value.bytesValue = reinterpret_cast<const uint8_t*>(value.data());
        option.size = static_cast<uint32_t>(value.size());
        params.push_back(option);
    }
}

TableEncoder::~TableEncoder() {
    // Teardown reverses the creation order: the object goes before its world.
    table.PMPDestroyObject(encoder, wrapper);
    table.PMPDestroyWorld();
}

int32_t TableEncoder::encodeAndFree(const std::vector<uint8_t>& message) {
    const MessageRecord record{message.data(), static_cast<uint32_t>(message.size())};
    ImageResultRecord image{};
    const int32_t status =
        table.PMPEncode(encoder, params.data(), static_cast<uint32_t>(params.size()), &record, &image);
    // Only a successful encode is followed by a release of its image.
    if (status == PMP_OK) {
        table.PMPFreeResult(encoder, &image);
    }
    return status;
}

}  // namespace dmxbench
