#pragma once

#include <string>

#include "abi/ParameterList.h"
#include "request/EncodeSettings.h"

namespace pmphost {

// The generation parameters for the settings (the mapping table in the README):
//   default       set 1: "Resolution", "Width", "Height" Double; "moduleWidth" Double with --module
//   --module-px N set 0: "Type" Bytes "PaperMetaData"; "Width", "Height", "Resolution" Double;
//                 "XSymWidth", "XSymHeight" Int N; "ECC" Int 0
//   --gs1         "gs1" Int 1
//   the symbol options (SymbolParameters.h): "symbolShape", "symbolSize", "encodation",
//                 "structuredAppend" Bytes; "eci", "readerProgramming" Int
// then each --param in order. A --param whose name a mapped record also has takes that record's
// place, since the plug-in reads the first record of a name; --raw-params sends the --param records
// alone. Throws UsageError for a malformed --param.
ParameterList buildParameters(const EncodeSettings& settings);

// Appends one NAME:KIND=VALUE record (kinds short, long, int, double, bytes; a bytes value may
// hold \xHH escapes and \\ for one backslash). Throws UsageError.
void appendParameterSpec(const std::string& paramText, ParameterList& list);

}  // namespace pmphost
