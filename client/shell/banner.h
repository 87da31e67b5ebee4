#pragma once
// The banner in the main window's header: four pictures shown in turn, ten
// seconds each, at the right edge over a gradient from the button face,
// and a click that opens the maker's web page (a setting) through the
// shell.

#include "base/timerslot.h"
#include "gui/inputwindowowner.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class Bitmap;
class Icon;

class Banner : public InputWindowOwner {
public:
    static constexpr uint32_t rotationInterval = 10000;
    enum : int { pictureCount = 4, firstPicture = 2100 };

    // The web page a click opens.
    void setWebPage(const string& address) { webPage = address; }
    // The picture shown, 0 to 3.
    int shownIndex() const { return index; }
    // The timer's step: the next picture, the window painted anew.
    void rotate();

    Point getPreferredSize(int maxWidth, int maxHeight) override;
    void onDestroy() override;

    void onPaint(HDC given) override;
    bool onMouseMove(const MouseInput& input) override;
    bool onSetCursor(bool overClient) override;
    bool onMouseUp(const MouseInput& input) override;

private:
    friend RefPtr<Banner> createBanner(IBase* parent);
    Banner();

    RefPtr<Bitmap> pictures[pictureCount];
    RefPtr<Icon> hand;
    Point pictureSize;
    int index;
    TimerSlot timer;
    string webPage;
};

// A new banner (count 0) in a canvas window of the parent.
RefPtr<Banner> createBanner(IBase* parent);
