#include "ParamRecords.h"

#include <algorithm>
#include <cstring>

namespace dmxtest {

GenParamRecord makeRecord(std::string_view name, GenParamKind kind) {
    GenParamRecord record{};
    const size_t length = std::min(name.size(), sizeof record.name - 1);
    std::memcpy(record.name, name.data(), length);
    record.kind = kind;
    return record;
}

GenParamRecord& ParamRecords::add(std::string_view name, GenParamKind kind) {
    return records.emplace_back(makeRecord(name, kind));
}

template <typename Value>
ParamRecords& ParamRecords::addValue(std::string_view name, GenParamKind kind, Value value) {
    std::memcpy(&add(name, kind).value, &value, sizeof value);
    return *this;
}

ParamRecords& ParamRecords::addShort(std::string_view name, int16_t value) {
    return addValue(name, PMP_KIND_SHORT, value);
}

ParamRecords& ParamRecords::addLong(std::string_view name, int32_t value) {
    return addValue(name, PMP_KIND_LONG, value);
}

ParamRecords& ParamRecords::addInt(std::string_view name, int32_t value) {
    return addValue(name, PMP_KIND_INT, value);
}

ParamRecords& ParamRecords::addDouble(std::string_view name, double value) {
    return addValue(name, PMP_KIND_DOUBLE, value);
}

ParamRecords& ParamRecords::addBytes(std::string_view name, std::string_view value) {
    const std::string& stored = byteStrings->emplace_back(value);
    GenParamRecord& record = add(name, PMP_KIND_BYTES);
    record.value.bytesValue = stored.empty() ? nullptr : reinterpret_cast<const uint8_t*>(stored.data());
    record.size = static_cast<uint32_t>(stored.size());
    return *this;
}

ParamRecords& ParamRecords::addRecord(const GenParamRecord& record) {
    records.push_back(record);
    return *this;
}

ParamRecords standardSet(double resolution, double width, double height) {
    ParamRecords records;
    records.addDouble("Resolution", resolution).addDouble("Width", width).addDouble("Height", height);
    return records;
}

ParamRecords paperMetaDataSet(double resolution, int32_t modulePixels) {
    ParamRecords records;
    records.addBytes("Type", "PaperMetaData")
        .addDouble("Width", 0.0)
        .addDouble("Height", 0.0)
        .addDouble("Resolution", resolution)
        .addInt("XSymWidth", modulePixels);
    return records;
}

ParamRecords codewordCountSet(double width, double height) {
    ParamRecords records;
    records.addShort("nCodeWordCol", 0)
        .addShort("nCodeWordRow", 0)
        .addDouble("Width", width)
        .addDouble("Height", height);
    return records;
}

}  // namespace dmxtest
