#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "corvane_pmp.h"

namespace dmxtest {

// A host's array of generation parameter records, built one record at a time. The list owns the
// bytes its Bytes records point at; copies share them.
class ParamRecords {
  public:
    ParamRecords& addShort(std::string_view name, int16_t value);
    ParamRecords& addLong(std::string_view name, int32_t value);
    ParamRecords& addInt(std::string_view name, int32_t value);
    ParamRecords& addDouble(std::string_view name, double value);
    ParamRecords& addBytes(std::string_view name, std::string_view value);
    // A record exactly as given, for requests a well-behaved host would not send.
    ParamRecords& addRecord(const GenParamRecord& record);

    const GenParamRecord* data() const { return records.empty() ? nullptr : records.data(); }
    uint32_t count() const { return static_cast<uint32_t>(records.size()); }

  private:
    GenParamRecord& add(std::string_view name, GenParamKind kind);
    template <typename Value>
    ParamRecords& addValue(std::string_view name, GenParamKind kind, Value value);

    std::vector<GenParamRecord> records;
    // Shared and never changed, so copies stay valid; a deque keeps addresses as it grows.
    std::shared_ptr<std::deque<std::string>> byteStrings = std::make_shared<std::deque<std::string>>();
};

// A request of each parameter set, width and height 0 (the default image size) unless given.
// Set 1: "Resolution", "Width" and "Height" as Double; the module width is the optional length
// "moduleWidth".
ParamRecords standardSet(double resolution, double width = 0.0, double height = 0.0);
// Set 0: "Type" "PaperMetaData"; "XSymWidth" is an Int in whole pixels.
ParamRecords paperMetaDataSet(double resolution, int32_t modulePixels);
// Set 2: "nCodeWordCol" and "nCodeWordRow" named, "Resolution" optional; the module width, the
// required Double length "XSymWidth", is left to the caller.
ParamRecords codewordCountSet(double width = 0.0, double height = 0.0);

// A record named name (cut to 255 bytes) of the kind, with a zero value.
GenParamRecord makeRecord(std::string_view name, GenParamKind kind);

}  // namespace dmxtest
