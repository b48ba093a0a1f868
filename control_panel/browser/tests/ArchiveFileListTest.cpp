/*
 * Runs ArchiveFileList against real files in a test folder and looks at three results: the model's
 * rows, the message boxes raised and what is left on disk. Answers are queued with answerNext()
 * before the call that asks, and the boxes shown are then read back in order. Later tests add the
 * recording in progress, which is listed and loaded but never deleted, and end with a writer
 * working while its file is read.
 */
#include "browser/ArchiveFileList.h"
#include "ArchiveFiles.h"
#include "FastRecording.h"
#include "archive/ArchiveFileName.h"
#include "FifoRelease.h"
#include "resources/PanelStrings.h"
#include "ScriptedMessageBoxes.h"
#include "archive/FileNameBytes.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using archivefiles::file;
using archivefiles::sample;

class ArchiveFileListTest : public archivefiles::ArchiveFolderTest {
protected:
    // `files` is built from the two members above it, so they have to be declared first.
    ScriptedMessageBoxes boxes;
    ArchiveFileModel model;
    ArchiveFileList files{folder, boxes, model};

    // Joins name, date and time of each row, so one comparison checks content, order and number of
    // rows.
    QStringList rows() const {
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names << model.fileRow(row).name + " " + model.fileRow(row).date + " " + model.fileRow(row).time;
        return names;
    }
};

TEST_F(ArchiveFileListTest, ListsSoundFilesAndOffersDamagedAndOtherVersionsForDeletion) {
    archivefiles::write(path("05032024.db"), file({5, 3, 2024}, {sample(3)}));
    archivefiles::write(path("06032024.db"), file({6, 3, 2024}, {}));
    archivefiles::write(path("broken.db"), "DB");
    QByteArray old = file({7, 3, 2024}, {});
    // One changed header byte makes the file count as another version and not as damaged, which
    // brings the second of the two questions.
    old[7] = char(old[7] + 1);
    archivefiles::write(path("old.db"), old);
    // Answers are used up in the order of the questions, here broken.db before old.db.
    boxes.answerNext(QMessageBox::Yes); // broken.db
    boxes.answerNext(QMessageBox::No);  // old.db
    files.refresh();

    // The time shown is that of the sample record; a file with a header and no records shows
    // midnight and is still listed.
    EXPECT_EQ(rows(), QStringList({"05032024.db 05.03.2024 03:21:39", "06032024.db 06.03.2024 00:00:00"}));
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "Файл \"broken.db\" поврежден. Удалить?");
    EXPECT_EQ(boxes.boxes[1].text, "Файл \"old.db\" несоответствует текущей версии программы. Удалить?");
    for (const auto& box : boxes.boxes) {
        EXPECT_EQ(box.caption, "Ошибка");
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
        // No is the default, so a careless Enter keeps the file.
        EXPECT_EQ(box.defaultButton, QMessageBox::No);
    }
    // Yes removed the one file and No left the other.
    EXPECT_FALSE(QFile::exists(path("broken.db")));
    EXPECT_TRUE(QFile::exists(path("old.db")));
}

