#pragma once
// The player's book-update subscriptions: the joined series and book ids in "subscriptions" of
// "Notifications"/<user id>, set with a book page's bookmark toggle. A stored "subscriptions" that
// is not a list leaves the manager without one for the run: nothing is subscribed then, and the
// toggle changes nothing online.

#include "foundation/core/Singleton.h"

#include <optional>
#include <string>
#include <vector>

class SubscriptionManager : public Singleton<SubscriptionManager> {
public:
    void InitSingleton() override;
    void Start() override;

    void SetBookSubscribed(const std::string& series, const std::string& book, bool on);
    bool IsBookSubscribed(const std::string& series, const std::string& book) const;
    Task<> GetSubscriptions();
    Task<std::optional<std::string>> GetNotificationsRecord();

    /// None while the stored field is not a list.
    const std::optional<std::vector<std::string>>& Subscriptions() const { return myBookSubscriptions; }

private:
    std::optional<std::vector<std::string>> myBookSubscriptions = std::vector<std::string>{};
};
