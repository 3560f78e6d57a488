// The ladder file: diagrams written by a Python script from the byte layout
// (make_diagrams.py) load and generate the worked example byte for byte;
// Python's zlib reads what we store; every failed load or save keeps the
// stored bytes and says so.
#include "ladder/LadderFile.h"
#include "ladder/LadderTexts.h"
#include "model/services/Language.h"
#include "model/services/SystemReason.h"
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "tests/ladder/LadderTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <zlib.h>

namespace {

// Fixture with a throwaway project LINE.PRJ and its task folder LINE.REP. A diagram passes through
// two files there: NAME.Lad is the plain working file, NAME.La_ the zlib-compressed stored one,
// and the plain size is recorded in the project under [Ladder]. A refused file is found again as
// .~La (stored) or .~Ld (working), which the tests compare byte for byte.
class LadderFileTest : public QuilderTest {
protected:
    void SetUp() override
    {
        QuilderTest::SetUp();
        SetLanguageRessource(QStringLiteral("KRDLAD.STR"));
        QDir().mkpath(path("LINE.REP"));
        // Two tasks are named because sizes are recorded only for named tasks: LADDER serves most
        // tests, A the one that calls Shrink and Expand directly.
        writeFile(project(), "[Config]\r\nNbTask=2\r\n[Task0]\r\nName=LADDER\r\nKind=1\r\n[Task1]\r\nName=A\r\nKind=1\r\n");
        messages = std::make_unique<RecordingMessages>();
    }
    void TearDown() override
    {
        // Released before the base class cleans up, the reverse of the order in SetUp.
        messages.reset();
        QuilderTest::TearDown();
    }

    QString project() const { return path("LINE.PRJ"); }
    // Joined with a backslash and without extension, as a caller may give it; file() uses '/', and
    // one test checks that messages show '/' even so.
    QString task(const QString& name = QStringLiteral("LADDER")) const { return path("LINE.REP") + "\\" + name; }
    QString file(const QString& name) const { return path("LINE.REP/" + name); }
    int recordedSize(const QString& key = QStringLiteral("LADDER.Lad")) const
    {
        // A missing key reads as -1, so it cannot be mistaken for a recorded size of 0.
        return IniFile(project()).readInteger("Ladder", key, -1);
    }

