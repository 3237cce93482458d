#pragma once

namespace pmphost {

// pmphost's exit statuses; each failure class has its own, so scripts can tell them apart.
enum class ExitStatus : int {
    success = 0,
    inputOutput = 1,    // an input could not be read or an output could not be written
    usage = 2,          // the command line is wrong
    pluginLoad = 3,     // the plug-in could not be found, loaded or started
    encodeFailed = 4,   // the plug-in could not encode a message
    verifyFailed = 5,   // encode --verify: the symbol grades below the minimum
    interrupted = 130,  // a batch stopped by SIGINT (128 + the signal, as shells report it)
    terminated = 143    // a batch stopped by SIGTERM
};

}  // namespace pmphost
