#pragma once
// `LoopTurnPiece`: one share of a turn of the GUI thread's loop for work
// that paces itself. A turn runs from the loop's idle turn (nothing queued)
// to the next one, and all such work in it (a burst of messages handed on,
// the rows they make shown) shares one budget of time, so that pieces that
// follow each other in a turn do not add their budgets up. A piece asks
// before each step whether it may go on: until the turn's budget is spent,
// or, for a piece that began after that, for its own small share, so that
// every piece goes on. A turn is thus bounded by the budget and the shares
// of the pieces that came after it was spent.
//
// Only a loop that takes idle turns ends turns (the Win32 main loop, which
// marks itself paced); without one a piece always goes on. A turn that has
// seen no idle turn for longestTurnMicros ends by itself, so that work
// driven by timers goes on in a loop of the platform's own (an open menu, a
// window being moved), which runs no idle work. Times come from the fine tick
// (base/clock.h; the tick itself moves in 16 ms steps under Wine while the
// thread computes), which tests may drive.

#include <stdint.h>

class LoopTurnPiece {
public:
    // The budget of a whole turn, and the share of a piece that begins in a
    // turn already spent. A turn may run 10 ms of the thread's own time:
    // the budget leaves the rest to what follows the pieces in the same
    // turn (the step of work that crossed it, a scroll bar, a repaint
    // asked for).
    static const uint64_t budgetMicros = 6000;
    static const uint64_t shareMicros = 2000;
    static const uint64_t longestTurnMicros = 50000;

    // Whether the piece may take one more step now; its first step in a
    // turn always.
    bool goOn();

    // The loop's idle turn: the turn is over.
    static void endTurn();
    // Whether a turn is under way: the loop then looks for its idle turn
    // rather than waiting.
    static bool turnUnderWay();
    // Set by the loop that ends turns.
    static void setPaced(bool paced);

private:
    // The turn the piece last stepped in, and when it began there.
    uint64_t turn = 0;
    uint64_t begun = 0;
};
