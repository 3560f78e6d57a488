#include "shell/RecentFiles.h"
#include "model/project/ProjectPaths.h"
#include "model/services/WindowServices.h"
#include "platform/IniFile.h"
#include "platform/UserHome.h"
#include "shell/ShellNames.h"
#include <QAction>
#include <QFontMetrics>
#include <QMenu>

namespace {
const char* const kSection = "Recent";
QString Key(int i) { return QStringLiteral("File%1").arg(i + 1); }
// The widest entry, in average characters: a path of the usual depth whole.
constexpr int kShownWidth = 64;
} // namespace

TRecentFiles::TRecentFiles(QMenu* menu, QObject* parent) : QObject(parent), menu_(menu)
{
    setObjectName(QStringLiteral("MainMBMenu"));
    menu_->setToolTipsVisible(true);
}

QString TRecentFiles::StoreFile() { return userFile(QStringLiteral("RECENT.INI")); }

void TRecentFiles::Load()
{
    const IniFile ini(StoreFile());
    paths_.clear();
    // An entry longer than a value (written by another hand) would be read
    // back cut, another path: it is left out.
    for (int i = 0; i < kCount; ++i) {
        const QString path = ini.readWholeString(QLatin1String(kSection), Key(i)).value_or(QString());
        if (!path.isEmpty() && !paths_.contains(path))
            paths_ << path;
    }
    Rebuild();
}

// A path that RECENT.INI cannot hold whole (longer than a settings value, a
// character outside Windows-1252, a blank at an end) is not kept: the next
// start would read it back changed and offer another project, or none.
void TRecentFiles::Add(const QString& path)
{
    if (!IniFile::keepsWhole(path)) {
        qWarning("%s is not kept among the recent projects: %s holds paths of at most %d characters, all of "
                 "Windows-1252, without blanks at their ends",
                 qPrintable(path), qPrintable(StoreFile()), IniFile::kMaxValue);
        return;
    }
    // An entry that names this project in other letters is this one.
    paths_.removeIf([&path](const QString& entry) { return entry == path || ResolveProjectFile(entry) == path; });
    paths_.prepend(path);
    while (paths_.size() > kCount)
        paths_.removeLast();
    IniFile ini(StoreFile());
    for (int i = 0; i < kCount; ++i)
        if (!ini.writeString(QLatin1String(kSection), Key(i), paths_.value(i)))
            qWarning("%s could not be written: the recent projects are not kept", qPrintable(ini.path()));
    Rebuild();
}

// The entries follow the last item of the menu after a separator; a path is
// shown as it stands (an ampersand is no accelerator here), shortened in its
// middle when it is wider than a menu item should be (a path may have 255
// characters: the menu would run off the screen). The entry's tooltip is the
// whole path, free to wrap anywhere, so that it stays within the screen; its
// status tip is the caption, the status line being a single line. The entry
// opens the whole path.
void TRecentFiles::Rebuild()
{
    qDeleteAll(entries_);
    entries_.clear();
    delete separator_;
    separator_ = nullptr;
    if (paths_.isEmpty())
        return;
    separator_ = menu_->addSeparator();
    for (int i = 0; i < paths_.size(); ++i) {
        const QFontMetrics metrics(menu_->font());
        const QString caption =
            metrics.elidedText(paths_[i], Qt::ElideMiddle, metrics.averageCharWidth() * kShownWidth);
        QAction* entry = menu_->addAction(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
        entry->setToolTip(WrappableText(paths_[i]));
        entry->setStatusTip(caption);
        entry->setObjectName(QLatin1String(Names::MainMBMenuRecent) + QString::number(i + 1));
        entry->setData(paths_[i]);
        const QString path = paths_[i];
        connect(entry, &QAction::triggered, this, [this, path] { emit clicked(path); });
        entries_ << entry;
    }
}
