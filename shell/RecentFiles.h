#pragma once
// The recent projects: the five project files last opened, newest first, kept
// in RECENT.INI of the per-user folder and shown as entries at the end of the
// Project menu, each captioned with the project's full path.
#include <QObject>
#include <QStringList>

class QAction;
class QMenu;

class TRecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int kCount = 5;

    TRecentFiles(QMenu* menu, QObject* parent);

    // Reads the list and shows its entries.
    void Load();
    // Puts the path first (once), keeps five, stores and shows the list; a
    // path the list's file cannot hold whole is left out.
    void Add(const QString& path);
    const QStringList& Paths() const { return paths_; }
    QList<QAction*> Entries() const { return entries_; }

    static QString StoreFile();

signals:
    void clicked(const QString& path);

private:
    void Rebuild();
    QMenu* menu_;
    QAction* separator_ = nullptr;
    QList<QAction*> entries_;
    QStringList paths_;
};
