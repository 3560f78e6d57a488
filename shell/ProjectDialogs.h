#pragma once
// The two small dialogs of the project commands: the terminal model choice of
// a new project, and the destination folder of a project copy.
#include "model/host/HostContext.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

// The model choice: two pictures in one place, one visible; OK sets the model
// (Vesk 640 or Vesk 80).
class TTvkSelectForm : public QDialog {
    Q_OBJECT
public:
    explicit TTvkSelectForm(QWidget* parent);
    TVesk Vesk = TVesk::Vesk80;   // the model chosen, set by OK

    QRadioButton* RadioVesk80() const { return vesk80_; }
    QRadioButton* RadioVesk640() const { return vesk640_; }
    QToolButton* ButtonOk() const { return ok_; }
    QToolButton* ButtonCancel() const { return cancel_; }

protected:
    void showEvent(QShowEvent* event) override;
    // Return and Enter press OK: its picture button is no default button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowPictureOf(bool vesk640);
    QLabel* image80_;
    QLabel* image64_;
    QRadioButton* vesk80_;
    QRadioButton* vesk640_;
    QToolButton* ok_;
    QToolButton* cancel_;
};

// The copy destination: OK accepts a folder that exists or can be made in one
// that exists (the copy makes it); anything else is refused with a beep and
// the focus back on the field.
class TCopyDialog : public QDialog {
    Q_OBJECT
public:
    explicit TCopyDialog(QWidget* parent);
    QLineEdit* PathEdit() const { return pathEdit_; }
    void OKBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* pathEdit_;
};

// Runs the copy dialog; the destination folder, empty on Cancel.
QString GetCopyPath(QWidget* parent);
