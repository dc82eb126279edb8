#pragma once
// The first-run flow of a new player, once, after the starting grant: the bars go, the player signs in
// or continues as a guest, a new player picks their character's look in the wizard, that look becomes
// the three saved outfits, the bars come back and the appearance editor opens. Static and stateless:
// the flow lives in the screens it opens and their close callbacks.

#include <any>

class FtueManager {
public:
    static void StartFtueProcess();
    static void OnLoginMenuClosed(const std::any& data);
    static void OnCharacterWizardClosed(const std::any& data);

private:
    static void ShowBars(bool show);
};