    // Runs make_diagrams.py into the task folder.
    void makeDiagrams()
    {
        // The script writes into the folder "made", apart from LINE.REP, so a diagram counts as
        // the task's file only once storeMade has copied it.
        QProcess p;
        p.start("python3", {sourcePath("tests/ladder/make_diagrams.py"), path("made")});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    // Puts the Python-made diagram NAME in place as the task's stored file,
    // with its size recorded.
    void storeMade(const QString& name, const QString& taskName)
    {
        writeFile(file(taskName + ".La_"), readFile(path("made/" + name + ".La_")));
        // The recorded size is that of the uncompressed .Lad, not of the .La_ just copied, because
        // the load compares it with what it inflates.
        IniFile(project()).writeInteger("Ladder", taskName + ".Lad", int(readFile(path("made/" + name + ".Lad")).size()));
    }

    bool load(TTable& table, QStringList& names, const QString& taskName = QStringLiteral("LADDER"))
    {
        TLadderZip zip(project());
        return ReadFromFile(zip, task(taskName), table, names);
    }

    // A load that fails and says why in one message box: that message's
    // text. A load that succeeds or says other than one thing is a failure
    // of the test (and an empty text).
    QString failedLoad(TTable& table, QStringList& names)
    {
        // The message count covers everything since the last clear, so a test that calls this more
        // than once must clear the messages in between.
        EXPECT_FALSE(load(table, names));
        EXPECT_EQ(messages->shown().size(), 1u);
        return messages->shown().size() == 1 ? messages->shown()[0].text : QString();
    }

    std::unique_ptr<RecordingMessages> messages;
};

// Inflates a stored file with Python's own zlib module, so the check does not depend on the
// reading code under test. The bytes come back through standard output. EXPECT is used since
// gtest's ASSERT macros cannot stand in a function that returns a value.
QByteArray pythonInflate(const QString& path)
{
    QProcess p;
    p.start("python3", {"-c", "import sys, zlib; sys.stdout.buffer.write(zlib.decompress(open(sys.argv[1], 'rb').read()))",
                        path});
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// Checks the file layout from outside: the input is made by the script, so a mistake shared by our
// reader and writer would still show up here.
TEST_F(LadderFileTest, APythonMadeSealInLoadsAndGeneratesTheWorkedExampleByteForByte)
{
    makeDiagrams();
    storeMade("SealIn", "LADDER");
    TTable table;
    QStringList names;
    ASSERT_TRUE(load(table, names));
    EXPECT_TRUE(messages->shown().empty());
    // Six rows are one network; the 64 names take 256 bytes apiece, the 16384 bytes at the head of
    // the file.
    EXPECT_EQ(table.rowCount(), 6);
    EXPECT_EQ(names.size(), 64);
    EXPECT_EQ(names[5], "Bit5");
    EXPECT_FALSE(QFileInfo::exists(file("LADDER.Lad"))) << "a good load leaves no working file in the project's folder";
    QByteArray text;
    bool started = false;
    const TGeneResult r = TGeneCode::generate(table, names, testSystemBits(), &text, &started);
    ASSERT_FALSE(r.Refuse);
    EXPECT_EQ(firstDifference(readFile(sourcePath("tests/ladder/golden/SealIn.tsk")), text), "");
    // Written back, the diagram is the Python-made file byte for byte.
    EXPECT_EQ(firstDifference(readFile(path("made/SealIn.Lad")), ladBytes(table, names)), "");
}

// The stored headers carry 1, 5 and 9; the load must number the networks by their position
// instead. Three networks of six rows give the 18 rows expected.
TEST_F(LadderFileTest, HeadersNumberedOneFiveNineLoadRenumberedOneTwoThree)
{
    makeDiagrams();
    storeMade("Renumbered", "LADDER");
    TTable table;
    QStringList names;
    ASSERT_TRUE(load(table, names));
    ASSERT_EQ(table.rowCount(), 18);
    for (int n = 1; n <= 3; ++n) {
        const TLigne* header = table.row(headerRowOf(n));
        ASSERT_TRUE(header->isHeader());
        // In network 1 the check starts at column 1, so the very first cell of the table may hold
        // a number other than 1. In the other networks column 0 must carry the network's number
        // too.
        for (int col = n == 1 ? 1 : 0; col < kColumns; ++col)
            EXPECT_EQ(header->Colonne[size_t(col)].NumeroReseau, n) << "network " << n << " column " << col;
    }
    EXPECT_EQ(table.NbReseau(), 3);
    EXPECT_EQ(storedCurrentNetwork(table), 2);
}

TEST_F(LadderFileTest, PythonsZlibReadsOurStoredFileAsTheWorkingFile)
{
    // One network gives 16384 + 13020 * 6 = 94504 bytes, four give 328864. The second pass also
    // saves over the stored file and recorded size of the first.
    for (int networks : {1, 4}) {
        SCOPED_TRACE(networks);
        Diagram d(networks);
        d.contact(1, 1, "A").links(1, 2, 10).coil(1, "Q");
        d.locals[3] = QString(300, QLatin1Char('L'));   // stored cut to 255 characters
        TLadderZip zip(project());
        ASSERT_TRUE(WriteToFile(zip, task(), d.table(), d.locals));
        EXPECT_FALSE(QFileInfo::exists(file("LADDER.Lad"))) << "a good save leaves only the stored file";
        const QByteArray inflated = pythonInflate(file("LADDER.La_"));
        EXPECT_EQ(inflated.size(), 16384 + 13020 * 6 * networks);
        EXPECT_EQ(recordedSize(), inflated.size());
        EXPECT_EQ(firstDifference(ladBytes(d.table(), d.locals), inflated), "");
        // Name 3 starts at byte 3 * 256 = 768 with its length byte. The 300 characters are cut to
        // 255, the most one byte can count; the cast keeps a signed char from reading as -1.
        EXPECT_EQ(uint8_t(inflated[3 * 256]), 255);
        // The stream is zlib's at the default level: zlib's own one-shot
        // compression of the same bytes gives the same stream.
        uLongf size = compressBound(uLong(inflated.size()));
        // compressBound gives the worst-case length; compress2 then sets size to the real one, and
        // the buffer is cut to it before the comparison.
        QByteArray expected(int(size), '\0');
        ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(expected.data()), &size,
                            reinterpret_cast<const Bytef*>(inflated.constData()), uLong(inflated.size()),
                            Z_DEFAULT_COMPRESSION),
                  Z_OK);
        expected.resize(int(size));
        EXPECT_EQ(firstDifference(expected, readFile(file("LADDER.La_"))), "");
        TTable table;
        QStringList names;
        ASSERT_TRUE(load(table, names));
        EXPECT_EQ(names[3], QString(255, QLatin1Char('L')));
        EXPECT_EQ(firstDifference(inflated, ladBytes(table, names)), "");
    }
}

TEST_F(LadderFileTest, ASizeThatDiffersFailsWithCodeSixAndKeepsTheStoredFile)
{
    makeDiagrams();
    storeMade("SealIn", "LADDER");
    const QByteArray stored = readFile(file("LADDER.La_"));
    // 94504 is the true size of this one-network diagram. Adding 13020 claims one row more, so the
    // stream inflates without error and only the size check can refuse it.
    IniFile(project()).writeInteger("Ladder", "LADDER.Lad", 94504 + 13020);
    TTable table;
    QStringList names;
    const QString text = failedLoad(table, names);
    // A refused load must leave the caller with an empty table and no names, not with a half-read
    // diagram.
    EXPECT_TRUE(table.estvide());
    EXPECT_TRUE(names.isEmpty());
    EXPECT_TRUE(text.contains(ReadString(ladtext::ZipReason + 6))) << text.toStdString();
    EXPECT_TRUE(text.contains("LADDER.~La")) << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file("LADDER.Lad")));
    // The stored file stays in place and a copy is set aside as well, so nothing is lost if the
    // task is saved again.
    EXPECT_EQ(readFile(file("LADDER.La_")), stored);
    EXPECT_EQ(readFile(file("LADDER.~La")), stored);
    // A missing or zero size skips the check.
    for (const char* size : {"", "0"}) {
        // The box of the refused load is still recorded, and the check below wants none.
        messages->clear();
        IniFile(project()).writeString("Ladder", "LADDER.Lad", size);
        EXPECT_TRUE(load(table, names)) << size;
        EXPECT_TRUE(messages->shown().empty());
    }
}

