#include "LoadedPlugin.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace dmxtest {

LoadedPlugin& LoadedPlugin::instance() {
    static LoadedPlugin plugin;
    return plugin;
}

namespace {

// The built plug-in, or another build of it named by DMX_TEST_PLUGIN (the allocation sweep's).
const char* pluginPath() {
    const char* chosen = std::getenv("DMX_TEST_PLUGIN");
    return chosen != nullptr && *chosen != '\0' ? chosen : DMX_PLUGIN_PATH;
}

}  // namespace

LoadedPlugin::LoadedPlugin() : library(pluginPath()) {
    if (!library.loaded()) {
        ADD_FAILURE() << library.error();
        std::abort();
    }
    entry = library.entryPoint();
    if (entry == nullptr || !entry(PMP_INTERFACE_VERSION, nullptr, &functions)) {
        ADD_FAILURE() << "the plug-in has no usable entry point: " << library.error();
        std::abort();
    }
}

EncoderObject::EncoderObject() {
    const int32_t result =
        LoadedPlugin::instance().table().PMPCreateObject(nullptr, PMP_TYPE_ENCODER, &object, &wrapper);
    EXPECT_EQ(result, PMP_OK);
}

EncoderObject::~EncoderObject() {
    LoadedPlugin::instance().table().PMPDestroyObject(object, wrapper);
}

}  // namespace dmxtest
