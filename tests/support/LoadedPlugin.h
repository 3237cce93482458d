#pragma once

#include <memory>

#include "abi/PluginLibrary.h"
#include "corvane_pmp.h"

namespace dmxtest {

// The built plug-in, loaded once per test process exactly as a host loads it, with its table.
class LoadedPlugin {
  public:
    static LoadedPlugin& instance();

    const PMPFunctionTable& table() const { return functions; }
    GetCorvanePMPInterfaceFn entryPoint() const { return entry; }

  private:
    LoadedPlugin();

    pmphost::PluginLibrary library;
    GetCorvanePMPInterfaceFn entry = nullptr;
    PMPFunctionTable functions{};
};

// An encoder object created through the table, destroyed with its wrapper at scope exit.
class EncoderObject {
  public:
    EncoderObject();
    EncoderObject(const EncoderObject&) = delete;
    EncoderObject& operator=(const EncoderObject&) = delete;
    ~EncoderObject();

    PMPObject* get() const { return object; }

  private:
    PMPObject* object = nullptr;
    PMPHostWrapper* wrapper = nullptr;
};

}  // namespace dmxtest
