#pragma once

#include "params/EncoderGenParams.h"

namespace dmx {

// The built-in parameter sets: paper metadata, standard and codeword counts.
class DefaultEncoderGenParams : public EncoderGenParams {
  public:
    using EncoderGenParams::EncoderGenParams;

  protected:
    void registerPaperMetaDataParams() override;
    void registerStandardParams() override;
    void registerCodewordCountParams() override;
};

}  // namespace dmx
