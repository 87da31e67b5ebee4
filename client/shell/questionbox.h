#pragma once
// The shell's questions and messages in boxes owned by the window they
// speak for: a Yes/No question whose handle closes the box when let go of
// before the answer (no answer comes after that), and the confirmer's boxes
// (a removal asked about, a batch's error told) of the main window's
// session.

#include "base/function.h"
#include "client/session/confirmer.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

class IBase;
class MessageBox;

class QuestionBox : public Request {
public:
    // Shows the box over the parent; answer gets true for "Yes", false for
    // "No" or a box closed without an answer.
    QuestionBox(IBase* parent, const string& title, const string& text, const function<void(bool)>& answer);
    ~QuestionBox() override;

    // Null when the box could not be made.
    MessageBox* getBox() const;

private:
    struct Link;
    function<void(bool)> answer;
    RefPtr<Link> link;
    RefPtr<MessageBox> box;
    bool answered;
};

// The confirmer's boxes over the window each batch names.
RefPtr<ConfirmDialogs> createConfirmBoxes();
