#include "compaction/SchemeEncoder.h"
#include "plugin/DataMatrixEncoderException.h"

namespace dmx {

// Placeholder until the scheme encoder lands and replaces this file: every request refused.
void encodeInScheme(Encodation, const SchemeInput&, ByteVector&, int32_t&) {
    throw DataMatrixEncoderException(DataMatrixEncoderException::MESSAGE_TOO_BIG);
}

}  // namespace dmx
