#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "corvane_pmp.h"

namespace dmbind {

// What a binding's caller asks for, in the plug-in's own terms. Absent options are not sent, so a
// request that names none of them gets the plug-in's default symbol.
struct SymbolRequest {
    bool gs1 = false;
    std::optional<std::string> shape;             // "symbolShape"
    std::optional<std::string> size;              // "symbolSize", "RxC"
    std::optional<std::string> encodation;        // "encodation"
    std::optional<int32_t> eci;                   // "eci"
    std::optional<std::string> structuredAppend;  // "structuredAppend", "P/T/ID"
    bool readerProgramming = false;               // "readerProgramming" 1
    std::optional<int32_t> modulePixels;          // whole pixels a module (parameter set 0)
    std::optional<double> moduleWidth;            // length units a module (parameter set 1)
    double resolution = 300.0;                    // pixels per length unit
    double width = 0.0;                           // length units; 0: the symbol and its quiet zone
    double height = 0.0;
};

// The generation parameter records of a request, in the order pmphost sends them: set 1
// ("Resolution", "Width", "Height", optional "moduleWidth", all Double) unless a whole number of
// pixels a module is asked for, which takes set 0 ("Type" "PaperMetaData" and the module size as
// Int); then "gs1" and the symbol options. The records point into this object.
class GenerationParameters {
  public:
    explicit GenerationParameters(const SymbolRequest& request);
    GenerationParameters(const GenerationParameters&) = delete;
    GenerationParameters& operator=(const GenerationParameters&) = delete;

    const GenParamRecord* data() const { return records.data(); }
    uint32_t count() const { return static_cast<uint32_t>(records.size()); }

  private:
    void addDouble(const char* name, double value);
    void addInt(const char* name, int32_t value);
    void addBytes(const char* name, const std::string& value);

    std::vector<GenParamRecord> records;
    std::deque<std::string> texts;  // a deque never moves what it holds, so the records stay valid
};

}  // namespace dmbind
