#pragma once
// TMenuVesk80: the designer of one screen of the text operator terminal (4
// lines of 20 characters), four editable lines over a picture of the
// terminal. Write inserts the statements that clear the display and print
// the four lines at the caret of the editor's memo; Read fills the lines
// from such statements selected in the memo. Shown without blocking; the
// editor waits until it is hidden.
#include "editor/ScreenDesign.h"
#include "editor/ScreenDesigner.h"
#include <QPointer>
#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class TMenuVesk80 : public TScreenDesigner {
    Q_OBJECT
public:
    explicit TMenuVesk80(QPlainTextEdit* memo, QWidget* parent = nullptr);

    TTextScreen Screen() const;
    void SetScreen(const TTextScreen& screen);

    void WriteBtnClick();
    void ReadBitBtnClick();
    void ClearBitBtnClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCaret(int line);

    QPointer<QPlainTextEdit> memo_;
    std::array<QLineEdit*, kTextRows> lines_{};
    QLabel* lineLabel_ = nullptr;
    QLabel* rowLabel_ = nullptr;
};