TEST_F(LadderFileTest, DamagedStoredFilesFailWithTheirCodeAndSurvive)
{
    makeDiagrams();
    storeMade("SealIn", "LADDER");
    const QByteArray good = readFile(file("LADDER.La_"));
    struct Case {
        const char* name;
        QByteArray bytes;
        int code;   // the transfer's code whose reason the box gives (0: either of 3 and 6)
    };
    QByteArray flipped = good;
    // The XOR flips four bits, so the byte changes whatever its value was. The damage may break
    // the stream or alter the inflated length, which is why both codes are accepted for this case.
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x55);
    const Case cases[] = {
        {"truncated stream", good.left(good.size() / 2), 3},
        {"not zlib at all", QByteArray(200, 'x'), 3},
        {"an empty file", QByteArray(), 3},
        {"a damaged byte", flipped, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages->clear();
        // A working file can be loaded by itself, so none may be left over when the damaged stored
        // file is to be tried.
        QFile::remove(file("LADDER.Lad"));
        writeFile(file("LADDER.La_"), c.bytes);
        TTable table;
        QStringList names;
        const QString text = failedLoad(table, names);
        // The reason's text number is ZipReason plus the transfer's code: code 3 is looked up at
        // ZipReason + 3.
        const bool named = c.code ? text.contains(ReadString(uint16_t(ladtext::ZipReason + c.code)))
                                  : text.contains(ReadString(ladtext::ZipReason + 3)) ||
                                        text.contains(ReadString(ladtext::ZipReason + 6));
        EXPECT_TRUE(named) << text.toStdString();
        EXPECT_EQ(readFile(file("LADDER.La_")), c.bytes);
        // The .~La left by the previous case must have been replaced by this case's bytes.
        EXPECT_EQ(readFile(file("LADDER.~La")), c.bytes);
    }
}

