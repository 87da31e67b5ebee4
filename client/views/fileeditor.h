#pragma once
// The editor of a "File" of the server's store: its name, its type and
// size, and for one file a preview by type: the picture of an image, "Play"
// and "Stop" for a sound, the sizes of a font; other types have none.

#include "client/framework/objectwindow.h"

class AMirror;
class ClientSession;
class FontPreview;
class ObjectArray;
class PicturePreview;
class SoundChoiceField;
class SoundPlayer;

class FileWindow : public ObjectWindow {
public:
    // Null player: the process's.
    FileWindow(ClientSession* session, IBase* parent, AMirror* files, ObjectArray* objects,
               SoundPlayer* player = nullptr);

    // The preview shown (null for none).
    PicturePreview* picturePreview() const;
    FontPreview* fontPreview() const;
    SoundChoiceField* soundPreview() const { return sound.get(); }

private:
    // The file and type the preview was made for.
    uint32_t previewFile = 0xFFFFFFFF;
    uint32_t previewType = 0;
    RefPtr<View> preview;
    RefPtr<SoundChoiceField> sound;
};

// The editor factory of "File".
RefPtr<IBase> createFileEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);
