/*
 * Keeps the file model in step with an archive folder and puts the questions and messages around
 * each action. A refresh rebuilds the rows from the folder; loading and deleting then take a row
 * number, look up its file name in the model and act on the file in the current folder. Deleting
 * removes the file first and its row after that, so the table follows the disk without a new
 * listing. The row of the running recording is refused for deletion.
 */
#include "browser/ArchiveFileList.h"

#include "IMessageBoxes.h"
#include "archive/FileNameBytes.h"
#include "resources/PanelStrings.h"

#include <QFileInfo>

namespace {

ArchiveFileRow rowOf(const ArchiveListing& entry, bool recording = false) {
    return {entry.fileName,
            PanelText::format(PanelText::browserDateFormat, entry.day.day, entry.day.month, entry.day.year),
            PanelText::format(PanelText::browserTimeFormat, entry.hour, entry.minute, entry.second),
            recording};
}

// The pattern is in printf style and may use at most two %s, which Qt reads as UTF-8. The texts go
// in as arguments, so a percent sign in a file name is not taken as a format.
QString withText(const QString& pattern, const QString& first, const QString& second) {
    return QString::asprintf(pattern.toUtf8().constData(), first.toUtf8().constData(),
                             second.toUtf8().constData());
}

} // namespace

void ArchiveFileList::refresh() {
    // The old rows go first, so that the table does not offer them while the questions below are
    // open; the new rows are set together at the end.
    model_.setRows({});
    std::vector<ArchiveFileRow> rows;
    for (const ArchiveListing& entry : ArchiveFolder::list(folder_)) {
        // Only sound files get a row. A damaged file or one of another version stays unlisted even
        // when the user keeps it, and is asked about again at the next refresh.
        switch (entry.verdict) {
        case ArchiveFormat::HeaderVerdict::damaged:
            askToDelete(PanelText::archiveFileDamagedQuestion, entry.fileName);
            break;
        case ArchiveFormat::HeaderVerdict::otherVersion:
            askToDelete(PanelText::archiveFileVersionQuestion, entry.fileName);
            break;
        case ArchiveFormat::HeaderVerdict::sound:
            rows.push_back(rowOf(entry));
            break;
        }
    }
    if (const std::optional<ArchiveListing> recording = ArchiveFolder::recording(folder_))
        rows.push_back(rowOf(*recording, true));
    model_.setRows(std::move(rows));
}

bool ArchiveFileList::setFolder(const QString& folder) {
    // Checked before anything changes, so a refused folder leaves the current one and its rows as
    // they were.
    if (!QFileInfo(folder).isDir()) {
        boxes_.tell(PanelText::errorCaption, PanelText::browserNoFolder.arg(FileNameBytes::shown(folder)),
                    QMessageBox::Warning);
        return false;
    }
    folder_ = folder;
    refresh();
    return true;
}

bool ArchiveFileList::askToDelete(const QString& question, const QString& name) {
    const auto answer =
        boxes_.show(PanelText::errorCaption, question.arg(FileNameBytes::shown(name)), QMessageBox::Critical,
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes && ArchiveFolder::remove(folder_, name);
}

ArchiveLoad ArchiveFileList::load(int row) {
    // A copy, not a reference into the model: the refresh below replaces the rows while the name
    // is still needed for the message.
    const ArchiveFileRow file = model_.fileRow(row);
    const QString& name = file.name;
    ArchiveLoad loaded = ArchiveFolder::load(folder_ + '/' + name);
    // The recording's temporary file is gone once the writer finishes it, so its row is out of
    // date. The refresh lists the file under its finished name, and the caller still gets the
    // cannotOpen verdict.
    if (file.recording && loaded.verdict == ArchiveLoad::Verdict::cannotOpen) { // finished meanwhile
        refresh();
        boxes_.tell(PanelText::browserLoadedCaption,
                    PanelText::browserRecordingFinished.arg(FileNameBytes::shown(name)),
                    QMessageBox::Information);
        return loaded;
    }
    if (loaded.verdict == ArchiveLoad::Verdict::damaged)
        boxes_.tell(PanelText::errorCaption, PanelText::archiveFileDamaged.arg(FileNameBytes::shown(name)),
                    QMessageBox::Warning);
    return loaded;
}

bool ArchiveFileList::deleteRow(int row) {
    // Refused before the question, so the user is not asked to confirm something that will not be
    // done.
    if (refuseRecording(row))
        return false;
    const ArchiveFileRow& file = model_.fileRow(row);
    const auto answer =
        boxes_.show(PanelText::deleteFileCaption,
                    withText(PanelText::deleteFileQuestion, FileNameBytes::shown(file.name), file.date),
                    QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes && removeRow(row);
}

void ArchiveFileList::deleteAll() {
    const auto answer =
        boxes_.show(PanelText::deleteAllCaption, PanelText::deleteAllQuestion, QMessageBox::Warning,
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Going from the end keeps the remaining row numbers valid, since a removal shifts only the
    // rows behind it. A row that is refused or cannot be removed stays, and the loop goes on to
    // the next.
    for (int row = model_.rowCount() - 1; row >= 0; --row)
        if (!refuseRecording(row))
            removeRow(row);
}

bool ArchiveFileList::refuseRecording(int row) {
    const ArchiveFileRow& file = model_.fileRow(row);
    if (file.recording)
        boxes_.tell(PanelText::deleteFailedCaption,
                    PanelText::browserRecordingNotDeleted.arg(FileNameBytes::shown(file.name)),
                    QMessageBox::Warning);
    return file.recording;
}

bool ArchiveFileList::removeRow(int row) {
    const QString name = model_.fileRow(row).name;
    // The row goes only after its file has gone, so a file that could not be deleted stays listed.
    if (!ArchiveFolder::remove(folder_, name)) {
        boxes_.tell(PanelText::deleteFailedCaption, PanelText::deleteFailed + name, QMessageBox::Warning);
        return false;
    }
    model_.removeFileRow(row);
    return true;
}
