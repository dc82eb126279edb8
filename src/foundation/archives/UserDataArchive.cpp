#include "foundation/archives/UserDataArchive.h"

#include "engine/io/Prefs.h"

int UserDataArchive::Tickets() { return io::Prefs::GetInt("Tickets", 0); }

void UserDataArchive::SetTickets(int tickets) {
    io::Prefs::SetInt("Tickets", tickets);
    io::Prefs::FlushNow();
}

void UserDataArchive::SetFromRecord(const RecordMap* record, std::string_view) {
    if (!record) return;
    ReadArchiveId(record);
    Set(record, myName, "name");
    Set(record, myGems, "gems");
    Set(record, myMoodCharmsRomantic, "mood_charm_romantic");
    Set(record, myMoodCharmsBold, "mood_charm_bold");
    Set(record, myMoodCharmsEmpathetic, "mood_charm_empathetic");
    Set(record, myMoodCharmsBrash, "mood_charm_brash");
    Set(record, myStyleTokens, "style_tokens");
    Set(record, myPremiumTickets, "premium_tickets");
    Set(record, myExperience, "experience");
    Set(record, myLastLogin, "last_login");
    Set(record, myPersonalCode, "personal_code");
}

ArchiveRecord UserDataArchive::GetRecord(std::string_view) {
    // A run whose server time failed has no login time: writing the zero date would make the next
    // start take this player for a new user, so the stored login stands (the device's time if none).
    DateTime login = ourLoginTime;
    if (datetime::IsZero(login)) login = datetime::IsZero(myLastLogin) ? datetime::Now() : myLastLogin;

    RecordMap& r = *myRecord;
    r.Clear();
    r.Reserve(13);
    r.Set("id", ArchiveId());
    r.Set("name", myName);
    r.Set("last_login", login);
    r.Set("gems", myGems);
    r.Set("mood_charm_romantic", myMoodCharmsRomantic);
    r.Set("mood_charm_bold", myMoodCharmsBold);
    r.Set("mood_charm_empathetic", myMoodCharmsEmpathetic);
    r.Set("mood_charm_brash", myMoodCharmsBrash);
    r.Set("style_tokens", myStyleTokens);
    r.Set("premium_tickets", myPremiumTickets);
    r.Set("experience", myExperience);
    r.Set("personal_code", myPersonalCode);
    r.Set("dirty", true);
    return ArchiveRecord(myRecord);
}
