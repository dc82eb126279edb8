/*
 * Logs the handler and object name when its flag is on.
 */
#include "online/DevNotifier.h"

#include "engine/core/Log.h"

void Dev::Notifier::Note(bool on, const char* handler) {
    if (on) Log::Write(LogLevel::Log, fmt::format("[Notifier] [{}] {}", handler, GetObject().Name()));
}
