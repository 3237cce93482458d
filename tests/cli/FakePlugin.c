/* Stand-ins for broken or foreign plug-ins, one per FAKE_PLUGIN_MODE, to check what pmphost does
 * with them:
 *   1 a library without the entry point
 *   2 an entry point that refuses the interface version
 *   3 a plug-in that cannot create its world
 *   4 a plug-in whose encode returns an image whose byte count contradicts its size, or, for the
 *     message "undocumented", a result code the header does not list, or, for the message
 *     "refuse:NAME,NAME...", PMP_BAD_ARGUMENT when a record of every one of those names is sent, or,
 *     for the message "blank", a well-formed image without a symbol */
#include <stdlib.h>
#include <string.h>

#include "corvane_pmp.h"

#if FAKE_PLUGIN_MODE == 1

PMP_EXPORT int fakeNotAnEntryPoint(void);
PMP_EXPORT int fakeNotAnEntryPoint(void) {
    return 0;
}

#else

static int32_t PMP_CALL text(char* buffer, uint32_t bufferSize, uint32_t* lengthOut) {
    static const char name[] = "fake";
    if (buffer == NULL) {
        *lengthOut = sizeof name;
        return PMP_OK;
    }
    if (bufferSize == 0) {
        return PMP_BAD_ARGUMENT;
    }
    *lengthOut = bufferSize < sizeof name ? bufferSize : (uint32_t)sizeof name;
    memcpy(buffer, name, *lengthOut - 1);
    buffer[*lengthOut - 1] = '\0';
    return PMP_OK;
}

static int32_t PMP_CALL status(void) {
    return PMP_OK;
}

static int32_t PMP_CALL createWorld(void* hostData) {
    (void)hostData;
    return FAKE_PLUGIN_MODE == 3 ? PMP_CANNOT_CREATE : PMP_OK;
}

static int objectStorage;

static int32_t PMP_CALL createObject(void* hostObject, uint32_t type, PMPObject** objectOut,
                                     PMPHostWrapper** wrapperOut) {
    (void)hostObject;
    if (type != PMP_TYPE_ENCODER) {
        return PMP_BAD_ARGUMENT;
    }
    *objectOut = (PMPObject*)&objectStorage;
    *wrapperOut = NULL;
    return PMP_OK;
}

static int32_t PMP_CALL objectStatus(PMPObject* object) {
    (void)object;
    return PMP_OK;
}

static int32_t PMP_CALL destroyObject(PMPObject* object, PMPHostWrapper* wrapper) {
    (void)object;
    (void)wrapper;
    return PMP_OK;
}

static bool hasRecord(const GenParamRecord* params, uint32_t paramCount, const char* name, size_t length) {
    for (uint32_t index = 0; index < paramCount; ++index) {
        if (strlen(params[index].name) == length && memcmp(params[index].name, name, length) == 0) {
            return true;
        }
    }
    return false;
}

/* "refuse:" then names separated by commas: all of them sent. */
static bool refuses(const GenParamRecord* params, uint32_t paramCount, const MessageRecord* message) {
    static const char prefix[] = "refuse:";
    const size_t prefixLength = sizeof prefix - 1;
    if (message->length <= prefixLength || memcmp(message->data, prefix, prefixLength) != 0) {
        return false;
    }
    const char* names = (const char*)message->data + prefixLength;
    const char* end = (const char*)message->data + message->length;
    while (names < end) {
        const char* comma = memchr(names, ',', (size_t)(end - names));
        const char* stop = comma == NULL ? end : comma;
        if (!hasRecord(params, paramCount, names, (size_t)(stop - names))) {
            return false;
        }
        names = stop + 1;
    }
    return true;
}

static int32_t PMP_CALL encode(PMPObject* object, const GenParamRecord* params, uint32_t paramCount,
                               const MessageRecord* message, ImageResultRecord* result) {
    (void)object;
    if (message->length == 12 && memcmp(message->data, "undocumented", 12) == 0) {
        return 42;
    }
    if (refuses(params, paramCount, message)) {
        return PMP_BAD_ARGUMENT;
    }
    /* 16 x 16 pixels need 32 bytes; this claims 64 but holds 32, unless it is the blank image. */
    const bool blank = message->length == 5 && memcmp(message->data, "blank", 5) == 0;
    result->pixels = (uint8_t*)malloc(32);
    if (result->pixels == NULL) {
        return PMP_INTERNAL_ERROR;
    }
    memset(result->pixels, blank ? 0xFF : 0, 32);
    result->byteCount = blank ? 32 : 64;
    result->width = 16;
    result->height = 16;
    result->format = 1;
    result->reserved = 0;
    return PMP_OK;
}

static int32_t PMP_CALL freeResult(PMPObject* object, ImageResultRecord* result) {
    (void)object;
    free(result->pixels);
    return PMP_OK;
}

PMP_EXPORT bool PMP_CALL GetCorvanePMPInterface(int32_t version, void* reserved, PMPFunctionTable* table) {
    (void)reserved;
    if (FAKE_PLUGIN_MODE == 2 || version != PMP_INTERFACE_VERSION) {
        return false;
    }
    table->PMPGetSoftwareName = text;
    table->PMPGetStatus = status;
    table->PMPCreateWorld = createWorld;
    table->PMPDestroyWorld = status;
    table->PMPGetWorldName = text;
    table->PMPGetWorldVersion = text;
    table->PMPGetWorldDescription = text;
    table->PMPGetInterfaceVersion = text;
    table->PMPCreateObject = createObject;
    table->PMPGetObjectStatus = objectStatus;
    table->PMPDestroyObject = destroyObject;
    table->PMPEncode = encode;
    table->PMPFreeResult = freeResult;
    return true;
}

#endif
