#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "corvane_pmp.h"

namespace pmphost {

// Generation parameter records as the plug-in receives them, with the storage their Bytes values
// point at. The records stay valid, and their pointers too, for the lifetime of the list.
class ParameterList {
  public:
    ParameterList() = default;
    ParameterList(const ParameterList&) = delete;
    ParameterList& operator=(const ParameterList&) = delete;
    ParameterList(ParameterList&&) = default;
    ParameterList& operator=(ParameterList&&) = default;

    // Each throws UsageError for a name that does not fit the record (255 bytes, no NUL).
    void addShort(const std::string& name, int16_t value);
    void addLong(const std::string& name, int32_t value);
    void addInt(const std::string& name, int32_t value);
    void addDouble(const std::string& name, double value);
    void addBytes(const std::string& name, const std::string& bytes);

    const GenParamRecord* data() const { return records.empty() ? nullptr : records.data(); }
    uint32_t count() const { return static_cast<uint32_t>(records.size()); }
    const std::vector<GenParamRecord>& all() const { return records; }

    // Removes every record whose name is among names; the others keep their order.
    void removeNamed(const std::set<std::string>& names);

    // The value of the first record with this name when it is a Double, as the plug-in reads it.
    std::optional<double> firstDouble(const std::string& name) const;

  private:
    GenParamRecord& append(const std::string& name, GenParamKind kind);

    std::vector<GenParamRecord> records;
    std::vector<std::unique_ptr<std::string>> byteStore;
};

}  // namespace pmphost
