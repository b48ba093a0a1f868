#pragma once
// What the browser does with the files of an archive folder, with its questions: listing (offering to
// delete damaged files and files of another version), loading one file, deleting one or all listed files.
// The rows live in the file model; a file is only ever named by a row of it.
//
// The folder is the panel's own or another one (a relay's folder of vkp-monitor). The recording in progress
// there is listed last, marked: it loads as a snapshot of the whole records written so far, read without a
// lock, so the writer goes on undisturbed; it is never deleted.

#include "browser/ArchiveFileModel.h"
#include "archive/ArchiveFolder.h"

class IMessageBoxes;

class ArchiveFileList {
public:
    ArchiveFileList(QString folder, IMessageBoxes& boxes, ArchiveFileModel& model)
        : folder_(std::move(folder)), boxes_(boxes), model_(model) {}

    // Lists the folder again.
    void refresh();
    // Lists another folder from now on; false (and a message) when it is no folder.
    bool setFolder(const QString& folder);
    // Loads the file of the row; a damaged file is reported and loads no records.
    ArchiveLoad load(int row);
    // Deletes the file of the row after the question; false when it was kept.
    bool deleteRow(int row);
    // Deletes every listed file, last row first, after one question.
    void deleteAll();

    const QString& folder() const { return folder_; }

private:
    bool askToDelete(const QString& question, const QString& name);
    bool removeRow(int row);
    bool refuseRecording(int row);

    QString folder_;
    IMessageBoxes& boxes_;
    ArchiveFileModel& model_;
};
