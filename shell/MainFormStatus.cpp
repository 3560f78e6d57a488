// The main window's link panels: what the debug-mode link shows in the status
// bar (panel 1 the link picture with its hint, 2 the controller's version, 3
// to 5 the name, date and time of its program) and the boxes that tell the
// user, with the assistant on, that the link came up or went down.
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "platform/MessageService.h"
#include "shell/DebugMode.h"
#include "shell/MainForm.h"
#include "shell/Pictures.h"
#include <QLabel>

namespace {

// Language texts of the link boxes.
constexpr int kTextConnected = 366;
constexpr int kTextDisconnected = 367;

// A program text the controller left blank (byte 255) shows as "?", any
// other with its control characters escaped.
QString ProgramText(const auto& field) { return field.blank() ? QStringLiteral("?") : ShownControllerText(field.text()); }

// A panel keeps its width in the bar, so a text wider than the panel would be
// cut off unseen: it shows its start and an ellipsis instead, and the whole
// text is the panel's tool tip. Every text is shown as the characters it is,
// never read as markup.
void ShowWholeText(QLabel* panel, const QString& text)
{
    panel->setTextFormat(Qt::PlainText);
    const int room = panel->contentsRect().width() - 2 * panel->margin();
    panel->setText(panel->fontMetrics().elidedText(text, Qt::ElideRight, room));
    panel->setToolTip(text);
}

} // namespace

void TMainForm::ShowLink(TLinkNotice notice, const QString& version)
{
    switch (notice) {
    case TLinkNotice::Started:
        ShowDisconnectGlyphWithout();
        SetVersion(version);
        break;
    case TLinkNotice::Up:
        ShowConnectGlyph();
        // The user may have left debug mode while the box was shown.
        if (debugLink_.IsRunning())
            SetVersion(version);
        break;
    case TLinkNotice::Down:
        ShowDisconnectGlyphWith();
        break;
    }
}

void TMainForm::SetVersion(const QString& version)
{
    const TTvkInfo info = host_.withTvkData([](TTvkData& d) { return d.TvkInfo; });
    ShowWholeText(StatusPanel(2), version);
    ShowWholeText(StatusPanel(3), ProgramText(info.ProgramName));
    ShowWholeText(StatusPanel(4), ProgramText(info.ProgramDate));
    ShowWholeText(StatusPanel(5), ProgramText(info.ProgramTime));
}

void TMainForm::ShowConnectGlyph()
{
    ShowLinkGlyph("DEBUGON.BMP", "Connecté");
    if (Assistant())
        ShowMessageBox(ReadString(kTextConnected), windowTitle(), MessageStyle::IconInformation);
}

void TMainForm::ShowDisconnectGlyphWith()
{
    ShowDisconnectGlyphWithout();
    if (Assistant())
        ShowMessageBox(ReadString(kTextDisconnected), windowTitle(), MessageStyle::IconInformation);
}

void TMainForm::ShowDisconnectGlyphWithout() { ShowLinkGlyph("DEBUGOFF.BMP", "Non connecté"); }

// The panel fits its picture; its hint is a fixed word, never translated.
void TMainForm::ShowLinkGlyph(const char* picture, const char* hint)
{
    QLabel* panel = StatusPanel(1);
    const QPixmap pixmap = ProgramPicture(QLatin1String(picture));
    panel->setPixmap(pixmap);
    panel->setFixedWidth(pixmap.width() + 2 * panel->frameWidth() + 4);
    panel->setToolTip(QString::fromUtf8(hint));
}

void TMainForm::ClearLinkPanels()
{
    QLabel* panel = StatusPanel(1);
    panel->clear();
    panel->setToolTip(QString());
    panel->setFixedWidth(0);
    for (int i = 2; i <= 5; ++i) {
        StatusPanel(i)->clear();
        StatusPanel(i)->setToolTip(QString());
    }
}
