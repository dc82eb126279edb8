/*
 * Keeps channels, scheduled notifications and a foreground flag in one state for the whole
 * process. No timer runs here: whether an entry is pending or delivered is worked out from the
 * clock at each query, so it changes lists as time passes. It stays stored until it is cancelled,
 * replaced or reset.
 */
#include "engine/device/Notifications.h"

#include <algorithm>

namespace device {

namespace {

struct State {
    std::vector<NotificationChannel> channels;
    std::string defaultChannel;
    std::vector<LocalNotification> scheduled;
    bool foreground = true;
};

State& S() {
    static State s;
    return s;
}

// With `due` true this picks entries whose time has come, a time equal to now included; otherwise
// the later ones. The stable sort leaves entries with equal times in scheduling order.
std::vector<LocalNotification> Sorted(bool due) {
    auto now = Clock::UtcNow();
    std::vector<LocalNotification> out;
    for (auto& n : S().scheduled)
        if ((n.deliveryTime <= now) == due) out.push_back(n);
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.deliveryTime < b.deliveryTime; });
    return out;
}

} // namespace

void Notifications::RegisterChannel(NotificationChannel channel) {
    auto& list = S().channels;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.id == channel.id; });
    if (it != list.end()) *it = std::move(channel);
    else list.push_back(std::move(channel));
}

void Notifications::SetDefaultChannel(std::string_view id) { S().defaultChannel = std::string(id); }
const std::string& Notifications::DefaultChannel() { return S().defaultChannel; }
const std::vector<NotificationChannel>& Notifications::Channels() { return S().channels; }

void Notifications::Schedule(LocalNotification notification) {
    // The default is copied in now, so a later SetDefaultChannel does not move this notification.
    if (notification.channel.empty()) notification.channel = S().defaultChannel;
    // Dropping the old entry first keeps each id at most once in the list.
    Cancel(notification.id);
    S().scheduled.push_back(std::move(notification));
}

void Notifications::Cancel(int id) {
    std::erase_if(S().scheduled, [id](auto& n) { return n.id == id; });
}

void Notifications::CancelAll() { S().scheduled.clear(); }
std::vector<LocalNotification> Notifications::Pending() { return Sorted(false); }
std::vector<LocalNotification> Notifications::Delivered() { return Sorted(true); }
void Notifications::SetForeground(bool foreground) { S().foreground = foreground; }
bool Notifications::IsForeground() { return S().foreground; }
void Notifications::Reset() { S() = State{}; }

} // namespace device
