#pragma once
// What the confirmer's tests give it in place of the platform: message and
// question boxes and a clipboard that record what they were asked, and a
// listener of its commit events; and how doctest prints the lines the
// tests compare. Nothing of Win32: the native confirmer tests use it too.

#include "base/event.h"
#include "client/session/confirmer.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace confirmtest {

class RecordingDialogs : public ConfirmDialogs {
public:
    void showMessageBox(IBase*, const string& title, const string& text) override {
        boxes.push_back(std::string(title.c_str()) + ": " + text.c_str());
    }
    RefPtr<Request> showQuestionBox(IBase*, const string& title, const string& text, const Answer& answer) override {
        questions.push_back(std::string(title.c_str()) + " | " + text.c_str());
        pendingAnswer = answer;
        return new QuestionBox(this);
    }
    void answer(bool yes) {
        Answer taken = pendingAnswer;
        pendingAnswer = nullptr;
        taken(yes);
    }

    std::vector<std::string> boxes;
    std::vector<std::string> questions;
    Answer pendingAnswer;
    // While the confirmer holds the box of the last question.
    bool questionOpen = false;

private:
    class QuestionBox : public Request {
    public:
        explicit QuestionBox(RecordingDialogs* dialogs) : dialogs(dialogs) { dialogs->questionOpen = true; }
        ~QuestionBox() override { dialogs->questionOpen = false; }

    private:
        RefPtr<RecordingDialogs> dialogs;
    };
};

class RecordingClipboard : public ConfirmClipboard {
public:
    void setText(const string& value) override { texts.push_back(value.c_str()); }
    std::vector<std::string> texts;
};

// Whether each commit it heard was sent.
struct SentListener : Counted<EventListener> {
    void onEvent(IEvent* event) override { heard.push_back(static_cast<CommitEvent*>(event)->wasSent()); }
    std::vector<bool> heard;
};

}  // namespace confirmtest

namespace doctest {
// Lines one a line, so that a failed comparison shows them readably.
template <>
struct StringMaker<std::vector<std::string>> {
    static String convert(const std::vector<std::string>& lines) {
        std::string text = "{";
        for (const std::string& line : lines)
            text += "\n  " + line;
        return String((text + " }").c_str());
    }
};
}  // namespace doctest
