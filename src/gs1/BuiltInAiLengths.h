#pragma once

#include <cstdint>

namespace dmx::gs1::builtin {

// The plug-in's built-in AI table (the GS1 path without "gs1Syntax" "dictionary"): the data
// lengths it takes per AI (numeric values), by which it also splits an element string where an
// AI-like group in parentheses could be data. pmphost splits legacy strings for its warnings by
// the same table.

// True when the table has the AI.
bool hasAi(int32_t ai);
// True when the table has the AI and takes that many data bytes.
bool takesLength(int32_t ai, int32_t length);

}  // namespace dmx::gs1::builtin
