#pragma once
// A new player's first run as a person plays it, for any driven game that steps, taps and presses:
// the sign-in sheet as a guest, the welcome, and the character wizard's Begin.

/// Plays the first run; false when the wizard's Begin was not there to press.
template <class Game>
bool PlayFirstRun(Game& game) {
    game.Step(12);
    game.Tap(270, 870); // continue as a guest
    game.Step(2);
    game.Tap(369, 647); // past the welcome
    game.Step(6);
    bool begun = game.Press("Begin");
    game.Step(3);
    return begun;
}