// The messages of a refused file are wholly in the library's language, its
// reasons included, and show the task's path with '/' however it was given.
TEST_F(LadderFileTest, ARefusedFilesMessageIsWhollyInTheLanguageWithSlashes)
{
    WriteLanguage(0);
    const QString shownTask = path("LINE.REP") + "/LADDER";
    writeFile(file("LADDER.La_"), QByteArray(200, 'x'));
    TTable table;
    QStringList names;
    QString text = failedLoad(table, names);
    // Three lines are expected: what failed with the file's path, the reason, and the name the
    // file is kept under. The checks after it spell out the French, so a wrong text in the
    // resource is caught as well.
    EXPECT_EQ(text, ReadString(ladtext::LoadFailed) + shownTask + ".La_\r\n" + ReadString(ladtext::ZipReason + 3) +
                        "\r\n" + ReadString(ladtext::KeptAs) + " LADDER.~La");
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("Le schéma n'a pas pu être relu : ") + shownTask + ".La_\r\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("LINE.REP/LADDER.La_")) << text.toStdString();
    EXPECT_FALSE(text.contains('\\'));
    EXPECT_EQ(ReadString(ladtext::ZipReason + 3), QString::fromUtf8("le fichier enregistré n'est pas un flux zlib entier"));
    // A working file that ends inside its names: the reason is French too.
    messages->clear();
    QFile::remove(file("LADDER.La_"));
    // 1000 bytes are fewer than the 16384 of the names, so the file stops inside name 3, which
    // spans bytes 768 to 1023.
    writeFile(file("LADDER.Lad"), QByteArray(1000, '\0'));
    text = failedLoad(table, names);
    EXPECT_EQ(text, ReadString(ladtext::Damaged) + shownTask + ".Lad : " +
                        QString::fromUtf8("le fichier s'arrête dans les noms locaux") + "\r\n" + ReadString(ladtext::KeptAs) +
                        " LADDER.~Ld");
}

TEST_F(LadderFileTest, AStoredFileThatIsAFolderIsNotReadAndSaysSo)
{
    // A folder under the file's name makes the read fail with EISDIR whatever rights the user
    // running the tests has.
    QDir().mkpath(file("LADDER.La_"));
    TTable table;
    QStringList names;
    const QString text = failedLoad(table, names);
    EXPECT_TRUE(text.contains(ReadString(ladtext::StoredNotRead).arg("LADDER.La_", SystemReason(EISDIR))))
        << text.toStdString();
    EXPECT_TRUE(QFileInfo(file("LADDER.La_")).isDir());
}

