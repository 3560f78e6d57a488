/*
 * Reads and updates list-box rows, compares names, parses typed integers and passes signals to the
 * main window. The row helpers tolerate a null box and a negative row, so callers need not test
 * for them first. SameNameIgnoringCase and NameKey both rest on upperAscii and must stay in
 * agreement, as InRowOrder matches rows to items by key.
 */
#include "model/ListSupport.h"
#include "model/CommonServices.h"
#include "model/HostContext.h"
#include "model/Language.h"
#include "platform/MessageService.h"
#include <QListWidget>
#include <QMetaObject>
#include <QWidget>

QString RowName(const QListWidget* box, int row)
{
    if (!box || row < 0 || row >= box->count())
        return QString();
    const QString text = box->item(row)->text();
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? text : text.left(tab);
}

int RowCount(const QListWidget* box) { return box ? box->count() : 0; }

void DeleteRowKeepSelection(QListWidget* box, int row)
{
    if (!box || row < 0 || row >= box->count())
        return;
    // takeItem hands the item over without freeing it, hence the delete.
    delete box->takeItem(row);
    if (box->count() == 0) {
        box->setCurrentRow(-1);
        return;
    }
    // Of three rows, deleting row 0 selects the new row 0, and deleting row 2 selects row 1.
    box->setCurrentRow(row < box->count() ? row : box->count() - 1);
}

void SetRowText(QListWidget* box, int row, const QString& text)
{
    if (!box || row < 0)
        return;
    if (row < box->count())
        box->item(row)->setText(text);
    else
        box->addItem(text);
}

namespace {
QChar upperAscii(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 32) : c;
}
} // namespace

bool SameNameIgnoringCase(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    return true;
}

QString NameKey(const QString& name)
{
    QString key = name;
    for (QChar& c : key)
        c = upperAscii(c);
    return key;
}

// "-$10" gives -16 and "0x7F" gives 127; "0x" alone and "12 " with a trailing blank give no value.
std::optional<int32_t> ParseWholeNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    int base = 10;
    if (text.mid(i, 1) == QLatin1String("$")) {
        base = 16;
        i += 1;
    } else if (text.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        i += 2;
    }
    const QString digits = text.mid(i);
    if (digits.isEmpty())
        return std::nullopt;
    long long value = 0;
    for (QChar c : digits) {
        // isDigit also takes digits of other scripts, which the limit of 128 shuts out.
        const int d = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                      : base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')
                          ? c.toLower().unicode() - 'a' + 10
                          : -1;
        if (d < 0)
            return std::nullopt;
        value = value * base + d;
        // Stopping here keeps the next multiplication far from overflow, however long the text is.
        // 2147483648 itself is let through because with a minus sign it is the lowest valid value;
        // without one the range test below refuses it.
        if (value > 0x80000000LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return int32_t(value);
}

void ShowAssistantBox()
{
    ShowMessageBox(ReadString(208) + QLatin1Char('\r') + ReadString(209), ReadString(210),
                   MessageStyle::IconInformation);
}

void SetMustCompile()
{
    if (THostContext* host = Host())
        host->MustCompile = true;
}

void RequestMainWindowClose()
{
    THostContext* host = Host();
    // Queued, the close runs only when the main window's event loop takes it up, after the caller
    // has returned.
    if (host && host->MainWindow)
        QMetaObject::invokeMethod(host->MainWindow, "close", Qt::QueuedConnection);
}

// Empty parts leave out their separators: "Failed", "a.txt" and "denied" give "Failed", a new
// line, then "a.txt: denied".
QString WithDetail(const QString& text, const QString& path, const QString& detail)
{
    QString out = text;
    if (!out.isEmpty())
        out += QLatin1Char('\n');
    out += path;
    if (!detail.isEmpty())
        out += QStringLiteral(": ") + detail;
    return out;
}
