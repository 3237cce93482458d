#include "plugin/FunctionTable.h"

#include <memory>
#include <new>
#include <type_traits>

#include "plugin/CallFrame.h"
#include "plugin/CopyOut.h"
#include "plugin/DataMatrixPMPEncoder.h"
#include "plugin/PMPException.h"
#include "plugin/PluginIdentity.h"
#include "plugin/PluginObjects.h"
#include "plugin/World.h"

namespace dmx {
namespace {

// The boundary of every table function that may throw: the call's frame for the C++ runtime
// (plugin/CallFrame.h), and no exception leaves. failure is the result when the frame cannot be
// entered or an exception other than a PMPException arrives. Expanded in each table function, so
// that the effect is called directly rather than through a pointer and a wrapper.
template <typename Effect>
int32_t guarded(int32_t failure, Effect&& effect) noexcept {
    CallFrame frame;
    if (!frame.entered()) {
        return failure;
    }
    try {
        return effect();
    } catch (const PMPException& exception) {
        return exception.result;
    } catch (...) {
        return failure;
    }
}

CorvanePMPBase* toObject(PMPObject* object) {
    return reinterpret_cast<CorvanePMPBase*>(object);
}

// PMPCreateObject makes encoders only, so every object the host holds is one.
CorvanePMPBaseEncoder* toEncoder(PMPObject* object) {
    return static_cast<CorvanePMPBaseEncoder*>(toObject(object));
}

using WorldText = int32_t (CorvanePMPWorld::*)(char*, uint32_t, uint32_t*);

// The world texts need a world; without one the host is told so and nothing is written.
int32_t worldText(WorldText text, char* buffer, uint32_t bufferSize, uint32_t* lengthOut) noexcept {
    return guarded(PMP_INTERNAL_ERROR, [&] {
        CorvanePMPWorld* world = currentWorld;
        return world != nullptr ? (world->*text)(buffer, bufferSize, lengthOut) : PMP_BAD_ARGUMENT;
    });
}

int32_t PMP_CALL getSoftwareName(char* buffer, uint32_t bufferSize, uint32_t* lengthOut) {
    return guarded(PMP_INTERNAL_ERROR, [&] {
        copyOutString(identity::softwareName, buffer, bufferSize, lengthOut);
        return PMP_OK;
    });
}

int32_t PMP_CALL getStatus() {
    return PMP_OK;
}

int32_t PMP_CALL createWorld(void* hostData) {
    return guarded(PMP_CANNOT_CREATE, [&] {
        // A world created while another exists replaces it; the old one could never be reached again.
        CorvanePMPWorld* previous = currentWorld;
        auto* world = new (std::nothrow) DataMatrixWorld(hostData);
        if (world == nullptr) {
            return PMP_CANNOT_CREATE;
        }
        if (previous != nullptr) {
            // Deleting the previous world clears currentWorld; point it back at the new one.
            delete previous;
            currentWorld = world;
        }
        return PMP_OK;
    });
}

int32_t PMP_CALL destroyWorld() {
    delete currentWorld;
    return PMP_OK;
}

int32_t PMP_CALL getWorldName(char* buffer, uint32_t bufferSize, uint32_t* lengthOut) {
    return worldText(&CorvanePMPWorld::getName, buffer, bufferSize, lengthOut);
}

int32_t PMP_CALL getWorldVersion(char* buffer, uint32_t bufferSize, uint32_t* lengthOut) {
    return worldText(&CorvanePMPWorld::getVersion, buffer, bufferSize, lengthOut);
}

int32_t PMP_CALL getWorldDescription(char* buffer, uint32_t bufferSize, uint32_t* lengthOut) {
    return worldText(&CorvanePMPWorld::getDescription, buffer, bufferSize, lengthOut);
}

int32_t PMP_CALL getInterfaceVersion(char* buffer, uint32_t bufferSize, uint32_t* lengthOut) {
    return worldText(&CorvanePMPWorld::getInterfaceVersion, buffer, bufferSize, lengthOut);
}

int32_t PMP_CALL createObject(void* hostObject, uint32_t type, PMPObject** objectOut,
                              PMPHostWrapper** wrapperOut) {
    if (type != PMP_TYPE_ENCODER) {
        return PMP_BAD_ARGUMENT;
    }
    if (objectOut == nullptr || wrapperOut == nullptr) {
        return PMP_BAD_ARGUMENT;
    }
    *wrapperOut = nullptr;
    std::unique_ptr<PMPEncoderHost> wrapper;
    const int32_t result = guarded(PMP_CANNOT_CREATE, [&] {
        wrapper.reset(new (std::nothrow) PMPEncoderHost(hostObject));
        if (!wrapper) {
            throw PMPException(PMP_CANNOT_CREATE);
        }
        *wrapperOut = reinterpret_cast<PMPHostWrapper*>(static_cast<PMPBaseHost*>(wrapper.get()));
        CorvanePMPBase* encoder = createEncoder(wrapper.get());
        if (encoder == nullptr) {
            throw PMPException(PMP_CANNOT_CREATE);
        }
        *objectOut = reinterpret_cast<PMPObject*>(encoder);
        return PMP_OK;
    });
    if (result == PMP_OK) {
        wrapper.release();
    } else {
        *wrapperOut = nullptr;
    }
    return result;
}

int32_t PMP_CALL getObjectStatus(PMPObject* object) {
    return guarded(PMP_INTERNAL_ERROR,
                   [&] { return object != nullptr ? toObject(object)->getStatus() : PMP_BAD_ARGUMENT; });
}

int32_t PMP_CALL destroyObject(PMPObject* object, PMPHostWrapper* wrapper) {
    delete toObject(object);
    delete reinterpret_cast<PMPBaseHost*>(wrapper);
    return PMP_OK;
}

int32_t PMP_CALL encode(PMPObject* object, const GenParamRecord* params, uint32_t paramCount,
                        const MessageRecord* message, ImageResultRecord* result) {
    return guarded(PMP_INTERNAL_ERROR, [&] {
        CorvanePMPBaseEncoder* encoder = toEncoder(object);
        return encoder != nullptr ? encoder->encode(params, paramCount, message, result) : PMP_BAD_ARGUMENT;
    });
}

// Outside a call frame, as destroyObject: releasing an image throws nothing.
int32_t PMP_CALL freeResult(PMPObject* object, ImageResultRecord* result) {
    CorvanePMPBaseEncoder* encoder = toEncoder(object);
    return encoder != nullptr ? encoder->freeResult(result) : PMP_BAD_ARGUMENT;
}

}  // namespace

void fillFunctionTable(PMPFunctionTable& table) noexcept {
    table.PMPGetSoftwareName = getSoftwareName;
    table.PMPGetStatus = getStatus;
    table.PMPCreateWorld = createWorld;
    table.PMPDestroyWorld = destroyWorld;
    table.PMPGetWorldName = getWorldName;
    table.PMPGetWorldVersion = getWorldVersion;
    table.PMPGetWorldDescription = getWorldDescription;
    table.PMPGetInterfaceVersion = getInterfaceVersion;
    table.PMPCreateObject = createObject;
    table.PMPGetObjectStatus = getObjectStatus;
    table.PMPDestroyObject = destroyObject;
    table.PMPEncode = encode;
    table.PMPFreeResult = freeResult;
}

}  // namespace dmx
