/*
 * Finds the HTML page for a help file and context and opens it on the desktop. An installed
 * handler takes the request instead, before any page is looked up; RecordingHelp installs one for
 * its lifetime to collect the requests.
 */
#include "platform/HelpService.h"
#include "platform/FileResolver.h"
#include "platform/ProgramFolder.h"
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

std::function<void(const HelpRequest&)>& handler()
{
    static std::function<void(const HelpRequest&)> h;
    return h;
}

// "KRDTAS.HLP", "Help\Quilder.hlp" -> "KRDTAS", "Quilder"
QString baseName(const QString& file)
{
    return QFileInfo(normalizeSeparators(file)).completeBaseName();
}

} // namespace

QString helpPage(const QString& file, int context)
{
    // KRDTAS.HLP with context 12 is looked for as Help/KRDTAS/12.html, then as that folder's
    // index.html.
    const QString folder = programFolder() + QStringLiteral("/Help/") + baseName(file) + QLatin1Char('/');
    const QString page = resolvePath(folder + QString::number(context) + QStringLiteral(".html"));
    if (fileExists(page))
        return page;
    const QString index = resolvePath(folder + QStringLiteral("index.html"));
    return fileExists(index) ? index : QString();
}

void showHelp(const QString& file, int context)
{
    if (handler()) {
        handler()(HelpRequest{file, context});
        return;
    }
    const QString page = helpPage(file, context);
    if (!page.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath()));
}

void setHelpHandler(std::function<void(const HelpRequest&)> h)
{
    handler() = std::move(h);
}

RecordingHelp::RecordingHelp()
{
    setHelpHandler([this](const HelpRequest& r) { requests_.push_back(r); });
}

RecordingHelp::~RecordingHelp()
{
    // The handler holds this object's address, so it is cleared before the object goes.
    setHelpHandler({});
}
