#include "base/loopturn.h"

#include "base/clock.h"

namespace {

// Only the GUI thread's loop and its work touch these.
bool paced = false;
// The turn under way (0: none since the last idle turn), numbered so that
// a piece can tell a new turn from the one it stepped in.
uint64_t turnNumber = 0;
uint64_t turnsBegun = 0;
uint64_t turnStart = 0;

}  // namespace

bool LoopTurnPiece::goOn() {
    if (!paced)
        return true;
    uint64_t now = getFineTickMicros();
    // A driven tick wraps: a time that went back begins a turn too.
    if (turnNumber != 0 && (now < turnStart || now - turnStart >= longestTurnMicros))
        turnNumber = 0;
    if (turnNumber == 0) {
        turnNumber = ++turnsBegun;
        turnStart = now;
    }
    if (turn != turnNumber) {
        turn = turnNumber;
        begun = now;
        return true;
    }
    if (now < begun)
        return true;
    return now - turnStart < budgetMicros || now - begun < shareMicros;
}

void LoopTurnPiece::endTurn() {
    turnNumber = 0;
}

bool LoopTurnPiece::turnUnderWay() {
    return turnNumber != 0;
}

void LoopTurnPiece::setPaced(bool on) {
    paced = on;
    if (!on)
        turnNumber = 0;
}
