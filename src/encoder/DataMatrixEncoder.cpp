#include "encoder/DataMatrixEncoder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "compaction/DataMatrixCompactorManager.h"
#include "compaction/EncodationSearch.h"
#include "compaction/Gs1ElementString.h"
#include "compaction/SchemeEncoder.h"
#include "core/DataMatrixEncoderException.h"
#include "core/SymbolSizeChoice.h"
#include "encoder/LabelProfileRules.h"
#include "encoder/SymbolOptions.h"
#include "iso16022/DataMatrixSymbolTable.h"
#include "params/DefaultEncoderGenParams.h"
#include "symbol/CompatInterleaving.h"
#include "symbol/DataMatrixImageBuilder.h"
#include "symbol/DataMatrixMatrix.h"
#include "symbol/DataMatrixMatrixBuilder.h"
#include "symbol/DataMatrixReedSolomon.h"
#include "symbol/PmpImage.h"

namespace dmx {

namespace {

// The compaction of a request that names a symbol option: the five compactors with their
// tie-break among the allowed sizes for "auto", the scheme encoder for any other encodation; the
// prefix codewords first in both.
void compactWithOptions(ByteView message, bool gs1Mode, const SymbolOptions& options, ByteVector& codewords,
                        int32_t& symbolIndex) {
    // The dictionary path rewrites the element string here; the built-in table's path leaves the
    // rewrite to the GS1 compaction of "auto", which writes it into a buffer of its own.
    ByteVector elementString;
    const bool dictionary = gs1Mode && options.gs1Dictionary;
    const Gs1Scope scope = options.prefix.structuredAppend ? Gs1Scope::SequencePart : Gs1Scope::WholeMessage;
    // Every two bytes of a bracketed element string give at least one byte of its rewritten form,
    // which no symbol holds when longer than a search takes: a message longer than twice that is
    // refused before the dictionary's checks read it, whatever they would find in it.
    const bool tooLongToCheck = dictionary && message.size() > 2 * longestSearchedMessage;
    if (tooLongToCheck || (dictionary && !parseGs1ElementStringByDictionary(message, scope, elementString))) {
        throw DataMatrixEncoderException(tooLongToCheck ? DataMatrixEncoderException::MESSAGE_TOO_BIG
                                                        : DataMatrixEncoderException::BAD_DATA);
    }
    if (options.encodation == Encodation::Auto) {
        // The ASCII compactor of the GS1 path writes FNC1 itself, after this prefix.
        const PrefixCodewords prefix = prefixCodewords(options.prefix);
        DataMatrixCompactorManager manager({prefix, options.sizes});
        if (dictionary) {
            manager.compactGs1Rewritten(elementString, codewords, symbolIndex);
        } else if (gs1Mode) {
            manager.compactGs1(message, codewords, symbolIndex);
        } else {
            manager.compactAuto(message, codewords, symbolIndex);
        }
        return;
    }
    // The built-in table's rewrite in fixed storage: one longer than the search takes cannot fit any
    // symbol.
    std::array<uint8_t, longestSearchedMessage> rewritten;
    ByteView data = dictionary ? ByteView(elementString) : message;
    if (gs1Mode && !dictionary) {
        const Gs1Parse parsed = parseGs1ElementString(message, rewritten);
        if (!parsed.accepted) {
            throw DataMatrixEncoderException(DataMatrixEncoderException::BAD_DATA);
        }
        if (parsed.length > rewritten.size()) {
            throw DataMatrixEncoderException(DataMatrixEncoderException::MESSAGE_TOO_BIG);
        }
        data = ByteView(rewritten.data(), parsed.length);
    }
    // As on the GS1 path of "auto": an empty element string gives a symbol without FNC1.
    PrefixFields fields = options.prefix;
    fields.fnc1First = gs1Mode && !data.empty();
    const PrefixCodewords prefix = prefixCodewords(fields);
    const SchemeInput input{data, gs1Mode, prefix, options.sizes, options.schemes};
    encodeInScheme(options.encodation, input, codewords, symbolIndex);
}

// The longest whole stream, data and error correction, of a request. Without symbol options the
// five compactors choose among the squares the smallest that holds the shortest of their streams,
// and ASCII needs at most two codewords a byte, the GS1 mode one more for its leading FNC1: no
// symbol larger than the one for that is chosen. A small buffer stays among the allocator's
// quickly reused sizes, which a short message's encode measurably gains from. With options
// (prefixes, a forced encodation, other shapes) the largest allowed symbol bounds it.
size_t streamCapacity(size_t messageLength, const SymbolOptions& options) {
    const auto largest = static_cast<size_t>(options.sizes.largestTotalCodewords());
    if (options.named || !options.sizes.isSquaresOnly()) {
        return largest;
    }
    const int64_t asciiBound = 2 * static_cast<int64_t>(messageLength) + 1;
    // A bound past every square gives the largest buffer without a scan of the squares.
    const int32_t symbol =
        asciiBound > DataMatrixSymbolTable::dataCodewords[DataMatrixSymbolTable::largestSquare]
            ? -1
            : SymbolSizeChoice::smallestSquareFor(asciiBound);
    return symbol < 0
               ? largest
               : static_cast<size_t>(DataMatrixSymbolTable::totalCodewords[static_cast<size_t>(symbol)]);
}

}  // namespace

int32_t DataMatrixEncoder::toPixels(double length, double resolution) {
    const double pixels = length * resolution + 0.5;
    // Converting a double outside the target range is undefined, so the range is tested first;
    // NaN fails both comparisons.
    if (!(pixels > -2147483649.0 && pixels < 2147483648.0)) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(pixels);
}

PmpImage DataMatrixEncoder::encode(ByteView message, const GenParamList& params) {
    DefaultEncoderGenParams parameters(params, namedRecordNames());
    parameters.init();

    // Every parameter is read and checked before compaction, in this order, so the first bad one
    // is reported even when the message would fail too.
    const double resolution = parameters.getDouble(GenParamId::Resolution);
    if (resolution < 1.0) {
        throw DataMatrixEncoderException(DataMatrixEncoderException::RESOLUTION);
    }
    const int32_t width = toPixels(parameters.getDouble(GenParamId::Width), resolution);
    const int32_t height = toPixels(parameters.getDouble(GenParamId::Height), resolution);
    // Paper metadata gives the module width in whole pixels; the other sets give a length.
    int32_t moduleSize = parameters.getParamSet() == GenParamSet::PaperMetaData
                             ? parameters.getInt(GenParamId::XSymWidth)
                             : toPixels(parameters.getDouble(GenParamId::XSymWidth), resolution);
    // A label profile chooses the module unless the request gives one; a module it gives is kept
    // as given, in or out of the profile's range, which a verification then judges.
    const NamedRecords named = findNamedRecords(parameters);
    const LabelProfileRequest label = readLabelProfile(parameters, named);
    if (label.profile != nullptr && !label.moduleWidthGiven) {
        moduleSize = profileModuleSize(*label.profile, resolution);
    }
    if (moduleSize < 1) {
        throw DataMatrixEncoderException(DataMatrixEncoderException::XSYMWIDTH);
    }
    const bool gs1Mode = parameters.getInt(GenParamId::gs1) == 1;
    SymbolOptions options = readSymbolOptions(parameters, named, gs1Mode);
    if (label.profile != nullptr) {
        message = applyLabelProfile(*label.profile, message, gs1Mode, options);
    }

    // The one codeword buffer of the encode, as long as the whole stream of the largest symbol the
    // request can come to: compaction fills it and error correction extends it in place, neither
    // reallocates.
    ByteVector codewords;
    codewords.reserve(streamCapacity(message.size(), options));
    int32_t symbolIndex = -1;
    if (options.named) {
        compactWithOptions(message, gs1Mode, options, codewords, symbolIndex);
    } else {
        DataMatrixCompactorManager manager;
        if (gs1Mode) {
            manager.compactGs1(message, codewords, symbolIndex);
        } else {
            manager.compactAuto(message, codewords, symbolIndex);
        }
    }

    DataMatrixReedSolomon reedSolomon;
    reedSolomon.addErrorCorrection(codewords, symbolIndex);
    if (options.compatInterleave144) {
        rotateErrorCorrectionBlocks144(codewords, symbolIndex);
    }

    DataMatrixMatrix matrix;
    DataMatrixMatrixBuilder matrixBuilder;
    matrixBuilder.build(codewords, symbolIndex, matrix);

    DataMatrixImageBuilder imageBuilder;
    return imageBuilder.build(matrix, width, height, moduleSize);
}

}  // namespace dmx
