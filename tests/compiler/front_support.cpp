/*
 * Writes small projects to disk, loads them into the four model lists and compiles them, either in
 * this process through RunCompiler or by starting qcompile. A test writes its files first;
 * compile() then calls load() itself, which builds fresh lists from them. The free functions stand
 * apart from the fixture: two patch bytes into record images, the others reduce a listing to lines
 * a test can compare.
 */
#include "tests/compiler/front_support.h"
#include "platform/MessageService.h"
#include <QDir>
#include <QProcess>

void FrontProjectTest::SetUp()
{
    QuilderTest::SetUp();
    qputenv("QUILDER_COMPILE_NO_WINDOW", "1");
}

void FrontProjectTest::TearDown()
{
    tasks.reset();
    vars.reset();
    consts.reset();
    cards.reset();
    qunsetenv("QUILDER_COMPILE_NO_WINDOW");
    QuilderTest::TearDown();
}

void FrontProjectTest::writeProject(const std::vector<TaskFixture>& list, const QByteArray& extraIni)
{
    QByteArray ini = "[Config]\r\nNbTask=" + QByteArray::number(int(list.size())) + "\r\n";
    for (size_t i = 0; i < list.size(); ++i) {
        const TaskFixture& t = list[i];
        ini += "[Task" + QByteArray::number(int(i)) + "]\r\nName=" + t.name.toLatin1() +
            "\r\nPriority=" + QByteArray::number(t.priority) +
            "\r\nKind=0\r\nActivation=" + QByteArray::number(t.activation) + "\r\nInfo=\r\n";
        // Null and empty differ here: an empty but non-null text still writes an empty .TSK file.
        if (!t.text.isNull())
            writeFile(folder() + "/" + t.name + ".TSK", t.text);
    }
    // The extra text lands behind the last [TaskN] section, so it must open with its own section
    // header or its keys would join that task.
    writeFile(prj(), ini + extraIni);
    QDir().mkpath(folder());
}

void FrontProjectTest::writeDebugIni(const QByteArray& text) { writeFile(home() + "/DEBUG.INI", text); }

void FrontProjectTest::load()
{
    RecordingMessages boxes;   // a missing card file is an empty rack
    cards = std::make_unique<TCardList>();
    consts = std::make_unique<TConstList>();
    vars = std::make_unique<TVarList>();
    tasks = std::make_unique<TTaskList>();
    cards->ReadFromFile(prj());
    ASSERT_TRUE(consts->ReadFromFile(prj(), nullptr));
    ASSERT_TRUE(vars->ReadFromFile(prj(), nullptr));
    ASSERT_TRUE(tasks->ReadFromFile(prj(), nullptr, nullptr));
}

TCompileResult FrontProjectTest::compile(const QString& taskName, const TCompilerOptions& options)
{
    load();
    return RunCompiler(prj(), cards.get(), consts.get(), vars.get(), tasks.get(), taskName, options);
}

ToolRun FrontProjectTest::qcompile(const QStringList& args, const QStringList& environment) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILDER_HOME", home());
    // Splits at the first '=' only, so "A=b=c" sets A to "b=c".
    for (const QString& variable : environment)
        env.insert(variable.section('=', 0, 0), variable.section('=', 1));
    // SetUp put this variable into the process environment that was copied above. Removing it
    // after the loop also drops one passed by the caller.
    env.remove("QUILDER_COMPILE_NO_WINDOW");
    p.setProcessEnvironment(env);
    p.start(binaryPath("tools/qcompile"), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return ToolRun{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                   QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
}

void PutLittleEndian(QByteArray& b, int at, uint32_t value, int width)
{
    // Lowest byte first: 0xFEF2 with width 2 gives F2 FE. Bytes above the width are dropped.
    for (int i = 0; i < width; ++i)
        b[at + i] = char((value >> (8 * i)) & 0xFF);
}

void PutLengthPrefixed(QByteArray& b, int at, const QByteArray& text)
{
    b[at] = char(text.size());
    // Replaces as many bytes as it writes, so later fields keep their offsets while the text fits
    // inside b. The single length byte limits the text to 255.
    b.replace(at + 1, int(text.size()), text);
}

QStringList instructions(const QString& listing, bool banners)
{
    QStringList out;
    for (QString line : listing.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QString t = line.trimmed();
        if (banners && t.startsWith(";----")) {
            out << t.mid(1);
            continue;
        }
        if (!line.startsWith("\t\t"))
            continue;
        // Runs of tabs count as one separator, leaving mnemonic, operands and comment as fields.
        const QStringList fields = line.mid(2).split('\t', Qt::SkipEmptyParts);
        if (fields.isEmpty() || fields[0].startsWith(';') ||
            QStringList{"CODE", "ASSUME", ".386", "PUBLIC", "Include", "END", "JMP"}.contains(
                fields[0].section(' ', 0, 0)))
            continue;
        QString text = fields[0];
        if (fields.size() > 1 && !fields[1].startsWith(';'))
            text += ' ' + fields[1];
        // "DW", "000D0h", ";AbsReal" becomes "DW 000D0h ;AbsReal"; other instructions lose their
        // comment.
        if (fields[0] == "DW" && fields.size() > 2)
            text += ' ' + fields.back();
        out << text;
    }
    return out;
}


bool containsRun(const QStringList& all, const QStringList& run)
{
    // An empty run matches at once; one longer than the list never enters the loop.
    for (qsizetype i = 0; i + run.size() <= all.size(); ++i)
        if (all.mid(i, run.size()) == run)
            return true;
    return false;
}

QStringList traceLines(const QString& listing)
{
    QStringList trace;
    for (const QString& line : listing.split('\n'))
        if (line.startsWith(';'))
            trace << line.trimmed().mid(1).trimmed();
    return trace;
}