// Names with a line break or a byte that is no UTF-8 are shown escaped in the list and in the boxes, and the
// file is still loaded and deleted by its own bytes.
TEST_F(ArchiveFileListTest, OddNamesAreShownEscapedAndKeepTheirBytes) {
    // Goes through open() with raw bytes, because a name that is not UTF-8 may not survive the way
    // through QString. An ASSERT in here leaves the lambda, not the test.
    const auto writeRaw = [this](const QByteArray& name, const QByteArray& content) {
        const int fd = ::open((QFile::encodeName(folder) + '/' + name).constData(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
        ::close(fd);
    };
    // A lone E9 byte followed by a dot is not valid UTF-8; this file is sound, while the next has
    // a line break in its name and damaged content.
    writeRaw("caf\xE9.db", file({5, 3, 2024}, {sample(3)}));
    writeRaw("two\nlines.db", "DB");
    boxes.answerNext(QMessageBox::Yes);
    files.refresh();

    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Файл \"two\\x0Alines.db\" поврежден. Удалить?");
    // Asks the system with the raw name; a result other than 0 means the file is gone, so the
    // deletion used the real bytes and not the escaped text.
    EXPECT_NE(::access((QFile::encodeName(folder) + "/two\nlines.db").constData(), F_OK), 0);
    ASSERT_EQ(model.rowCount(), 1);
    // The doubled backslash in the literal means that the user sees the characters \xE9.
    EXPECT_EQ(model.data(model.index(0, ArchiveFileModel::name), Qt::DisplayRole).toString(), "caf\\xE9.db");
    // Loading through the row works although the shown name is no name on disk.
    EXPECT_EQ(files.load(0).records.size(), 1u);
    boxes.answerNext(QMessageBox::Yes);
    EXPECT_TRUE(files.deleteRow(0));
    EXPECT_TRUE(boxes.boxes.back().text.contains("caf\\xE9.db"));
    EXPECT_NE(::access((QFile::encodeName(folder) + "/caf\xE9.db").constData(), F_OK), 0);
}

// A FIFO, links to a FIFO and to a device, a folder and a sparse file of 100 GiB among the files: the
// listing neither waits nor reads them, and offers the huge file for deletion as damaged.
TEST_F(ArchiveFileListTest, OddFilesNeitherHoldTheListingNorAreListed) {
    const archivefiles::OddFiles odd = archivefiles::makeOddFiles(folder);
    archivefiles::write(path("05032024.db"), file({5, 3, 2024}, {sample(3)}));
    // Watches for a reader waiting on the FIFO, so a listing that blocks shows up as a failure
    // below and not as a test that hangs.
    FifoRelease release(path(odd.fifo));
    // Answers the question about the huge file, the one odd file that is asked about.
    boxes.answerNext(QMessageBox::No);
    files.refresh();
    EXPECT_FALSE(release.finish()) << "the listing waited on the FIFO";

    EXPECT_EQ(rows(), QStringList({"05032024.db 05.03.2024 03:21:39"}));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Файл \"huge.db\" поврежден. Удалить?");
    // After No the huge file has to be still there.
    EXPECT_TRUE(QFile::exists(path(odd.huge)));
}

TEST_F(ArchiveFileListTest, DeleteAsksWithNameAndDateAndRemovesTheRowOnYes) {
    archivefiles::write(path("05032024.db"), file({5, 3, 2024}, {}));
    // Two files of the same day, so the question must tell them apart by name, and the right one
    // of the two must go.
    archivefiles::write(path("05032024p1.db"), file({5, 3, 2024}, {}));
    files.refresh();
    // The refusal comes first: the same row must still be there for the second call to delete.
    boxes.answerNext(QMessageBox::No);
    EXPECT_FALSE(files.deleteRow(1));
    boxes.answerNext(QMessageBox::Yes);
    EXPECT_TRUE(files.deleteRow(1));

    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].caption, "Удаление базы данных");
    EXPECT_EQ(boxes.boxes[1].text,
              "Вы действительно хотите удалить файл \"05032024p1.db\" за 05.03.2024\r\nПосле "
              "удаления данные будут навсегда утеряны. Действительно удалить?");
    EXPECT_EQ(boxes.boxes[1].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.boxes[1].defaultButton, QMessageBox::No);
    // The row and the file both have to go, so the model and the folder are checked separately.
    EXPECT_EQ(rows(), QStringList({"05032024.db 05.03.2024 00:00:00"}));
    EXPECT_EQ(archivefiles::names(folder), QStringList({"05032024.db"}));
}

