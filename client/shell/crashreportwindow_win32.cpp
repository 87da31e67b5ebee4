#include <winsock2.h>
#include <windows.h>

#include "client/shell/crashreportwindow.h"

#include "base/functionlistener.h"
#include "base/subscriptionlist.h"
#include "base/widestring.h"
#include "client/shell/crashmail.h"
#include "client/shell/programstarter.h"
#include "gui/buttonbar.h"
#include "gui/drawingobjects.h"
#include "gui/editcontrol.h"
#include "gui/formpane.h"
#include "gui/labels.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowfit.h"

#include <string.h>

namespace {

enum : int { sendItem = 1, closeItem = 2 };

struct CrashReportState : RefCounted {
    CrashReportStart start;
    RefPtr<EditControl> comment;
    RefPtr<SubscriptionList> subscriptions = new SubscriptionList;
};

// The text as UTF-16 on the clipboard; nothing when it is taken.
void copyToClipboard(HWND owner, const string& text) {
    WideString wide(text);
    size_t units = 0;
    while (wide.text[units])
        ++units;
    if (!OpenClipboard(owner))
        return;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (units + 1) * 2);
    if (memory) {
        void* target = GlobalLock(memory);
        memcpy(target, wide.text, (units + 1) * 2);
        GlobalUnlock(memory);
        if (!SetClipboardData(CF_UNICODETEXT, memory))
            GlobalFree(memory);
    }
    CloseClipboard();
}

}  // namespace

RefPtr<TopWindow> openCrashReportWindow(const CrashReportStart& start) {
    RefPtr<TopWindow> frame =
        createTopWindow(nullptr, "The Vesk " + start.version + " Crash Report", nullptr, 0, 0, true, Point());
    IWindow* window = frame->getWindow();
    if (!window)
        return nullptr;
    RefPtr<CrashReportState> state = new CrashReportState;
    state->start = start;
    copyToClipboard(window->getHandle(), crashReportHead(start.text));

    RefPtr<ButtonBar> buttons = createButtonBar(frame, ButtonBarArgs().vertical());
    buttons->setMargins(Rect(5, 4, 3, 3));
    buttons->addItem(sendItem, "Send", nullptr, nullptr, "");
    buttons->addItem(closeItem, "Close", nullptr, nullptr, "");
    buttons->setDefaultId(sendItem);
    frame->setRight(buttons);

    RefPtr<FormPane> form = createFormPane(frame);
    form->addItemAfter(createLabel(form,
                                   "One of The Vesk components has failed, please send following information to "
                                   "Halvenor, to help making it better",
                                   LabelArgs().wrapping()),
                       nullptr);
    RefPtr<EditControl> text = createEdit(
        form, EditArgs().multiLine().clientEdge().font(createFont(FontArgs(11).fixedPitch().charset(ANSI_CHARSET))));
    text->setWidthChars(40);
    text->setHeightLines(20);
    text->setText(start.text);
    text->setEditable(false);
    form->addRowAfter(createLabel(form, "Text"), text, nullptr, nullptr);
    state->comment = createEdit(form, EditArgs().multiLine().clientEdge());
    state->comment->setWidthChars(40);
    state->comment->setHeightLines(5);
    state->comment->setText(crashCommentPrompt);
    form->addRowAfter(createLabel(form, "Comment"), state->comment, nullptr, nullptr);
    frame->setCenter(form);

    CrashReportState* raw = state;
    state->subscriptions->subscribe(buttons->getClickEvent(sendItem), new FunctionListener([raw, window](IEvent*) {
        string comment = raw->comment->getText();
        if (comment == crashCommentPrompt)
            comment.clear();
        string link = crashMailLink(raw->start.recipient, raw->start.version, comment, raw->start.text);
        if (raw->start.openLink)
            raw->start.openLink(link);
        else
            openProgram(link, string(), string(), "crash mail");
        window->close();
    }));
    state->subscriptions->subscribe(buttons->getClickEvent(closeItem),
                                    new FunctionListener([window](IEvent*) { window->close(); }));
    state->subscriptions->subscribe(window->getDestroyEvent(), new FunctionListener([](IEvent*) { PostQuitMessage(0); }));
    frame->holdUntilDestroyed(state);

    Point size = frame->getPreferredSize(naturalSizeLimit, naturalSizeLimit);
    Point outer = window->adjustRect(size);
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    Rect rect((work.left + work.right - outer.x) / 2, (work.top + work.bottom - outer.y) / 2, 0, 0);
    rect.right = rect.left + outer.x;
    rect.bottom = rect.top + outer.y;
    fitToMonitor(rect, 0);
    window->setRect(nullptr, rect, 0);
    window->show(true);
    SetWindowPos(window->getHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return frame;
}
