#pragma once

namespace dmx::identity {

inline constexpr const char* softwareName = "vnd.zerca.swname:ZRCA_DataMatrix_BC";
inline constexpr const char* displayName = "DataMatrix Barcode Encoder";
inline constexpr const char* pluginVersion = "1.0.0.0";
inline constexpr const char* description = "DataMatrix Barcode Symbology plug-in";
// The four hexadecimal digits of the interface version 0x7000, separated by points.
inline constexpr const char* interfaceVersion = "7.0.0.0";

}  // namespace dmx::identity
