#pragma once

#include <cstdint>

#include "core/ByteVector.h"
#include "encoder/SymbolOptions.h"
#include "label/LabelProfiles.h"
#include "params/EncoderGenParams.h"

namespace dmx {

// The label profile a request names with "profile" (Bytes, read by exact name in every parameter
// set, the first record counting), and whether the request gives a module width of its own.
struct LabelProfileRequest {
    const label::LabelProfile* profile = nullptr;
    bool moduleWidthGiven = false;
};

// Null profile when the request names none. Another kind throws PMPGenParamException; a name that
// is no profile's throws DataMatrixEncoderException(BAD_OPTION).
LabelProfileRequest readLabelProfile(const EncoderGenParams& params, const NamedRecords& records);

// The module in whole pixels that the profile chooses at resolution, taken as pixels per inch
// (the unit of the default module width, 1/75 inch): the one nearest the nominal X within the
// range. DataMatrixEncoderException(XSYMWIDTH) when no whole number of pixels lies in the range.
int32_t profileModuleSize(const label::LabelProfile& profile, double resolution);

// Holds the request to the profile's rules and returns the message to compact: the GS1 mode and
// the symbol options must be those the profile allows (else BAD_OPTION), the data must pass its
// rules (else BAD_DATA). An IFA label is encoded as its fields behind a Macro 06 codeword, so
// options gets that prefix; options is marked named, so that the prefix path is taken.
ByteView applyLabelProfile(const label::LabelProfile& profile, ByteView message, bool gs1Mode,
                           SymbolOptions& options);

}  // namespace dmx
