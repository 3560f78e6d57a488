#include "compiler/driver/TaskTextCheck.h"
#include "compiler/driver/CompilerEntry.h"
#include "compiler/driver/SyntaxicAnalyzer.h"
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QTemporaryDir>

TTextCompile CompileTaskText(const QByteArray& text, const QString& taskName, TCardList* cards,
                                  TConstList* consts, TVarList* vars, const TCompilerOptions& options)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return {};   // nothing to judge with: the project's compile will tell
    // <scratch>/T.REP is the project folder: everything the compile writes,
    // its commit record beside the project file included, stays in scratch.
    const QString folder = scratch.path() + QStringLiteral("/T.REP");
    const QString name = taskName.isEmpty() ? QStringLiteral("LADDER") : taskName;
    if (!QDir().mkpath(folder) || !writeFileAtomic(folder + QLatin1Char('/') + name + QStringLiteral(".TSK"), text))
        return {};
    TCardList noCards;
    TConstList noConsts;
    TVarList noVars;
    TTaskList tasks;
    auto* task = new TTask;
    task->Name = name;
    task->Kind = TKind::Ladder;
    tasks.TTypedLinkList<TTask>::Add(task);   // the list frees it
    TCompilerGlobals& g = CompilerGlobals();
    g.AbortRequest = false;
    g.ErrorText.clear();
    g.Token = TToken{};
    TTextCompile result;
    result.Error = CompileErrorText([&] {
        TSyntaxicAnalyzer driver(folder, cards ? cards : &noCards, consts ? consts : &noConsts,
                                 vars ? vars : &noVars, &tasks, options, name, nullptr);
        driver.CompileProject();
    });
    result.Position = g.Token.Position;
    return result;
}