TEST_F(ArchiveFileListTest, DeleteAllGoesFromTheLastRowAndKeepsRowsThatCannotBeDeleted) {
    // All three headers carry 1 January, whatever the name says; the row left at the end shows
    // that date, so it comes from the header.
    for (const char* name : {"01012024.db", "02012024.db", "03012024.db"})
        archivefiles::write(path(name), file({1, 1, 2024}, {}));
    files.refresh();
    // A file that vanished meanwhile cannot be deleted; its row stays.
    QFile::remove(path("02012024.db"));
    // One Yes covers the whole list; the second box is a notice of the failure, not a question for
    // each file.
    boxes.answerNext(QMessageBox::Yes);
    files.deleteAll();

    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].caption, "Внимание");
    EXPECT_EQ(boxes.boxes[0].text,
              "Вы пытаетесь удалить ВСЕ хранилище базы данных.\r\nПосле удаления данные будут "
              "навсегда утеряны. Действительно удалить?");
    EXPECT_EQ(boxes.boxes[0].defaultButton, QMessageBox::No);
    EXPECT_EQ(boxes.boxes[1].caption, "Ошибка удаления");
    EXPECT_EQ(boxes.boxes[1].text, "Немогу удалить файл 02012024.db");
    EXPECT_EQ(boxes.boxes[1].icon, QMessageBox::Warning);
    // The failure in the middle did not stop the run: the rows on both sides of it are gone.
    EXPECT_EQ(rows(), QStringList({"02012024.db 01.01.2024 00:00:00"}));
}

TEST_F(ArchiveFileListTest, DeleteAllOnAnEmptyListOnlyAsks) {
    files.refresh();
    boxes.answerNext(QMessageBox::Yes);
    files.deleteAll();
    // One box, the question itself; with no rows there is nothing that could fail afterwards.
    EXPECT_EQ(boxes.boxes.size(), 1u);
    files.deleteAll(); // answered No by default
    EXPECT_EQ(boxes.boxes.size(), 2u);
}

TEST_F(ArchiveFileListTest, LoadingADamagedFileReportsItAndLoadsNothing) {
    archivefiles::write(path("05032024.db"), file({5, 3, 2024}, {sample(1), sample(2)}));
    files.refresh();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(files.load(0).records.size(), 2u);
    // A sound load raises no box, so the one expected further down can come from the damaged
    // content alone.
    EXPECT_TRUE(boxes.boxes.empty());

    // The file is spoilt after the listing, so the row still exists and the damage is first met by
    // load().
    archivefiles::write(path("05032024.db"), "DBxx");
    const ArchiveLoad damaged = files.load(0);
    EXPECT_TRUE(damaged.records.empty());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // Unlike the listing, loading only reports: the text has no question and the icon is a
    // warning.
    EXPECT_EQ(boxes.boxes[0].text, "Файл \"05032024.db\" поврежден.");
    EXPECT_EQ(boxes.boxes[0].caption, "Ошибка");
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Warning);
}