TEST_F(LadderFileTest, WorkingFilesThatBreakTheRecordsAreFailedLoadsKeptAside)
{
    WriteLanguage(1);   // the reasons below in English
    // Two networks make 12 rows. The damaged copies below differ from these bytes in one place or
    // in length, so the reason given can be tied to that change.
    Diagram good(2);
    good.contact(1, 1, "A").links(1, 2, 10).coil(1, "Q");
    const QByteArray bytes = ladBytes(good.table(), good.locals);
    QByteArray badType = bytes;
    // The offset skips the names, then row 0, then three cells: row 1, column 3.
    badType[kNamesSize + kRowSize + 3 * cell::kSize + cell::kCellType] = 9;
    QByteArray badEnum = bytes;
    badEnum[kNamesSize + kRowSize + 1 * cell::kSize + cell::kSource] = 7;   // the contact A's source
    QByteArray badHeader = bytes;
    badHeader[kNamesSize + 5 * cell::kSize + cell::kCellType] = 0;          // header row without its column 5
    QByteArray stray = bytes;
    // Row 2 lies within network 1, whose rows are 0 to 5; only row 0 may hold header cells there.
    stray[kNamesSize + 2 * kRowSize + 1 * cell::kSize + cell::kCellType] = 5;   // a header inside network 1
    QByteArray tooMany = bytes.left(kNamesSize);
    // Repeats the six rows of network 1 until 51 networks, 306 rows, follow the names: one network
    // above the limit of 50.
    for (int n = 0; n < 51 * kRowsPerNetwork; ++n)
        tooMany += bytes.mid(kNamesSize + (n % kRowsPerNetwork) * kRowSize, kRowSize);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* why;
    };
    // Rows in the reasons count from 0: with 100 bytes missing, the last of the 12 rows is cut
    // short and is reported as row 11.
    const Case cases[] = {
        {"ends inside a row", bytes.left(bytes.size() - 100), "ends inside row 11"},
        {"ends inside the names", bytes.left(1000), "inside the local names"},
        {"names and no row", bytes.left(kNamesSize), "no network"},
        {"a cell type of 9", badType, "CellType"},
        {"a source of 7", badEnum, "sourceC"},
        {"a header row with a hole", badHeader, "header cell in column 5"},
        {"a header inside a network", stray, "row 2"},
        {"51 networks", tooMany, "more than 50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages->clear();
        // Removed first, so that the .~Ld compared below can only come from this case.
        QFile::remove(file("LADDER.~Ld"));
        writeFile(file("LADDER.Lad"), c.bytes);
        TTable table;
        QStringList names;
        const QString text = failedLoad(table, names);
        EXPECT_TRUE(table.estvide());
        EXPECT_TRUE(names.isEmpty());
        EXPECT_TRUE(text.contains(c.why)) << text.toStdString();
        // Unlike a refused stored file, a refused working file no longer stands under its own
        // name; its bytes are found only as .~Ld.
        EXPECT_FALSE(QFileInfo::exists(file("LADDER.Lad")));
        EXPECT_EQ(readFile(file("LADDER.~Ld")), c.bytes);
    }
    // The whole file loads.
    messages->clear();
    // The counterpart of the cases above: the unchanged bytes load, so the refusals come from the
    // damage.
    writeFile(file("LADDER.Lad"), bytes);
    TTable table;
    QStringList names;
    EXPECT_TRUE(load(table, names));
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(LadderFileTest, AWorkingFileThatCannotBeReadIsAFailedLoad)
{
    QDir().mkpath(file("LADDER.Lad"));
    TTable table;
    QStringList names;
    const QString text = failedLoad(table, names);
    EXPECT_TRUE(text.contains(ReadString(ladtext::WorkingNotRead).arg("LADDER.Lad", SystemReason(EISDIR))))
        << text.toStdString();
}

TEST_F(LadderFileTest, NoFileIsNoDiagramWithoutAMessage)
{
    TTable table;
    QStringList names;
    // False without a message means there was nothing to load; the failures in the other tests
    // return false with one box.
    EXPECT_FALSE(load(table, names));
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(LadderFileTest, AWorkingFileThatCannotBeWrittenKeepsTheStoredFileAndItsSize)
{
    Diagram first;
    TLadderZip zip(project());
    ASSERT_TRUE(WriteToFile(zip, task(), first.table(), first.locals));
    const QByteArray stored = readFile(file("LADDER.La_"));
    const int size = recordedSize();
    // A folder where the working file goes: it cannot be written.
    QDir().mkpath(file("LADDER.Lad"));
    // Three networks take 250744 bytes, so a size recorded by mistake would show against the one
    // saved first.
    Diagram second(3);
    EXPECT_FALSE(WriteToFile(zip, task(), second.table(), second.locals));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(messages->shown()[0].text.contains("LADDER.Lad")) << messages->shown()[0].text.toStdString();
    EXPECT_EQ(readFile(file("LADDER.La_")), stored);
    EXPECT_EQ(recordedSize(), size);
}

TEST_F(LadderFileTest, ACompressionThatFailsLeavesTheNewWorkingFileForTheNextLoad)
{
    Diagram first;
    TLadderZip zip(project());
    ASSERT_TRUE(WriteToFile(zip, task(), first.table(), first.locals));
    const QByteArray stored = readFile(file("LADDER.La_"));
    // The project file cannot take the new size: the compression is not done.
    TLadderZip broken(path("missing/NONE.PRJ"));
    Diagram second(2);
    second.comment(2, "Second");
    // The files still go to LINE.REP, since the task path is unchanged; only the project file lies
    // in a folder that does not exist.
    EXPECT_FALSE(WriteToFile(broken, task(), second.table(), second.locals));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(readFile(file("LADDER.Lad")), ladBytes(second.table(), second.locals));
    EXPECT_FALSE(QFileInfo::exists(file("LADDER.La_")));
    EXPECT_EQ(readFile(file("LADDER.~La")), stored) << "the earlier stored file is kept aside";
    TTable table;
    QStringList names;
    // With .La_ gone, the diagram can come only from the working file, so the second drawing
    // survives the failed compression.
    ASSERT_TRUE(load(table, names));
    EXPECT_EQ(table.NbReseau(), 2);
    // Row 6 is the header row of network 2, and the comment's text sits in its column 1.
    EXPECT_EQ(table.row(6)->Colonne[1].Texte, "Second");
}

TEST_F(LadderFileTest, ShrinkAndExpandCodes)
{
    TLadderZip zip(project());
    // With input and output both absent the answer is OutputMissing; InputMissing needs an output
    // that already exists, as with OLD.La_ below. A missing output alone is no error, as A.La_
    // shows.
    EXPECT_EQ(zip.Shrink(file("NONE.Lad"), file("NONE.La_")), zipcode::OutputMissing);
    EXPECT_EQ(zip.Expand(file("NONE.La_"), file("NONE.Lad")), zipcode::OutputMissing);
    writeFile(file("OLD.La_"), "x");
    EXPECT_EQ(zip.Shrink(file("NONE.Lad"), file("OLD.La_")), zipcode::InputMissing);
    EXPECT_EQ(readFile(file("OLD.La_")), "x") << "a compression without input leaves the output alone";
    writeFile(file("A.Lad"), QByteArray(5000, 'a'));
    std::vector<int> progress;
    zip.onProgress = [&](int percent) { progress.push_back(percent); };
    EXPECT_EQ(zip.Shrink(file("A.Lad"), file("A.La_")), zipcode::Done);
    EXPECT_EQ(recordedSize("A.Lad"), 5000);
    // Must hold before back() is called, which is undefined on an empty vector.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    // Without this, the bytes read after Expand could be the ones written by the test itself.
    QFile::remove(file("A.Lad"));
    progress.clear();
    EXPECT_EQ(zip.Expand(file("A.La_"), file("A.Lad")), zipcode::Done);
    EXPECT_EQ(readFile(file("A.Lad")), QByteArray(5000, 'a'));
    EXPECT_EQ(progress.back(), 100);
}

// The project file records the sizes of the tasks it names only: a task not
// saved yet stores its diagram without a key (a close without saving leaves
// nothing of it in the project file), and a key of that name left behind is
// not taken for its size; once the project names the task, the key is
// written and checked.
TEST_F(LadderFileTest, TheSizeIsRecordedOnlyForATaskTheProjectFileNames)
{
    TLadderZip zip(project());
    const QByteArray projectBefore = readFile(project());
    writeFile(file("NEWLAD.Lad"), QByteArray(7000, 'n'));
    EXPECT_EQ(zip.Shrink(file("NEWLAD.Lad"), file("NEWLAD.La_")), zipcode::Done);
    EXPECT_EQ(readFile(project()), projectBefore) << "no key for a task the project does not name";
    // 94504 does not match the 7000 bytes stored, so Expand could not return Done if it heeded
    // this key.
    IniFile(project()).writeInteger("Ladder", "NEWLAD.Lad", 94504);   // left by a discarded task
    QFile::remove(file("NEWLAD.Lad"));
    EXPECT_EQ(zip.Expand(file("NEWLAD.La_"), file("NEWLAD.Lad")), zipcode::Done);
    EXPECT_EQ(readFile(file("NEWLAD.Lad")), QByteArray(7000, 'n'));
    // Saved: the task is named, its key is written and read.
    writeFile(project(), "[Config]\r\nNbTask=1\r\n[Task0]\r\nName=NEWLAD\r\nKind=1\r\n[Ladder]\r\nNEWLAD.Lad=94504\r\n");
    // The same stale key now counts because the project names NEWLAD: 94504 against 7000 is
    // refused. The Shrink that follows replaces it with 7000.
    EXPECT_EQ(zip.Expand(file("NEWLAD.La_"), file("NEWLAD.Lad")), zipcode::SizeDiffers);
    EXPECT_EQ(zip.Shrink(file("NEWLAD.Lad"), file("NEWLAD.La_")), zipcode::Done);
    EXPECT_EQ(recordedSize("NEWLAD.Lad"), 7000);
}

} // namespace
