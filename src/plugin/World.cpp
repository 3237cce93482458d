#include "plugin/World.h"

#include "corvane_pmp.h"
#include "plugin/CopyOut.h"
#include "plugin/PluginIdentity.h"

namespace dmx {

CorvanePMPWorld* currentWorld = nullptr;

CorvanePMPWorld::CorvanePMPWorld(void* hostData) : hostData(hostData) {
    currentWorld = this;
}

CorvanePMPWorld::~CorvanePMPWorld() {
    currentWorld = nullptr;
}

int32_t DataMatrixWorld::getName(char* buffer, uint32_t bufferSize, uint32_t* lengthOut) {
    copyOutString(identity::displayName, buffer, bufferSize, lengthOut);
    return PMP_OK;
}

int32_t DataMatrixWorld::getVersion(char* buffer, uint32_t bufferSize, uint32_t* lengthOut) {
    copyOutString(identity::pluginVersion, buffer, bufferSize, lengthOut);
    return PMP_OK;
}

int32_t DataMatrixWorld::getDescription(char* buffer, uint32_t bufferSize, uint32_t* lengthOut) {
    copyOutString(identity::description, buffer, bufferSize, lengthOut);
    return PMP_OK;
}

int32_t DataMatrixWorld::getInterfaceVersion(char* buffer, uint32_t bufferSize, uint32_t* lengthOut) {
    copyOutString(identity::interfaceVersion, buffer, bufferSize, lengthOut);
    return PMP_OK;
}

}  // namespace dmx
