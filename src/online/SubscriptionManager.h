#pragma once
// The player's book-update subscriptions: the joined series and book ids in "subscriptions" of
// "Notifications"/<user id>, set with a book page's bookmark toggle. A stored document without the
// field holds an empty list, so the toggle works from the first bookmark on.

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

    const std::vector<std::string>& Subscriptions() const { return myBookSubscriptions; }

private:
    std::vector<std::string> myBookSubscriptions;
};
