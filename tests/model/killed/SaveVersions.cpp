/*
 * Builds a small project on disk, derives its whole content from a version number and reads its
 * files back as bytes. WriteSeedProject fixes the counts that ApplyVersion indexes without
 * checking (3 tasks, 40 variables, 10 constants, a servo card in slot 1), so ApplyVersion needs
 * lists that OpenProject loaded from such a project. ApplyVersion changes memory only and sets the
 * change marks; SaveProject then writes the lists that are marked. The number alone decides the
 * content, so the same version saved in two places can be compared byte for byte.
 */
#include "tests/model/killed/SaveVersions.h"
#include "model/project/ProjectPaths.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const char* const kTaskNames[] = {"MAIN", "AXES", "ALARM"};
constexpr int kVariables = 40;
constexpr int kConstants = 10;

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// The number is padded to two digits: varName(7) is VAR07 and constName(7) is CST07.
QString varName(int i) { return QStringLiteral("VAR%1").arg(i, 2, 10, QLatin1Char('0')); }
QString constName(int i) { return QStringLiteral("CST%1").arg(i, 2, 10, QLatin1Char('0')); }

// A byte array of 300 elements for every variable: a file of some 14 KB.
TVar seedVar(int i)
{
    TVar v;
    v.Name = varName(i);
    v.Size = VarByte;
    v.Len = 1;
    v.SetCount(300);
    v.Data = v.NewBlock(300);
    return v;
}

} // namespace

void WriteSeedProject(const QString& projectFile)
{
    QByteArray prj = "; killed-save project\r\n[Config]\r\nNbTask=3\r\n";
    for (int i = 0; i < 3; ++i)
        prj += "[Task" + QByteArray::number(i) + "]\r\nName=" + kTaskNames[i]
               + "\r\nPriority=0\r\nKind=0\r\nActivation=" + QByteArray(i == 0 ? "0" : "1") + "\r\nInfo=seed\r\nLeft=10\r\n";
    write(projectFile, prj);
    const QString folder = ProjectFolder(projectFile);
    QDir().mkpath(folder);
    for (const char* name : kTaskNames)
        write(folder + "/" + name + ".TSK", "PROG\r\nEND PROG\r\n");
    QByteArray vars;
    ByteWriter vw(vars);
    for (int i = 0; i < kVariables; ++i)
        seedVar(i).writeEntry(vw);
    write(folder + "/LINE.VAR", vars);
    QByteArray consts;
    ByteWriter cw(consts);
    for (int i = 0; i < kConstants; ++i) {
        TConst c;
        c.Name = constName(i);
        c.Size = VarLong;
        c.Len = 4;
        // Four bytes of value and one zero byte behind them, the same shape ApplyVersion gives the
        // data later.
        c.Data = QByteArray(5, '\0');
        c.writeEntry(cw);
    }
    write(folder + "/LINE.CST", consts);
    TCardList cards;
    cards.List[1].Name = QStringLiteral("AXE0000");
    // The model comes before InitCard, which chooses the defaults by it.
    changeModel(cards.List[1], TModel::KXBCard);
    cards.InitCard(1);
    cards.Modified = true;
    cards.WriteToFile(projectFile);
}

bool OpenProject(TSavedProject& p, const QString& projectFile)
{
    // The first list that fails stops the chain, and the lists after it stay unloaded.
    return p.Tasks.ReadFromFile(projectFile, nullptr, nullptr) && p.Vars.ReadFromFile(projectFile, nullptr)
           && p.Consts.ReadFromFile(projectFile, nullptr) && p.Cards.ReadFromFile(projectFile);
}

void ApplyVersion(TSavedProject& p, int version)
{
    const QByteArray number = QByteArray::number(version);
    for (int i = 0; i < 3; ++i) {
        TTask* task = p.Tasks.At(i);
        task->Priority = TPriority(version % 2);
        task->Info = QStringLiteral("version %1").arg(version);
        QByteArray text = "PROG\r\n  ' version " + number + "\r\n";
        // 20 to 59 lines, so the length changes along with the text: version 39 writes 59 lines,
        // version 40 is back at 20.
        for (int line = 0; line < 20 + version % 40; ++line)
            text += "  A" + QByteArray::number(line) + " = " + number + "\r\n";
        task->Text = text + "END PROG\r\n";
        task->Modified = true;
    }
    p.Tasks.Modify = true;
    for (int i = 0; i < kVariables; ++i) {
        TVar* v = p.Vars.At(i);
        // The byte wraps at 256: version 250 fills variable 10 with 260 - 256 = 4. Two
        // neighbouring versions still differ in each variable.
        v->Data.fill(char(version + i));
    }
    p.Vars.Modified = true;
    for (int i = 0; i < kConstants; ++i) {
        TConst* c = p.Consts.At(i);
        QByteArray value;
        ByteWriter out(value);
        // Version 3 gives constant 2 the value 302; with ten constants, no value of one version
        // returns in the next.
        out.i32(version * 100 + i);
        c->Data = value + QByteArray(1, '\0');
    }
    p.Consts.Modified = true;
    // Names of one width: a text field keeps the bytes behind its characters.
    p.Cards.List[1].Name = QStringLiteral("AXE%1").arg(version % 10000, 4, 10, QLatin1Char('0'));
    p.Cards.List[1].KXB.Proportionnal = uint16_t(version);
    p.Cards.Modified = true;
}

bool SaveProject(TSavedProject& p, const QString& projectFile)
{
    bool ok = true;
    // The write stands before "&& ok" so that it runs even after an earlier list failed; the other
    // way round, one failure would skip the lists that follow.
    if (p.Tasks.Modify)
        ok = p.Tasks.WriteToFile(projectFile, nullptr) && ok;
    if (p.Vars.Modified)
        ok = p.Vars.WriteToFile(projectFile, nullptr) && ok;
    if (p.Consts.Modified)
        ok = p.Consts.WriteToFile(projectFile, nullptr) && ok;
    if (p.Cards.Modified)
        ok = p.Cards.WriteToFile(projectFile) && ok;
    return ok;
}

QMap<QString, QByteArray> ProjectFiles(const QString& projectFile)
{
    QMap<QString, QByteArray> files;
    auto add = [&](const QString& path, const QString& name) {
        QFile f(path);
        // A file that cannot be opened gets no entry, so it differs from a file that is there but
        // empty.
        if (f.open(QIODevice::ReadOnly))
            files[name] = f.readAll();
    };
    add(projectFile, QFileInfo(projectFile).fileName());
    const QDir folder(ProjectFolder(projectFile));
    for (const QString& name : folder.entryList(QDir::Files))
        add(folder.filePath(name), folder.dirName() + "/" + name);
    return files;
}

QString BackedUpFile(const QString& backup)
{
    static const QMap<QString, QString> extensions = {
        {".~TS", ".TSK"}, {".~VA", ".VAR"}, {".~CS", ".CST"}, {".~CF", ".CFG"}};
    // LINE.~VA gives LINE.VAR. Any other ending gives an empty string, which is how a caller tells
    // that a name is no backup; the comparison counts case.
    const QString extension = backup.right(4);
    return extensions.contains(extension) ? backup.left(backup.size() - 4) + extensions[extension] : QString();
}
