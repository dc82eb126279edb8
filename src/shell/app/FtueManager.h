#pragma once
// The first run of a new player, once, right after the starting grant: the bars of the main menu
// hide, the player signs in or goes on as a guest, a new player picks their look in the wizard, that
// look becomes the three saved outfits, the bars come back and the appearance editor opens.

#include <any>

class FtueManager {
public:
    static void StartFtueProcess();
    static void OnLoginMenuClosed(const std::any& data);
    static void OnCharacterWizardClosed(const std::any& data);
};
