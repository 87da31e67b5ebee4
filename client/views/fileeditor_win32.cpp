#include "gui/win32.h"

#include "client/views/fileeditor.h"

#include "base/enum.h"
#include "base/objectinterface.h"
#include "client/framework/formfield.h"
#include "client/framework/objectform.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
#include "client/views/fontpreview.h"
#include "client/views/picturepreview.h"
#include "client/views/soundchoicefield.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/choiceconvertors.h"
#include "common/filetype.h"
#include "gui/fieldview.h"
#include "gui/infoview.h"
#include "gui/windowsettings.h"

namespace {

// A preview row of the file's id: picture or font.
class PreviewField : public FormField {
public:
    PreviewField(uint32_t* fileId, ClientSession* session, bool font)
        : FormField("Preview", fileId), session(session), font(font) {}
    RefPtr<FieldControl> createControl(IBase* parent) override {
        if (font)
            return new FontPreview(parent, session);
        return new PicturePreview(parent, session);
    }

private:
    // Not counted: the session outlives its editors.
    ClientSession* session;
    bool font;
};

}  // namespace

FileWindow::FileWindow(ClientSession* session, IBase* parent, AMirror* files, ObjectArray* objects, SoundPlayer* player)
    : ObjectWindow(parent, ObjectWindowArgs(files, session->confirmer(), objects).removable().notes(session)) {
    setTracker(session->windowSettings());
    File* file = static_cast<File*>(getEdit()->getWorkingCopy());
    ObjectForm* form = getForm();
    addMemberView(createTextFieldView("Name", &file->name, 1, 255), memberOffset(&BaseObject::name));
    addMemberView(createInfoView("Type", &file->type, createSelectionConvertor(getEnum(fileTypeChoices)), 0, 1),
                  memberOffset(&File::type));
    addMemberView(createNumberInfoView("Size", &file->size, 10), memberOffset(&File::size), "b");
    // Several files at once have no one thing to preview.
    if (objects && objects->size() == 1) {
        // The working copy has no id of its own.
        previewFile = objects->at(0)->getId();
        previewType = file->type;
        if (previewType == FileType::image || previewType == FileType::font)
            preview = new PreviewField(&previewFile, session, previewType == FileType::font);
        else if (previewType == FileType::sound)
            preview = sound = new SoundChoiceField("Preview", session, previewFile, player);
        if (preview)
            form->addView(preview.get(), "");
    }
    load();
}

PicturePreview* FileWindow::picturePreview() const {
    if (!preview || previewType != FileType::image)
        return nullptr;
    return static_cast<PicturePreview*>(static_cast<FormField*>(preview.get())->getControl());
}

FontPreview* FileWindow::fontPreview() const {
    if (!preview || previewType != FileType::font)
        return nullptr;
    return static_cast<FontPreview*>(static_cast<FormField*>(preview.get())->getControl());
}

RefPtr<IBase> createFileEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    return new FileWindow(session, parent, mirror, objects);
}
