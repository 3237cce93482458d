#pragma once

#include <string>
#include <string_view>

#include "gs1/AiTable.h"

namespace dmx::gs1 {

// Checks one component's data against its character set; on failure writes why into reason
// ("'#' is not in CSET 82") and returns false.
bool lintCset(Cset cset, std::string_view data, std::string& reason);

// Runs one of the dictionary's linters over one component's data; on failure writes why into
// reason ("check digit 4 should be 3") and returns false. none always passes.
bool lint(Linter linter, std::string_view data, std::string& reason);

// The linter's name as the dictionary writes it.
std::string_view linterName(Linter linter);

// The GS1 mod-10 check digit of the digits, as a character.
char gs1CheckDigit(std::string_view digits);

}  // namespace dmx::gs1