TEST_F(ArchiveFileListTest, ModelColumns) {
    archivefiles::write(path("05032024.db"), file({5, 3, 2024}, {}));
    files.refresh();
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole), "Название");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole), "Дата");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole), "Время");
    // Columns 0, 1 and 2 are name, date and time; the name is aligned left, the time centred.
    EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole), "05.03.2024");
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(model.data(model.index(0, 2), Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
}

// The temporary file of a recording in progress, as a writer leaves it between two writes: whole records and
// a piece of the next.
QByteArray recordingSoFar(const std::vector<_tagSTRUCT_DATA>& records, int pieceOfNext) {
    // A `pieceOfNext` of 0 gives whole records only; a larger one adds that many bytes from the
    // start of a further record.
    return file({5, 3, 2024}, records) + ArchiveFormat::record(sample(99)).left(pieceOfNext);
}

TEST_F(ArchiveFileListTest, TheRecordingInProgressIsListedLastMarkedAndLoadsItsWholeRecords) {
    archivefiles::write(path("05032024.db"), file({5, 3, 2024}, {sample(1)}));
    // 100 bytes of a third record follow the two whole ones.
    archivefiles::write(path(ArchiveFileName::temporary()), recordingSoFar({sample(3), sample(4)}, 100));
    files.refresh();

    // The row takes its time from the first record: sample(3) is 03:21:39, three times the
    // 01:07:13 of sample(1).
    EXPECT_EQ(rows(), QStringList({"05032024.db 05.03.2024 01:07:13", "~$V.db 05.03.2024 03:21:39"}));
    EXPECT_TRUE(boxes.boxes.empty()) << "the piece of a record being written is no damage";
    EXPECT_FALSE(model.fileRow(0).recording);
    EXPECT_TRUE(model.fileRow(1).recording);
    // The mark is added for display; the row's own name, checked above through rows(), stays the
    // plain file name.
    EXPECT_EQ(model.data(model.index(1, ArchiveFileModel::name), Qt::DisplayRole), "~$V.db (идёт запись)");
    const ArchiveLoad loaded = files.load(1);
    // Two records and not three: the piece at the end is left out without a message.
    ASSERT_EQ(loaded.records.size(), 2u);
    EXPECT_TRUE(archivefiles::equal(loaded.records[0], sample(3)));
    EXPECT_TRUE(archivefiles::equal(loaded.records[1], sample(4)));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ArchiveFileListTest, TheRecordingInProgressIsNeverDeleted) {
    archivefiles::write(path("05032024.db"), file({5, 3, 2024}, {sample(1)}));
    const QByteArray recording = recordingSoFar({sample(3)}, 0);
    archivefiles::write(path(ArchiveFileName::temporary()), recording);
    files.refresh();
    ASSERT_EQ(model.rowCount(), 2);

    // No answer is queued, as this row gets a refusal and not a question.
    EXPECT_FALSE(files.deleteRow(1));
    // Meant for the question about all files; even this Yes does not cover the recording.
    boxes.answerNext(QMessageBox::Yes);
    files.deleteAll();
    const QString refusal = "Файл \"~$V.db\" еще записывается, его нельзя удалить.";
    ASSERT_EQ(boxes.boxes.size(), 3u); // the refusal, the question for all, the refusal again
    EXPECT_EQ(boxes.boxes[0].text, refusal);
    EXPECT_EQ(boxes.boxes[0].caption, "Ошибка удаления");
    EXPECT_EQ(boxes.boxes[1].caption, PanelText::deleteAllCaption);
    EXPECT_EQ(boxes.boxes[2].text, refusal);
    // Compared byte for byte, since a writer may still be appending to the file and must find it
    // as it left it.
    EXPECT_EQ(archivefiles::read(path(ArchiveFileName::temporary())), recording);
    // The finished file beside it was deleted, so the refusal does not end the run.
    EXPECT_FALSE(QFile::exists(path("05032024.db")));
    EXPECT_EQ(rows(), QStringList({"~$V.db 05.03.2024 03:21:39"}));
}

// A temporary file without a whole header of this version is nothing to show yet (or left for the writer to
// finish or delete): it is not listed, nothing is asked and it stays as it is.
TEST_F(ArchiveFileListTest, ATemporaryFileWithoutASoundHeaderIsNeitherListedNorTouched) {
    QByteArray otherVersion = file({5, 3, 2024}, {sample(1)});
    otherVersion[7] = char(otherVersion[7] + 1);
    // An empty file, a header cut off after 20 bytes, and a whole header of another version with a
    // record behind it.
    const QByteArray contents[] = {QByteArray(), file({5, 3, 2024}, {}).left(20), otherVersion};
    for (const QByteArray& bytes : contents) {
        // The size tells the three cases apart in a failure message.
        SCOPED_TRACE(bytes.size());
        archivefiles::write(path(ArchiveFileName::temporary()), bytes);
        files.refresh();
        EXPECT_EQ(model.rowCount(), 0);
        // The same header byte in an ordinary .db file raises a question about deletion; in the
        // temporary file it must not.
        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_EQ(archivefiles::read(path(ArchiveFileName::temporary())), bytes);
    }
}

TEST_F(ArchiveFileListTest, ARecordingFinishedSinceTheListingIsToldAndTheListRefreshed) {
    archivefiles::write(path(ArchiveFileName::temporary()), recordingSoFar({sample(3)}, 0));
    files.refresh();
    ASSERT_EQ(model.rowCount(), 1);
    // Does what the end of a recording does to the file, while the model still holds the row with
    // the old name.
    ASSERT_TRUE(QFile::rename(path(ArchiveFileName::temporary()), path("05032024.db")));

    // The stale row loads nothing, and the notice is information, not an error; the list is read
    // again without a call from the test.
    EXPECT_TRUE(files.load(0).records.empty());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "Запись \"~$V.db\" уже закончена, ее файл сохранен под датой записи. Список обновлен.");
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Information);
    EXPECT_EQ(rows(), QStringList({"05032024.db 05.03.2024 03:21:39"}));
}

