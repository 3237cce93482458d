#pragma once

#include <string>

#include "abi/ParameterList.h"
#include "request/EncodeSettings.h"

namespace pmphost {

// The generation parameters for the settings: the records of requestRecords (abi/RequestRecords.h)
// for the image settings, --gs1, "profile" for --profile, "gs1Syntax" "dictionary" under --gs1
// unless --gs1-syntax legacy, and the symbol options (SymbolParameters.h), then each --param in
// order. A --param whose name a
// mapped record also has takes that record's place, since the plug-in reads the first record of a
// name; --raw-params sends the --param records alone. Throws UsageError for a malformed --param.
ParameterList buildParameters(const EncodeSettings& settings);

// Appends one NAME:KIND=VALUE record (kinds short, long, int, double, bytes; a bytes value may
// hold \xHH escapes and \\ for one backslash). Throws UsageError.
void appendParameterSpec(const std::string& paramText, ParameterList& list);

}  // namespace pmphost
