#pragma once
// The visible stand-in sheets: the provider sign-in, the rewarded ad with its countdown and close
// button, and the purchase confirmation. Each says plainly that it is a stand-in and that no
// account or money is involved. app/ installs them as the presenters of the "ask" answers.

class StandInSheetViews {
public:
    static void Install();
};
