#pragma once
// The deployment settings of the online side, read from "Settings/online.json" in the data folder:
// the three rewarded ad units, the web client id of the sign-in provider, the server-time address,
// the issue tracker's address, folders and per-book lists. The tracker token is a secret: it comes
// from the environment (HV_TRACKER_TOKEN) or the uncommitted "Settings/online.local.json", and is
// never logged. An empty address means the in-process stand-in.

#include <map>
#include <string>
#include <vector>

struct OnlineSettings {
    std::string adUnitBookPage, adUnitChapterEnd, adUnitAdButton;
    std::string webClientId;
    std::string serverTimeUrl;
    std::string trackerUrl;
    std::string trackerToken;
    std::string deploymentFolder, bugFolder;
    struct BookLists {
        std::string book; // series id followed by book id
        std::string name; // the name testers see
        std::string deploymentList, bugList;
    };
    std::vector<BookLists> trackerLists;
    /// Outside addresses by name: "store" (the app-store page), the social pages and the legal texts.
    std::map<std::string, std::string> links;
    std::string Link(const std::string& name) const {
        auto it = links.find(name);
        return it == links.end() ? std::string() : it->second;
    }

    /// The settings of this run: loaded from the data folder on first use.
    static const OnlineSettings& Get();
    /// Replaces them (start-up with another data folder, tests).
    static void Set(OnlineSettings settings);
    /// Reads the settings files of a data folder; missing files give the defaults.
    static OnlineSettings Load(const std::string& dataFolder);
};
