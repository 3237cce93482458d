#include "abi/ParameterList.h"

#include <cstring>
#include <limits>

#include "base/HostError.h"

namespace pmphost {

void ParameterList::addShort(const std::string& name, int16_t value) {
    append(name, PMP_KIND_SHORT).value.shortValue = value;
}

void ParameterList::addLong(const std::string& name, int32_t value) {
    append(name, PMP_KIND_LONG).value.longValue = value;
}

void ParameterList::addInt(const std::string& name, int32_t value) {
    append(name, PMP_KIND_INT).value.intValue = value;
}

void ParameterList::addDouble(const std::string& name, double value) {
    append(name, PMP_KIND_DOUBLE).value.doubleValue = value;
}

void ParameterList::addBytes(const std::string& name, const std::string& bytes) {
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
        throw UsageError("the value of parameter '" + name + "' is too long");
    }
    GenParamRecord& record = append(name, PMP_KIND_BYTES);
    byteStore.push_back(std::make_unique<std::string>(bytes));
    const std::string& stored = *byteStore.back();
    record.value.bytesValue = stored.empty() ? nullptr : reinterpret_cast<const uint8_t*>(stored.data());
    record.size = static_cast<uint32_t>(stored.size());
}

void ParameterList::removeNamed(const std::set<std::string>& names) {
    // The byte store keeps what the removed records pointed at, so the others' pointers stay valid.
    std::erase_if(records, [&](const GenParamRecord& record) { return names.count(record.name) != 0; });
}

std::optional<double> ParameterList::firstDouble(const std::string& name) const {
    for (const GenParamRecord& record : records) {
        if (name == record.name) {
            if (record.kind == PMP_KIND_DOUBLE) {
                return record.value.doubleValue;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

GenParamRecord& ParameterList::append(const std::string& name, GenParamKind kind) {
    GenParamRecord record{};
    if (name.size() >= sizeof record.name || name.find('\0') != std::string::npos) {
        throw UsageError("parameter name '" + name + "' is longer than " +
                         std::to_string(sizeof record.name - 1) + " bytes or holds a NUL");
    }
    if (records.size() >= std::numeric_limits<uint32_t>::max()) {
        throw UsageError("too many parameters");
    }
    std::memcpy(record.name, name.data(), name.size());
    record.kind = kind;
    records.push_back(record);
    return records.back();
}

}  // namespace pmphost
