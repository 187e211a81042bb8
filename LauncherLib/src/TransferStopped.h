// Raised inside a transfer that the engine itself gives up: its owner cancelled it, or the
// connection ended before the whole answer arrived.
#pragma once

#include <stdexcept>

namespace LauncherLib {

class TransferStopped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BodyEndedEarly : public TransferStopped {
public:
    BodyEndedEarly() : TransferStopped("The connection ended before the whole answer arrived") {}
};

}  // namespace LauncherLib
