#pragma once
// A shown editor-like window for property views: a form pane whose rows the
// views make as a form does (caption, widget, load after all rows exist),
// and a view group that drives them.

#include "gui/win32.h"

#include "gui/formpane.h"
#include "gui/interfacenumbers.h"
#include "gui/topwindow.h"
#include "gui/view.h"
#include "gui/viewgroup.h"
#include "gui/viewlabel.h"
#include "gui/window.h"

#include "guiharness.h"
#include "guiinput.h"

#include <vector>

struct ViewForm {
    RefPtr<TopWindow> frame;
    RefPtr<FormPane> form;
    RefPtr<ViewGroup> group;
    std::vector<RefPtr<IBase>> labels;

    ViewForm(const char* title, IBase* object, const Rect& rect = Rect(60, 60, 520, 560)) {
        frame = createTopWindow(nullptr, title, nullptr, 0, 0, true, Point());
        form = createFormPane(frame);
        frame->setCenter(form);
        frame->getWindow()->setRect(nullptr, rect, 0);
        group = createViewGroup(object);
    }
    ~ViewForm() {
        if (IWindow* window = frame->getWindow())
            window->destroy();
    }
    ViewForm(const ViewForm&) = delete;
    ViewForm& operator=(const ViewForm&) = delete;

    // Adds the view's row; answers the widget.
    IBase* add(View* view) {
        group->add(view);
        RefPtr<IBase> label = view->createLabel(form);
        labels.push_back(label);
        RefPtr<IBase> widget = view->createWidget(form, label);
        form->addRowAfter(label, widget, nullptr, nullptr);
        return widget;
    }
    void show() {
        group->load();
        IWindow* window = frame->getWindow();
        window->layout();
        window->show(true);
        SetForegroundWindow(window->getHandle());
        pumpUntil([window] { return GetForegroundWindow() == window->getHandle(); });
        parkMouse();
        GuiTestSession::settleWindows();
    }
    // The caption colour of a row's label, as the view's ViewLabel has it.
    static Color captionColor(IBase* label) {
        ViewLabel* viewLabel = label ? static_cast<ViewLabel*>(label->getIface(viewLabelInterface)) : nullptr;
        return viewLabel ? viewLabel->captionColor() : Color();
    }
};

inline IWindow* windowOfObject(IBase* object) {
    return queryInterface<IWindow>(object);
}

// Replaces the text of the focused field by typing: select all, then type.
inline void typeInto(IWindow* field, const std::u16string& text) {
    field->setFocus();
    field->send(EM_SETSEL, 0, -1);
    if (text.empty())
        pressKey(VK_DELETE);
    else
        typeText(text);
    GuiTestSession::settleWindows();
}
