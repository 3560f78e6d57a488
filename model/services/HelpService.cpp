#include "model/services/HelpService.h"
#include "model/services/Language.h"
#include "platform/FileResolver.h"
#include "platform/ProgramFolder.h"
#include <QApplication>
#include <algorithm>
#include <QFileInfo>
#include <QScreen>
#include <QWindow>
#include <QHBoxLayout>
#include <QPointer>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Texts of the help window in the program's language file.
enum : uint16_t { kTextBack = 2001, kTextForward = 2002, kTextContents = 2003, kTextCaption = 2004, kTextNoHelp = 2005 };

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

QString helpFolder(const QString& file)
{
    return programFolder() + QStringLiteral("/Help/") + baseName(file) + QLatin1Char('/');
}

// The help window: the page in a text browser, and above it Back, Forward
// and Contents (the index page of the help file the page belongs to).
class THelpWindow : public QWidget {
public:
    THelpWindow()
    {
        setObjectName(QStringLiteral("HelpWindow"));
        setAttribute(Qt::WA_DeleteOnClose);
        resize(640, 560);
        auto* layout = new QVBoxLayout(this);
        auto* bar = new QHBoxLayout;
        back_ = button("HelpBack", QStyle::SP_ArrowBack, kTextBack);
        forward_ = button("HelpForward", QStyle::SP_ArrowForward, kTextForward);
        index_ = button("HelpIndex", QStyle::SP_FileDialogContentsView, kTextContents);
        for (QToolButton* b : {back_, forward_, index_})
            bar->addWidget(b);
        bar->addStretch();
        layout->addLayout(bar);
        browser_ = new QTextBrowser(this);
        browser_->setObjectName(QStringLiteral("HelpBrowser"));
        layout->addWidget(browser_);
        back_->setEnabled(false);
        forward_->setEnabled(false);
        connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
        connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
        connect(index_, &QToolButton::clicked, this, [this] {
            if (!indexPage_.isEmpty())
                browser_->setSource(QUrl::fromLocalFile(indexPage_));
        });
        connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
        connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
        connect(browser_, &QTextBrowser::sourceChanged, this, [this] { showTitle(); });
    }

    // modal: the modal dialog whose Help asked, or null.
    void show(const QString& page, const QString& index, const QString& folder, QWidget* modal)
    {
        indexPage_ = index;
        index_->setEnabled(!index.isEmpty());
        if (page.isEmpty())
            browser_->setPlainText(ReadString(kTextNoHelp) + QLatin1Char(' ') + folder);
        else
            browser_->setSource(QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath()));
        showTitle();
        QWidget::show();
        if (modal)
            stayUsableBeside(*modal);
        raise();
        activateWindow();
    }

protected:
    // A modal dialog shown after the help window (or one closed over another)
    // blocks it: the help window follows the topmost modal dialog at once.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::WindowBlocked)
            followModal();
        return QWidget::event(e);
    }

private:
    void followModal()
    {
        const QWidget* modal = QApplication::activeModalWidget();
        if (windowHandle() && modal && modal->window() != this)
            windowHandle()->setTransientParent(modal->window()->windowHandle());
    }

    // A modal dialog blocks every window but itself and the windows that
    // belong to it: the help window becomes one of these (a transient window
    // of the dialog's window, not a child widget, so it outlives the dialog),
    // and stands beside the dialog rather than over it: on the side of the
    // screen with more room, narrowed to that room when it is wider (down to
    // a readable width, from where it keeps to the screen).
    void stayUsableBeside(QWidget& modal)
    {
        QWidget& dialog = *modal.window();
        windowHandle()->setTransientParent(dialog.windowHandle());
        const QRect beside = dialog.frameGeometry();
        const QScreen* screen = dialog.screen();
        const QRect room = screen ? screen->availableGeometry() : beside;
        const int right = room.right() - beside.right(), left = beside.left() - room.left();
        const int frameExtra = frameGeometry().width() - width();
        const int wanted = frameGeometry().width();
        const int framed = std::min(wanted, std::max(std::max(left, right), kNarrowest + frameExtra));
        if (framed != wanted)
            resize(framed - frameExtra, height());
        int x = right >= left ? beside.right() + 1 : beside.left() - framed;
        x = std::clamp(x, room.left(), std::max(room.left(), room.right() + 1 - framed));
        const int y = std::clamp(beside.top(), room.top(),
                                 std::max(room.top(), room.bottom() + 1 - frameGeometry().height()));
        move(x, y);
    }
    static constexpr int kNarrowest = 360;

    QToolButton* button(const char* name, QStyle::StandardPixmap icon, uint16_t text)
    {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setIcon(style()->standardIcon(icon));
        b->setText(ReadString(text));
        b->setToolTip(b->text());
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return b;
    }

    void showTitle()
    {
        const QString caption = ReadString(kTextCaption);
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? caption : caption.isEmpty() ? title : caption + QStringLiteral(" - ") + title);
    }

    QTextBrowser* browser_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    QToolButton* index_ = nullptr;
    QString indexPage_;   // the index page of the help file shown
};

QPointer<THelpWindow>& helpWindow()
{
    static QPointer<THelpWindow> window;
    return window;
}

} // namespace

QString helpPage(const QString& file, int context)
{
    const QString folder = helpFolder(file);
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
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;   // no windows in this program
    const QString index = resolvePath(helpFolder(file) + QStringLiteral("index.html"));
    if (!helpWindow())
        helpWindow() = new THelpWindow;
    helpWindow()->show(helpPage(file, context), fileExists(index) ? index : QString(), helpFolder(file),
                       QApplication::activeModalWidget());
}

QWidget* openHelpWindow()
{
    return helpWindow();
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
    setHelpHandler({});
}
