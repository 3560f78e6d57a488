#pragma once
// The screenshot tools' last step: after the window has had time to draw, the
// screen around it goes into a picture and the program ends. Returns the exit
// code: 0 when the picture was written.
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

inline int GrabWhenDrawn(QApplication& app, QWidget& window, const QString& output)
{
    int code = 1;
    QTimer::singleShot(1200, [&] {
        const QRect area = window.frameGeometry().adjusted(-4, -4, 4, 4);
        code = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(output) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return code;
}
