#pragma once
// Ownership of one catalogue clothing item, named by the item's product id: whether it was bought
// and its style rating. Setters mark the record changed only on a real change.

#include "foundation/archives/Archive.h"

class ClothingArchive : public Archive {
public:
    static std::string Collection() { return "Clothes"; }

    bool Purchased() const { return myPurchased; }
    void SetPurchased(bool v) { SetVar(myPurchased, v); }
    int StyleRating() const { return myStyleRating; }
    void SetStyleRating(int v) { SetVar(myStyleRating, v); }

    void SetFromRecord(const RecordMap* record, std::string_view prefix) override {
        if (!record) return;
        ReadArchiveId(record);
        Set(record, myPurchased, "purchased");
        Set(record, myStyleRating, "style_rating");
    }
    ArchiveRecord GetRecord(std::string_view) override {
        RecordMap& r = *myRecord;
        r.Clear();
        r.Set("id", ArchiveId());
        r.Set("purchased", myPurchased);
        r.Set("style_rating", myStyleRating);
        return ArchiveRecord(myRecord);
    }

private:
    bool myPurchased = false;
    int myStyleRating = 1;
    std::shared_ptr<RecordMap> myRecord = std::make_shared<RecordMap>();
};
