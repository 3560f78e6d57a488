#include "compiler/driver/ProjectMap.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/front/ProjectSymbols.h"
#include "model/project/VarList.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/FileResolver.h"
#include <QFileInfo>

namespace {
QString hex4(uint16_t v) { return QString::number(v, 16).toUpper().rightJustified(4, QLatin1Char('0')); }
}   // namespace

QString ProjectMapPath(const QString& projectFolder)
{
    QString folder = normalizeSeparators(projectFolder);
    return resolvePath(folder + "/" + QFileInfo(folder).completeBaseName() + ".MAP");
}

QByteArray VariableMappingText(TVarList* vars)
{
    QString text = QStringLiteral("\r\nVariable Mapping\r\n\r\n");
    for (const TGlobalPlace& p : LayoutGlobals(vars, nullptr)) {
        // Every variable with a data-segment address is listed, a saved string
        // too; other saved variables live in the controller's save table.
        if (!p.InDataSegment)
            continue;
        text += p.Var->Name + "\t2000:" + hex4(p.Address) + "\r\n";
    }
    text += QStringLiteral("\r\n");
    return encode1252(text);
}
