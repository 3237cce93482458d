#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/OnceFlag.h"
#include "params/GenParam.h"
#include "params/GenParamId.h"
#include "params/GenParamList.h"
#include "params/GenParamSet.h"
#include "params/ParamDefinition.h"
#include "params/ParamRegistry.h"

namespace dmx {

// Typed access by id to one request's parameters, through the parameter set the request selects.
// Lives for one encode and reads the parameters where the host's records lie; the three registries
// are shared by the whole process, filled by the first init and only read afterwards.
class EncoderGenParams {
  public:
    // An id that the chosen registry lacks, or a definition with an invalid optional flag.
    class EGPInternalException {};

    // Reads the records the list reads; they must outlive this object. others: names outside the
    // registries (at most othersCapacity) whose first records init finds too (firstOfOther), a set
    // of static storage, since the registries' fill keeps its address.
    explicit EncoderGenParams(const GenParamList& params, const NameSet& others = noOthers)
        : params(params), others(others) {}
    EncoderGenParams(const EncoderGenParams&) = delete;
    EncoderGenParams& operator=(const EncoderGenParams&) = delete;
    virtual ~EncoderGenParams() = default;

    // Fills the registries on first use, chooses the parameter set and finds the first parameter
    // of each of its host names and of each of the others in one pass; call once, before reading.
    void init();
    GenParamSet getParamSet() const { return paramSet; }

    static constexpr size_t othersCapacity = 16;
    // After init: the slots of the others that some record holds, as bits, and the index of the
    // first record named as the other in slot (size() of the list where none is).
    uint32_t othersFound() const { return foundOthers; }
    uint32_t firstOfOther(size_t slot) const { return firstRecord[firstOtherSlot + slot]; }

    // Every parameter in the host's order, duplicates included, for readers of names that no
    // registry holds.
    const GenParamList& all() const { return params; }

    // The parameter's value, or fallback when it has another kind.
    static int32_t intOr(const GenParam& param, int32_t fallback);
    static double doubleOr(const GenParam& param, double fallback);

    // The value of id under the chosen set: a required parameter must be given with the reader's
    // kind; an optional one falls back to the default when absent or of another kind.
    int32_t getInt(GenParamId id) const;
    double getDouble(GenParamId id) const;

    // The registry of a set; any value other than PaperMetaData and Standard reads CodewordCounts.
    static const ParamRegistry& registryFor(GenParamSet set);

  protected:
    // Deliberately virtual although the registries are shared statics: init() fills them once per
    // process through the overrides of the first object (DefaultEncoderGenParams in every encode).
    virtual void registerPaperMetaDataParams() = 0;
    virtual void registerStandardParams() = 0;
    virtual void registerCodewordCountParams() = 0;

    static inline ParamRegistry paperMetaDataRegistry;
    static inline ParamRegistry standardRegistry;
    static inline ParamRegistry codewordCountRegistry;

  private:
    const ParamDefinition& definitionFor(GenParamId id) const;
    // The first parameter of id's host name, if the host gave one.
    std::optional<GenParam> givenFor(GenParamId id) const;
    // The rule of getInt and getDouble for a definition and the first parameter of its host name,
    // if any. The readers are template arguments, so each getter is one inlined path.
    template <typename Value, Value (GenParam::*as)() const, Value (*orElse)(const GenParam&, Value)>
    static Value read(const ParamDefinition& definition, const std::optional<GenParam>& given);

    static inline OnceFlag registriesFilled;
    // The names that choose the parameter set, in the slots after the standard set's ids.
    static constexpr std::array<std::string_view, 3> chooserNames = {"Type", "nCodeWordCol", "nCodeWordRow"};
    static constexpr size_t firstChooserSlot = genParamIdCount;
    // The others' slots after them.
    static constexpr size_t firstOtherSlot = firstChooserSlot + chooserNames.size();
    static_assert(firstOtherSlot + othersCapacity <= NameSet::capacity);
    static constexpr NameSet noOthers{};
    // The standard set's host names, the choosers and the others of the object that filled the
    // registries (the encoder's, in every encode), filled with the registries; an object with
    // other others looks for them in a pass of their own.
    static inline NameSet standardChoosersAndOthers;
    static inline const NameSet* indexedOthers = nullptr;

    GenParamList params;
    const NameSet& others;
    GenParamSet paramSet = GenParamSet::PaperMetaData;
    uint32_t foundOthers = 0;
    // The index of the first record of each id's host name under paramSet, and after them those
    // of the choosers and the others: every slot is written by init, so they are not cleared here
    // (an encode measurably gained from that).
    std::array<uint32_t, firstOtherSlot + othersCapacity> firstRecord;
};

}  // namespace dmx
