#pragma once

#include <cstdint>

namespace dmx {

// The plug-in's world: the one object that answers the identity texts. The constructor makes the
// new world current; the destructor clears the current world.
class CorvanePMPWorld {
  public:
    explicit CorvanePMPWorld(void* hostData);
    CorvanePMPWorld(const CorvanePMPWorld&) = delete;
    CorvanePMPWorld& operator=(const CorvanePMPWorld&) = delete;

    virtual int32_t getName(char* buffer, uint32_t bufferSize, uint32_t* lengthOut) = 0;
    virtual int32_t getVersion(char* buffer, uint32_t bufferSize, uint32_t* lengthOut) = 0;
    virtual int32_t getDescription(char* buffer, uint32_t bufferSize, uint32_t* lengthOut) = 0;
    virtual int32_t getInterfaceVersion(char* buffer, uint32_t bufferSize, uint32_t* lengthOut) = 0;
    virtual ~CorvanePMPWorld();

    void* hostData;
};

class DataMatrixWorld : public CorvanePMPWorld {
  public:
    using CorvanePMPWorld::CorvanePMPWorld;

    int32_t getName(char* buffer, uint32_t bufferSize, uint32_t* lengthOut) override;
    int32_t getVersion(char* buffer, uint32_t bufferSize, uint32_t* lengthOut) override;
    int32_t getDescription(char* buffer, uint32_t bufferSize, uint32_t* lengthOut) override;
    int32_t getInterfaceVersion(char* buffer, uint32_t bufferSize, uint32_t* lengthOut) override;
};

// The world that exists, or null. Written only by the world's constructor and destructor.
extern CorvanePMPWorld* currentWorld;

}  // namespace dmx
