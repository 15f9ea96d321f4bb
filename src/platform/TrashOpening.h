#pragma once

#include <QString>

// Asks the desktop to show the user's Trash folder in its file manager. The history page and the
// cleanup completion card use it; the live implementation (WorkspaceTrashOpener) sits with the
// shared cleanup widgets because it needs Qt Gui. Confined to the UI thread.
class TrashOpening
{
public:
    virtual ~TrashOpening() = default;

    // True when the request to show the Trash was accepted; whether the folder exists or can be
    // read is left to the desktop.
    virtual bool openTrash() = 0;

    // The Trash folder on disk that openTrash() shows; the user's live one unless told otherwise.
    virtual QString trashFolder() const;

    // What a screen says when openTrash() was refused: where the Trash is and how to restore from it.
    QString failureText() const;
};
