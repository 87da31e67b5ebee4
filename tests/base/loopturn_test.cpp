// Pieces of paced work in one turn of the loop share its budget: one that
// comes after the turn is spent has its small share, not a budget of its
// own; the idle turn begins a new turn; without a loop that ends turns a
// piece never stops.

#include "base/loopturn.h"

#include "base/clock.h"

#include <doctest/doctest.h>

namespace {

uint32_t fakeMillis = 0;
uint32_t fakeTick() {
    return fakeMillis;
}

// A driven tick and a paced loop for the test's life.
struct PacedTurns {
    ClockSource oldSource;
    PacedTurns() : oldSource(setTickSource(fakeTick)) {
        fakeMillis = 1000;
        LoopTurnPiece::setPaced(true);
        LoopTurnPiece::endTurn();
    }
    ~PacedTurns() {
        LoopTurnPiece::setPaced(false);
        setTickSource(oldSource);
    }
};

// Milliseconds of steps the piece takes from now on, the clock moving one
// millisecond a step, until it must stop.
uint32_t stepsUntilStopped(LoopTurnPiece& piece) {
    uint32_t steps = 0;
    while (piece.goOn() && steps < 1000) {
        ++fakeMillis;
        ++steps;
    }
    return steps;
}

const uint32_t budget = uint32_t(LoopTurnPiece::budgetMicros / 1000);
const uint32_t share = uint32_t(LoopTurnPiece::shareMicros / 1000);

}  // namespace

TEST_CASE("Loop turn: pieces that follow each other in a turn share its budget, each after it spent has its share") {
    PacedTurns turns;
    LoopTurnPiece messages, rows, paint;
    CHECK(stepsUntilStopped(messages) == budget);
    CHECK(LoopTurnPiece::turnUnderWay());
    CHECK(stepsUntilStopped(rows) == share);
    CHECK(stepsUntilStopped(paint) == share);
    // Asked again in the same turn: still spent.
    CHECK_FALSE(messages.goOn());
    CHECK_FALSE(rows.goOn());

    // The idle turn: the next piece to come has the whole budget again.
    LoopTurnPiece::endTurn();
    CHECK_FALSE(LoopTurnPiece::turnUnderWay());
    CHECK(stepsUntilStopped(rows) == budget);
    CHECK(stepsUntilStopped(messages) == share);
}

TEST_CASE("Loop turn: a piece that begins late in a turn goes on to the budget or its share, whichever ends later") {
    PacedTurns turns;
    LoopTurnPiece first, second;
    CHECK(first.goOn());
    fakeMillis += budget - 1;
    // One millisecond of the budget left: the share is longer.
    CHECK(stepsUntilStopped(second) == share);
    LoopTurnPiece::endTurn();
    CHECK(first.goOn());
    fakeMillis += 1;
    // Early in the turn: the budget is longer.
    CHECK(stepsUntilStopped(second) == budget - 1);
}

TEST_CASE("Loop turn: a turn with no idle turn for the longest turn's time ends by itself") {
    // A loop of the platform's own runs no idle work; timers still come.
    PacedTurns turns;
    LoopTurnPiece timerWork;
    CHECK(stepsUntilStopped(timerWork) == budget);
    fakeMillis += uint32_t(LoopTurnPiece::longestTurnMicros / 1000) - budget - 1;
    CHECK_FALSE(timerWork.goOn());
    fakeMillis += 1;
    CHECK(stepsUntilStopped(timerWork) == budget);
}

TEST_CASE("Loop turn: without a loop that ends turns a piece never stops") {
    ClockSource oldSource = setTickSource(fakeTick);
    LoopTurnPiece::setPaced(false);
    LoopTurnPiece piece;
    CHECK(stepsUntilStopped(piece) == 1000);
    CHECK_FALSE(LoopTurnPiece::turnUnderWay());
    setTickSource(oldSource);
}
