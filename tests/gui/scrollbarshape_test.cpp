// The table's own scroll bar as arithmetic: a thumb dragged to where a
// position puts it shows that position again, its parts tile the bar, and
// figures with nothing to scroll leave no thumb and no track to click.

#include "gui/scrollbarshape.h"

#include <doctest/doctest.h>
#include <stdlib.h>

TEST_CASE("A thumb dragged to where a position puts it shows that position, at every position of the range") {
    struct Bar {
        ScrollBar axis;
        Rect area;
        ScrollFigures figures;
    };
    for (const Bar& bar : {
             Bar{ScrollBar::vertical, Rect(100, 0, 117, 260), ScrollFigures().range(0, 99).page(16)},
             Bar{ScrollBar::vertical, Rect(0, 20, 17, 600), ScrollFigures().range(0, 9999).page(30)},
             Bar{ScrollBar::horizontal, Rect(0, 243, 141, 260), ScrollFigures().range(0, 207).page(141)},
             Bar{ScrollBar::horizontal, Rect(5, 0, 405, 17), ScrollFigures().range(-50, 449).page(300)},
         }) {
        int last = bar.figures.maximum - bar.figures.pageSize + 1;
        for (int position = bar.figures.minimum; position <= last; ++position) {
            ScrollFigures at = bar.figures;
            at.position = position;
            ScrollBarShape shape(bar.axis, bar.area, at);
            REQUIRE(shape.hasThumb());
            INFO("length ", bar.area.height(), " position ", position);
            // Where the thumb is drawn for a position the drag reads back
            // the position, unless the track has fewer pixels than the range
            // has positions (then a pixel stands for several).
            Rect thumb = shape.part(ScrollPart::thumb);
            int back = shape.positionForThumbAt(shape.thumbStart());
            int room = (bar.axis == ScrollBar::vertical ? bar.area.height() - thumb.height()
                                                        : bar.area.width() - thumb.width()) - 2 * 17;
            int steps = last - bar.figures.minimum;
            if (steps <= room)
                CHECK(back == position);
            else
                CHECK(std::abs(back - position) <= steps / room + 1);
            // The parts tile the bar from one arrow to the other.
            Rect before = shape.part(ScrollPart::trackBack);
            Rect after = shape.part(ScrollPart::trackForward);
            int alongStart = bar.axis == ScrollBar::vertical ? thumb.top : thumb.left;
            int alongEnd = bar.axis == ScrollBar::vertical ? thumb.bottom : thumb.right;
            CHECK(alongStart == (before.isEmpty() ? (bar.axis == ScrollBar::vertical ? shape.part(ScrollPart::arrowBack).bottom
                                                                                      : shape.part(ScrollPart::arrowBack).right)
                                                  : (bar.axis == ScrollBar::vertical ? before.bottom : before.right)));
            CHECK(alongEnd == (after.isEmpty() ? (bar.axis == ScrollBar::vertical ? shape.part(ScrollPart::arrowForward).top
                                                                                   : shape.part(ScrollPart::arrowForward).left)
                                               : (bar.axis == ScrollBar::vertical ? after.top : after.left)));
        }
        // Dragged past either end: the first and the last position.
        ScrollBarShape shape(bar.axis, bar.area, bar.figures);
        CHECK(shape.positionForThumbAt(-1000) == bar.figures.minimum);
        CHECK(shape.positionForThumbAt(10000) == last);
    }
}

TEST_CASE("A bar with nothing to scroll, or too short for a thumb, has arrows only") {
    Rect area(0, 0, 17, 200);
    ScrollBarShape kept(ScrollBar::vertical, area, ScrollFigures().keptDisabled());
    CHECK_FALSE(kept.enabled());
    CHECK_FALSE(kept.hasThumb());
    CHECK(kept.partAt(Point(8, 100)) == ScrollPart::none);
    CHECK(kept.partAt(Point(8, 5)) == ScrollPart::arrowBack);

    ScrollBarShape shortBar(ScrollBar::vertical, Rect(0, 0, 17, 30), ScrollFigures().range(0, 99).page(10));
    CHECK(shortBar.enabled());
    CHECK_FALSE(shortBar.hasThumb());
    CHECK(shortBar.partAt(Point(8, 2)) == ScrollPart::arrowBack);
    CHECK(shortBar.partAt(Point(8, 28)) == ScrollPart::arrowForward);
}
