// The gallery: one window with every control of the toolkit's forms, laid
// out as an editor window is (a form over a row of dialog buttons), and a
// message box over it, kept as a golden picture that the README shows.

#include "gui/win32.h"

#include "base/enum.h"
#include "gui/buttonbar.h"
#include "gui/checkbox.h"
#include "gui/combobox.h"
#include "gui/editcontrol.h"
#include "gui/formpane.h"
#include "gui/labels.h"
#include "gui/messagebox.h"
#include "gui/panes.h"
#include "gui/resourcecache.h"
#include "gui/topwindow.h"
#include "gui/window.h"

#include "guiinput.h"
#include "screenshot.h"

#include <doctest/doctest.h>

TEST_CASE("Gallery: every form control in one editor-like window, and a message box") {
    GuiTestSession session;
    // A plain grey desk behind the windows, so that the picture shows
    // nothing of the empty screen: made first, it stays below them.
    HWND backdrop = CreateWindowExW(WS_EX_NOACTIVATE, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                    nullptr, nullptr, nullptr, nullptr);
    REQUIRE(backdrop);
    // With an icon of its own: the caption would otherwise show whatever
    // icon earlier windows of the process left for it.
    RefPtr<TopWindow> frame =
        createTopWindow(nullptr, "Gallery", getResourceCache()->getIcon(202), 0, 0, true, Point());
    RefPtr<FormPane> form = createFormPane(frame);
    RefPtr<ButtonBar> buttons = createButtonBar(frame);
    frame->setCenter(form);
    frame->setBottom(buttons);

    RefPtr<TextLabel> nameLabel = createLabel(form, "Name");
    RefPtr<EditControl> name = createEdit(form, EditArgs().clientEdge());
    name->setText("core-router");
    form->addRowAfter(nameLabel, name, nullptr, nullptr);

    RefPtr<TextLabel> addressLabel = createLabel(form, "Address");
    addressLabel->setTextColor(Color::fromRgb(0, 0, 255));
    RefPtr<AddressEdit> address = createAddressEdit(form);
    address->setText("192.168.1.1");
    RefPtr<ButtonBar> lookup = createButtonBar(form);
    lookup->setMargins(Rect(0, 0, 0, 0));
    lookup->addItem(1, "Lookup", nullptr, nullptr, "Look the name up");
    form->addRowAfter(addressLabel, address, lookup, nullptr);

    static const char* const kinds[] = {"Router", "Switch", "Printer", "Server", nullptr};
    RefPtr<IEnum> kindItems = getEnum(kinds);
    RefPtr<TextLabel> kindLabel = createLabel(form, "Type");
    RefPtr<ComboBox> kind = createComboBox(form, ComboBoxArgs(kindItems).sortedByName());
    kind->setValue(0);
    form->addRowAfter(kindLabel, kind, nullptr, nullptr);

    RefPtr<TextLabel> statusLabel = createLabel(form, "Status");
    RefPtr<TextLabel> status = createValueLabel(form, "up since 08:00, last poll 2 seconds ago", 0);
    form->addRowAfter(statusLabel, status, nullptr, nullptr);

    RefPtr<TextLabel> pollLabel = createLabel(form, "Polling");
    RefPtr<CheckBox> poll = createCheckBox(form, "Poll this device");
    poll->setChecked(true);
    form->addRowAfter(pollLabel, poll, nullptr, nullptr);
    RefPtr<CheckBox> alerts = createCheckBox(form, "Alerts (disabled)");
    alerts->setEnabled(false);
    form->addRowAfter(nullptr, alerts, nullptr, nullptr);

    RefPtr<Separator> line = createSeparator(form, false);
    form->addItemAfter(line, nullptr);

    RefPtr<TextLabel> scheduleLabel = createLabel(form, "Schedule");
    RefPtr<FlowPane> schedule = createFlowPane(form, FlowPaneArgs().spacing(8).noStretch());
    RefPtr<RadioButton> daily = createRadioButton(schedule, "Daily", true);
    RefPtr<RadioButton> weekly = createRadioButton(schedule, "Weekly", false);
    daily->setChecked(true);
    form->addRowAfter(scheduleLabel, schedule, nullptr, nullptr);

    RefPtr<TextLabel> lampLabel = createLabel(form, "Agent");
    RefPtr<Indicator> lamp = createIndicator(form, "Connected");
    lamp->setOn(true);
    form->addRowAfter(lampLabel, lamp, nullptr, nullptr);

    RefPtr<TextLabel> pictureLabel = createLabel(form, "Picture");
    RefPtr<PlaceholderBox> picture = createPlaceholderBox(form, Point(64, 40), nullptr);
    form->addRowAfter(pictureLabel, picture, nullptr, nullptr);

    RefPtr<TextLabel> notesLabel = createLabel(form, "Notes");
    RefPtr<TextLabel> notes =
        createLabel(form, "A wrapped label explains what the settings above do, in as many lines as it needs.",
                    LabelArgs().wrapping());
    form->addRowAfter(notesLabel, notes, nullptr, nullptr);

    buttons->addIconItem(1, "Help", getResourceCache()->getIcon(202), nullptr);
    buttons->addTrailingItem(2, "Ok", nullptr, nullptr, "");
    buttons->addTrailingItem(3, "Cancel", nullptr, nullptr, "");
    buttons->addTrailingItem(4, "Apply", nullptr, nullptr, "");
    buttons->setItemEnabled(4, false);
    buttons->setDefaultId(2);
    buttons->setCancelId(3);

    IWindow* window = frame->getWindow();
    window->setRect(nullptr, Rect(60, 60, 480, 520), 0);
    window->layout();
    window->show(true);
    SetForegroundWindow(window->getHandle());
    parkMouse();
    REQUIRE(pumpUntil([&] { return name->getWindow()->hasFocus(); }));
    // No caret and no selection in the picture.
    name->setSelection(0, 0);
    SetFocus(nullptr);

    // The message box the editor shows, beside it rather than over it.
    RefPtr<MessageBox> box =
        createMessageBox(frame, "Gallery", "The device \"core-router\" has unsaved changes. Save them now?",
                         messageBoxYes | messageBoxNo);
    box->show();
    Rect frameRect = window->getRect();
    Point boxSize = box->getWindow()->getRect().size();
    Rect boxRect(Point(frameRect.right + 20, frameRect.top), boxSize);
    box->getWindow()->setRect(nullptr, boxRect, SWP_NOACTIVATE);
    Rect desk(frameRect.left - 20, frameRect.top - 20, boxRect.right + 20, frameRect.bottom + 20);
    SetWindowPos(backdrop, nullptr, desk.left, desk.top, desk.width(), desk.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetForegroundWindow(box->getWindow()->getHandle());
    REQUIRE(pumpUntil([&] { return box->getButtons()->getWindow()->hasFocus(); }));
    parkMouse();
    CHECK_SCREEN_AREA(desk, "gallery");
    box->close();
    window->destroy();
    DestroyWindow(backdrop);
}
