#pragma once
// The user record: name, gem and charm balances, style tokens, premium tickets, experience, the
// last login and the personal code. Every balance setter marks it changed, also with an unchanged
// value. Normal tickets live beside it in the preference "Tickets", on this device only.

#include "foundation/archives/Archive.h"

class UserDataArchive : public Archive {
public:
    static constexpr const char* ID = "user_data";
    static std::string Collection() { return ""; }

    const std::string& Name() const { return myName; }
    void SetName(std::string v) { Mark(myName, std::move(v)); }
    int Gems() const { return myGems; }
    void SetGems(int v) { Mark(myGems, v); }
    int MoodCharmsRomantic() const { return myMoodCharmsRomantic; }
    void SetMoodCharmsRomantic(int v) { Mark(myMoodCharmsRomantic, v); }
    int MoodCharmsBold() const { return myMoodCharmsBold; }
    void SetMoodCharmsBold(int v) { Mark(myMoodCharmsBold, v); }
    int MoodCharmsEmpathetic() const { return myMoodCharmsEmpathetic; }
    void SetMoodCharmsEmpathetic(int v) { Mark(myMoodCharmsEmpathetic, v); }
    int MoodCharmsBrash() const { return myMoodCharmsBrash; }
    void SetMoodCharmsBrash(int v) { Mark(myMoodCharmsBrash, v); }
    int StyleTokens() const { return myStyleTokens; }
    void SetStyleTokens(int v) { Mark(myStyleTokens, v); }
    int PremiumTickets() const { return myPremiumTickets; }
    void SetPremiumTickets(int v) { Mark(myPremiumTickets, v); }
    int Experience() const { return myExperience; }
    void SetExperience(int v) { Mark(myExperience, v); }
    /// The login time read from the last record; setting it does not mark the record changed.
    DateTime LastLogin() const { return myLastLogin; }
    void SetLastLogin(DateTime v) { myLastLogin = v; }
    const std::string& PersonalCode() const { return myPersonalCode; }

    /// The preference "Tickets" (0 when absent); writing stores it and flushes at once.
    static int Tickets();
    static void SetTickets(int tickets);

    /// The wallet's login time of this run, written as "last_login". The wallet sets it at login.
    static DateTime LoginTime() { return ourLoginTime; }
    static void SetLoginTime(DateTime t) { ourLoginTime = t; }

    void SetFromRecord(const RecordMap* record, std::string_view prefix) override;
    ArchiveRecord GetRecord(std::string_view prefix) override;

private:
    template <typename V>
    void Mark(V& field, V value) {
        field = std::move(value);
        MarkDirty();
    }

    std::string myName;
    int myGems = 0;
    int myMoodCharmsRomantic = 0;
    int myMoodCharmsBold = 0;
    int myMoodCharmsEmpathetic = 0;
    int myMoodCharmsBrash = 0;
    int myStyleTokens = 0;
    int myPremiumTickets = 0;
    int myExperience = 0;
    DateTime myLastLogin = datetime::MIN_DATE;
    std::string myPersonalCode;
    std::shared_ptr<RecordMap> myRecord = std::make_shared<RecordMap>();

    static inline DateTime ourLoginTime = datetime::MIN_DATE;
};
