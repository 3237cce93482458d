#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "corvane_pmp.h"

namespace dmxbench {

// One world and one encoder object driven through the function table, as a host drives the
// plug-in. The request is parameter set 1: "Resolution" 300, "Width" and "Height" 0 and
// "moduleWidth" 4/300 (4-pixel modules), with "gs1" 1 in GS1 mode, and Bytes records for symbol
// options such as {"encodation", "minimal"}.
class TableEncoder {
  public:
    using Option = std::pair<std::string_view, std::string_view>;

    explicit TableEncoder(bool gs1Mode = false, const std::vector<Option>& options = {});
    TableEncoder(const TableEncoder&) = delete;
    TableEncoder& operator=(const TableEncoder&) = delete;
    ~TableEncoder();

    // PMPEncode and, on success, PMPFreeResult; returns the result of PMPEncode.
    int32_t encodeAndFree(const std::vector<uint8_t>& message);

  private:
    PMPFunctionTable table{};
    PMPObject* encoder = nullptr;
    PMPHostWrapper* wrapper = nullptr;
    std::vector<GenParamRecord> params;
};

}  // namespace dmxbench
