#include "link/LinkSupport.h"

#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "platform/Cp1252.h"
#include "platform/MessageService.h"

#include <QFileInfo>

namespace {

THostContext* host() { return Host(); }

} // namespace

namespace line {

bool Open(uint8_t port)
{
    THostContext* h = host();
    return h && h->OpenCommDialog && h->OpenCommDialog(port);
}

void Show()
{
    if (THostContext* h = host(); h && h->ShowCommDialog)
        h->ShowCommDialog();
}

void Hide()
{
    if (THostContext* h = host(); h && h->HideCommDialog)
        h->HideCommDialog();
}

void Close()
{
    if (THostContext* h = host(); h && h->CloseCommDialog)
        h->CloseCommDialog();
}

void Status(const QString& text)
{
    if (THostContext* h = host(); h && h->SetStatus)
        h->SetStatus(encode1252(text).constData());
}

void Progress(int percent)
{
    if (THostContext* h = host(); h && h->SetProgressBar)
        h->SetProgressBar(uint8_t(std::clamp(percent, 0, 100)));
}

void Button(bool enabled)
{
    if (THostContext* h = host(); h && h->SetButton)
        h->SetButton(enabled);
}

bool SendChar(char c)
{
    THostContext* h = host();
    return h && h->SendChar && h->SendChar(c);
}

bool ReceiveChar(char& c)
{
    THostContext* h = host();
    return h && h->ReceiveChar && h->ReceiveChar(&c, 1) != 0;
}

int CarIn()
{
    THostContext* h = host();
    return h && h->CarIn ? h->CarIn() : 0;
}

int CarOut()
{
    THostContext* h = host();
    return h && h->CarOut ? h->CarOut() : 0;
}

} // namespace line

tInfoDuPC MakeRequest(tMessagePC code)
{
    tInfoDuPC q;
    q.typeMessage = code;
    q.longueur = uint16_t(requestLength(q));
    return q;
}

bool RequestIgnoringResult(tInfoDuPC& request, tInfoVersPC& reply, const char* key, int timeOut, int retry)
{
    THostContext* h = host();
    if (!h || !h->SendMessageToTvk)
        return false;
    const QString name = QString::fromLatin1(key);
    const int t = GetTimeOut(name, timeOut);
    const int r = GetRetry(name, retry);
    return h->SendMessageToTvk(&request, &reply, uint16_t(std::clamp(t, 0, 0xFFFF)), uint8_t(std::clamp(r, 0, 0xFF))) == 0;
}

void Request(tInfoDuPC& request, tInfoVersPC& reply, const char* key, int timeOut, int retry)
{
    if (!RequestIgnoringResult(request, reply, key, timeOut, retry))
        throw EComm();
}

QChar SlotLetter(int slot) { return QChar(char16_t(u'A' + slot)); }

QString LinkText(uint16_t number) { return ReadString(number); }

void ShowLinkInformation(const QString& text, const QString& caption)
{
    ShowMessageBox(text, caption, MessageStyle::Ok | MessageStyle::IconInformation);
}

void ShowLinkFailure(const QString& text, const QString& caption)
{
    line::Hide();
    ShowLinkInformation(text, caption);
}

void ShowFailureOf(const ELinkError& error)
{
    const QString lineEnd = QStringLiteral("\n\r");
    if (auto* e = dynamic_cast<const ESignature*>(&error))
        ShowLinkFailure(LinkText(286) + SlotLetter(e->slot), LinkText(287));
    else if (auto* p = dynamic_cast<const EParam*>(&error))
        ShowLinkFailure(LinkText(371) + u' ' + SlotLetter(p->slot) + lineEnd + LinkText(372), LinkText(373));
    else if (dynamic_cast<const EErase*>(&error))
        ShowLinkFailure(LinkText(288), LinkText(289));
    else if (dynamic_cast<const ECheck*>(&error))
        ShowLinkFailure(LinkText(290), LinkText(291));
    else if (dynamic_cast<const EVersion*>(&error))
        ShowLinkFailure(LinkText(292), LinkText(293));
    else if (auto* f = dynamic_cast<const EFile*>(&error))
        ShowLinkFailure(LinkText(368) + u' ' + QFileInfo(f->file).fileName() + lineEnd + LinkText(369), LinkText(370));
    else
        ShowLinkFailure(LinkText(273), LinkText(274));
}
