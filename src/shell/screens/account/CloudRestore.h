#pragma once
// Replacing the device's progress by the cloud copy, as the account page and the sign-in widget do:
// a wait message that cannot be closed, the user record and every archive read back, then a reboot.
// A read that fails is reported instead of rebooting, so that nothing later overwrites the cloud copy
// with a half-read save; the caller says so and asks again.

#include "engine/core/Task.h"

#include <string>

class CloudRestore {
public:
    /// Answers true once the reads succeeded and the reboot has started; false when a read failed.
    static Task<bool> Run(std::string waitDialogId, std::string waitText);
};