TEST_F(ArchiveFileListTest, AnotherFolderIsListedFromThenOnAndAMissingOneIsRefused) {
    const QString other = folder + "/relay-7";
    ASSERT_TRUE(QDir().mkpath(other));
    archivefiles::write(path("05032024.db"), file({5, 3, 2024}, {}));
    archivefiles::write(other + "/06032024.db", file({6, 3, 2024}, {sample(2)}));
    files.refresh();

    // No refresh() follows, so the rows below prove that setFolder() lists the new folder itself.
    ASSERT_TRUE(files.setFolder(other));
    EXPECT_EQ(files.folder(), other);
    EXPECT_EQ(rows(), QStringList({"06032024.db 06.03.2024 02:14:26"}));
    EXPECT_TRUE(archivefiles::equal(files.load(0).records.at(0), sample(2)));

    // A refused folder must change nothing: the earlier folder and its rows are checked again
    // below.
    EXPECT_FALSE(files.setFolder(folder + "/no such folder"));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Папка \"" + folder + "/no such folder\" не найдена.");
    EXPECT_EQ(files.folder(), other);
    EXPECT_EQ(rows(), QStringList({"06032024.db 06.03.2024 02:14:26"}));

    // The way back works as well, and the rows of the other folder do not linger.
    ASSERT_TRUE(files.setFolder(folder));
    EXPECT_EQ(rows(), QStringList({"05032024.db 05.03.2024 00:00:00"}));
}

// The writer goes on recording while the list loads its file again and again: each load holds the records
// written so far, whole and in order, and the writer finishes the file undisturbed, holding them all.
TEST_F(ArchiveFileListTest, ARecordingBeingWrittenLoadsAsASnapshotOfItsWholeRecords) {
    const QString relay = folder + "/relay-3";
    // The writer starts before the folder is set, so the first listing already finds its temporary
    // file.
    FastRecording recording(relay);
    ASSERT_TRUE(files.setFolder(relay));
    ASSERT_EQ(model.rowCount(), 1);
    ASSERT_TRUE(model.fileRow(0).recording);

    // Holds the previous load, against which the next one is measured.
    std::vector<_tagSTRUCT_DATA> last;
    for (int load = 0; load < 20; ++load) {
        SCOPED_TRACE(load);
        std::vector<_tagSTRUCT_DATA> loaded = files.load(0).records;
        // The file only grows, so a load may never hold fewer records than the one before.
        ASSERT_GE(loaded.size(), last.size());
        // The writer numbers its records from 0 in nValue[0]; a record lost, repeated or torn
        // would break the match with the index.
        for (size_t i = 0; i < loaded.size(); ++i)
            ASSERT_EQ(loaded[i].nValue[0], std::int32_t(i));
        last = std::move(loaded);
        // Leaves the writer time to append between loads; twenty pauses make about 100 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(boxes.boxes.empty());
    // Without a few records the checks in the loop would have had next to nothing to compare.
    EXPECT_GE(last.size(), 3u);
    // The size of a file with exactly the records of the last load: the header and that many whole
    // records.
    const qint64 loadedSize = ArchiveFormat::kHeaderSize + qint64(last.size()) * ArchiveFormat::kRecordSize;
    // Waits until the file has outgrown that size, which shows that the writer kept going after
    // being read.
    ASSERT_TRUE(archivefiles::eventually([&] { return QFile(recording.temporary()).size() > loadedSize; }));

    recording.stop();
    files.refresh();
    // Still one row: the finished file has taken the place of the temporary one and is no longer
    // marked as recording.
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_FALSE(model.fileRow(0).recording);
    const std::vector<_tagSTRUCT_DATA> finished = files.load(0).records;
    // More records than the last load held, numbered without a gap from 0, so the repeated reading
    // cost the writer none.
    ASSERT_GT(finished.size(), last.size());
    for (size_t i = 0; i < finished.size(); ++i)
        ASSERT_EQ(finished[i].nValue[0], std::int32_t(i));
    // The writer has its own message boxes; none means that it met no error while its file was
    // being read.
    EXPECT_TRUE(recording.alerts().boxes.empty());
}

} // namespace
