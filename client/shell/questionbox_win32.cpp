#include <winsock2.h>
#include <windows.h>

// Before the box's own header: it takes the platform's MessageBox name back.
#include "gui/messagebox.h"

#include "client/shell/questionbox.h"

#include "base/functionlistener.h"

struct QuestionBox::Link : RefCounted {
    QuestionBox* question = nullptr;
};

QuestionBox::QuestionBox(IBase* parent, const string& title, const string& text, const function<void(bool)>& answer)
    : answer(answer), link(new Link), answered(false) {
    link->question = this;
    RefPtr<Link> shared = link;
    box = showQuestionBox(parent, title, text, eventFunction<ValueEvent>([shared](ValueEvent* event) {
        QuestionBox* question = shared->question;
        if (!question || question->answered)
            return;
        question->answered = true;
        bool yes = event->getValue() == 1;
        function<void(bool)> told = question->answer;
        told(yes);
    }));
}

QuestionBox::~QuestionBox() {
    link->question = nullptr;
    if (!answered && box)
        box->close();
}

MessageBox* QuestionBox::getBox() const {
    return box;
}

namespace {

class ConfirmBoxes : public ConfirmDialogs {
public:
    void showMessageBox(IBase* parent, const string& title, const string& text) override {
        ::showMessageBox(parent, title, text, nullptr);
    }
    RefPtr<Request> showQuestionBox(IBase* parent, const string& title, const string& text,
                                       const Answer& answer) override {
        RefPtr<QuestionBox> question = new QuestionBox(parent, title, text, answer);
        if (!question->getBox())
            return nullptr;
        return question;
    }
};

}  // namespace

RefPtr<ConfirmDialogs> createConfirmBoxes() {
    return new ConfirmBoxes;
}
